/*
 * Measures, sorts and numbers the runners' DistanceMeters each frame, in that order, because a
 * position is simply an index in the sorted list. Start collects the meters and the player's
 * starting distance, which the percentage is later divided by. OnTriggerEnter raises startPos for
 * each opponent that finishes, and Update leaves that many front slots unmeasured and unnumbered.
 */
#include "play/EndFlag.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/present/Text.h"
#include "gameplay/PlayerScript.h"
#include "play/DistanceMeter.h"
#include "play/GameManager.h"
#include "play/UIManager.h"

namespace play {

// Straight-line distance, height included, not the length of course left to run.
float EndFlag::DistanceFinder(const engine::GameObject& runner) const {
    return engine::math::Distance(runner.transform().position(), transform().position());
}

// With a start distance of 120, a distance of 30 gives 75, and running back to 150 gives -25. The
// start distance must not be 0.
int EndFlag::ProgressPercent(float distance, float startDistance) {
    // "F0" rounds half away from zero.
    return static_cast<int>(std::round(100.f - distance / startDistance * 100.f));
}

void EndFlag::Start() {
    player = engine().FindObjectOfType<gameplay::PlayerScript>();
    if (player) distanceBeweenPlayerAtStart = DistanceFinder(player->gameObject());
    // Also reached when no player was found, as the distance is then still 0. Update tests the
    // same value to avoid dividing by zero.
    if (distanceBeweenPlayerAtStart <= 0.f)
        engine::Log::Error("EndFlag: the player starts on the flag; the progress stays at 0%");
    distanceFromtheEnd.clear();
    if (playerParent)
        for (engine::Transform* child : playerParent->transform().children())
            if (auto* meter = child->gameObject().GetComponent<DistanceMeter>())
                distanceFromtheEnd.emplace_back(meter);
    if (UIManager::Instance) progressValueText = UIManager::Instance->progressValueText;
}

void EndFlag::Update() {
    if (player) {
        distanceBetweenPlayer = DistanceFinder(player->gameObject());
        if (progressValueText && distanceBeweenPlayerAtStart > 0.f) {
            int percent = ProgressPercent(distanceBetweenPlayer, distanceBeweenPlayerAtStart);
            // Writes the text only when the whole percentage changes; the initial value of
            // shownPercent_ lies far outside normal progress, so the first result is shown.
            if (percent != shownPercent_) {
                progressValueText->text = fmt::format("{}%", percent);
                shownPercent_ = percent;
            }
        }
    }
    size_t count = distanceFromtheEnd.size();
    // The flag stands still while the runners are measured: its position is read once.
    const engine::Vec3 flag = transform().position();
    for (size_t k = static_cast<size_t>(std::max(startPos, 0)); k < count; ++k)
        if (DistanceMeter* meter = distanceFromtheEnd[k].get())
            meter->distance = engine::math::Distance(meter->gameObject().transform().position(), flag);
    // A removed runner's meter sorts last and keeps its place there.
    auto key = [](const engine::Handle<DistanceMeter>& m) {
        return m ? m->distance : std::numeric_limits<float>::infinity();
    };
    // Stable insertion sort: a handful of runners, nearly sorted frame to frame, and unlike
    // std::stable_sort it needs no temporary buffer from the heap every frame.
    for (size_t i = 1; i < count; ++i)
        for (size_t j = i; j > 0 && key(distanceFromtheEnd[j]) < key(distanceFromtheEnd[j - 1]); --j)
            std::swap(distanceFromtheEnd[j], distanceFromtheEnd[j - 1]);
    // With two opponents finished, numbering starts at index 2, so the nearest runner still racing
    // is third.
    for (size_t k = static_cast<size_t>(std::max(startPos, 0)); k < count; ++k)
        if (DistanceMeter* meter = distanceFromtheEnd[k].get())
            meter->positionInRace = static_cast<int>(k) + 1;
}

void EndFlag::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& o = other.gameObject();
    if (o.CompareTag("Player")) {
        if (GameManager::Instance) GameManager::Instance->EndGame();
        gameObject().SetActive(false);
    } else if (o.CompareTag("Enemy")) {
        ++startPos;
        o.SetActive(false);
    }
}

}  // namespace play
