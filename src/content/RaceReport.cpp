/*
 * Records a race while it runs and draws it as one SVG chart. Start makes a track for each child
 * of the runners' parent; without a game manager, runners or a flag there are no tracks and Update
 * does nothing. Update keeps a clock that runs from the game's start, looks for finishes each
 * frame and calls Sample at intervals for positions, falls and boosts. Svg and Write only read the
 * tracks, so a call in mid-race shows what has been recorded so far.
 */
#include "content/RaceReport.h"

#include <algorithm>
#include <fstream>

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/render/CharacterBuilder.h"
#include "gameplay/Enemy.h"
#include "gameplay/PlayerScript.h"
#include "play/EndFlag.h"
#include "play/GameManager.h"

namespace content {

namespace {

// Each character's most telling colour (its shirt, or what stands out on a white page).
constexpr const char* kColours[engine::kCharacterCount] = {
    "#4e7d2e", "#1f3d8a", "#d9a400", "#c81e1e", "#8e3fd0", "#2e3138", "#d3212d", "#37d04a", "#1f56d6",
    "#b01722", "#777777", "#2c64b5", "#b64be0", "#f28a1e", "#e23b3b", "#2e9c5b", "#e0b000"};

// The character a runner wears: the roster name of a descendant's object.
int CharacterOf(const engine::Transform& root) {
    // Depth first: a child's own name is tested before its descendants, and the first match ends
    // the search. The name of the root itself is not looked at.
    for (int k = 0; k < root.childCount(); ++k) {
        const engine::Transform& child = *root.GetChild(k);
        for (size_t c = 0; c < engine::kCharacterNames.size(); ++c)
            if (child.gameObject().name == engine::kCharacterNames[c]) return static_cast<int>(c);
        if (int found = CharacterOf(child); found >= 0) return found;
    }
    // -1 is passed up through the recursion as "nothing here" and ends as a track without a
    // character name, drawn in the fallback grey.
    return -1;
}

// Player and opponents keep their speed in different components, so both are tried. An object with
// neither counts as standing still at 0.
float SpeedOf(const engine::GameObject& runner) {
    if (auto* p = runner.GetComponent<gameplay::PlayerScript>()) return p->forwardMoveSpeed;
    if (auto* e = runner.GetComponent<gameplay::Enemy>()) return e->forwardMoveSpeed;
    return 0.f;
}

}  // namespace

const char* CharacterColour(int index) {
    return index >= 0 && index < engine::kCharacterCount ? kColours[index] : "#444444";
}

void RaceRecorder::Start() {
    play::GameManager* game = play::GameManager::Instance;
    // Inactive objects are searched too, since a flag that is switched off when the recorder
    // starts must still be found.
    if (auto* flag = engine().FindObjectOfType<play::EndFlag>(/*includeInactive=*/true))
        flag_ = &flag->gameObject();
    if (!game || !game->allPlayersTransform || !flag_) {
        engine::Log::Error("race report: the scene has no runners or no finish flag; nothing is recorded");
        return;
    }
    engine::Transform& parent = game->allPlayersTransform->transform();
    // Counts opponents only, so their numbers stay consecutive wherever the player stands among
    // the children.
    int opponent = 0;
    for (int k = 0; k < parent.childCount(); ++k) {
        engine::GameObject& runner = parent.GetChild(k)->gameObject();
        RunnerTrack track;
        track.player = runner.GetComponent<gameplay::PlayerScript>() != nullptr;
        int character = CharacterOf(runner.transform());
        std::string who = track.player ? "You" : fmt::format("Opponent {}", ++opponent);
        track.name = character >= 0 ? fmt::format("{} ({})", who,
                                                  engine::kCharacterNames[static_cast<size_t>(character)])
                                    : who;
        track.colour = CharacterColour(character);
        track.runner = &runner;
        track.lastSpeed = SpeedOf(runner);
        // Sample stops at this capacity. At 0.2 s or more between samples, 3000 of them last for
        // at least 600 s of racing.
        track.samples.reserve(kReservedSamples);
        track.events.reserve(64);
        tracks_.push_back(std::move(track));
    }
}

void RaceRecorder::Update() {
    play::GameManager* game = play::GameManager::Instance;
    // The clock stands still until the game has started, so all times in the report count from the
    // start and not from the loading of the scene.
    if (!game || !game->gameStarted || tracks_.empty()) return;
    elapsed_ += engine::Time::deltaTime();
    // The finish of each runner, as soon as it happens.
    for (RunnerTrack& t : tracks_) {
        // A finish is noted once; from then on the track is closed here and in Sample.
        if (t.finishTime >= 0.f) continue;
        // The player has finished when the game has ended or the flag is gone or inactive. An
        // opponent has finished when its own object is gone or inactive.
        bool finished = t.player ? game->gameEnded || !flag_ || !flag_->activeSelf()
                                 : !t.runner || !t.runner->activeSelf();
        if (!finished) continue;
        t.finishTime = elapsed_;
        // The last sample can be up to an interval old, so the present distance replaces it if it
        // is smaller. With a last sample of 2.5 m and the runner now at 0.8 m, the line ends at
        // 0.8 m.
        float d = t.samples.empty() ? 0.f : t.samples.back().distance;
        if (t.runner && flag_)
            d = std::min(
                d, engine::math::Distance(t.runner->transform().position(), flag_->transform().position()));
        t.samples.push_back({elapsed_, d});
        t.events.push_back({RaceEventKind::Finish, elapsed_, d});
    }
    // Comes after the finish check, so a runner that finishes in this frame gets no further sample
    // and its finish stays the last point. The next time counts from now, not from the time that
    // was due, so a long frame causes one sample and no burst to catch up.
    if (elapsed_ < nextSample_) return;
    nextSample_ = elapsed_ + kSampleInterval;
    Sample();
}

void RaceRecorder::Sample() {
    for (RunnerTrack& t : tracks_) {
        if (t.finishTime >= 0.f || !t.runner || !flag_ || t.samples.size() >= kReservedSamples) continue;
        float d = engine::math::Distance(t.runner->transform().position(), flag_->transform().position());
        // The fall is put at the previous sample, the last place known before the runner was set
        // back, and the revival at the present one. From 40 m to 45 m is a growth of 5, above 3,
        // and gives both marks; from 40 m to 42 m gives none.
        if (!t.samples.empty() && d > t.samples.back().distance + kFallJump) {
            t.events.push_back({RaceEventKind::Fall, t.samples.back().time, t.samples.back().distance});
            t.events.push_back({RaceEventKind::Revive, elapsed_, d});
        }
        float speed = SpeedOf(*t.runner);
        // Compared with the previous sample, not with the starting speed: a rise from 10 to 11 is
        // a boost, while one from 10 to 10.5 only becomes the new base.
        if (speed > t.lastSpeed + kBoostStep) t.events.push_back({RaceEventKind::Boost, elapsed_, d});
        t.lastSpeed = speed;
        t.samples.push_back({elapsed_, d});
    }
}

std::string RaceRecorder::Svg(const std::string& title) const {
    constexpr float kW = 1100.f, kH = 560.f, kLeft = 70.f, kRight = 350.f, kTop = 50.f, kBottom = 60.f;
    // Starting at 1 keeps the divisions in X and Y away from zero when nothing has been recorded.
    float tMax = 1.f, dMax = 1.f;
    for (const RunnerTrack& t : tracks_)
        for (const RaceSample& s : t.samples) {
            tMax = std::max(tMax, s.time);
            dMax = std::max(dMax, s.distance);
        }
    float plotW = kW - kLeft - kRight, plotH = kH - kTop - kBottom;
    // The plot is 680 wide and 450 high. With tMax 40, a time of 10 s lies at 70 + 170 = 240.
    auto X = [&](float time) { return kLeft + time / tMax * plotW; };
    // SVG counts y downwards, so the height is subtracted: distance 0 lies on the axis at 500 and
    // dMax at the top, at 50.
    auto Y = [&](float distance) { return kTop + plotH - distance / dMax * plotH; };

    std::string svg = fmt::format(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"{0}\" height=\"{1}\" viewBox=\"0 0 {0} {1}\" "
        "font-family=\"sans-serif\">\n<rect width=\"{0}\" height=\"{1}\" fill=\"#ffffff\"/>\n"
        "<text x=\"{2}\" y=\"30\" font-size=\"20\" font-weight=\"bold\">{3}</text>\n",
        kW, kH, kLeft, engine::format::EscapeXml(title));
    // Axes with a tick every 10 s and every 50 m.
    svg += fmt::format(
        "<g class=\"axes\" stroke=\"#999\" font-size=\"12\" fill=\"#555\">\n"
        "<line x1=\"{0}\" y1=\"{1}\" x2=\"{2}\" y2=\"{1}\"/><line x1=\"{0}\" y1=\"{3}\" x2=\"{0}\" "
        "y2=\"{1}\"/>\n",
        kLeft, kTop + plotH, kLeft + plotW, kTop);
    // The small margin lets a maximum just short of a round value, such as 59.995 s, still get its
    // 60 s tick.
    for (float s = 0.f; s <= tMax + 0.01f; s += 10.f)
        svg += fmt::format(
            "<text x=\"{:.1f}\" y=\"{:.1f}\" text-anchor=\"middle\" stroke=\"none\">{:.0f} s</text>\n", X(s),
            kTop + plotH + 18.f, s);
    for (float m = 0.f; m <= dMax + 0.01f; m += 50.f)
        svg += fmt::format(
            "<text x=\"{:.1f}\" y=\"{:.1f}\" text-anchor=\"end\" stroke=\"none\">{:.0f} m</text>\n",
            kLeft - 6.f, Y(m) + 4.f, m);
    svg += fmt::format(
        "<text x=\"{:.1f}\" y=\"{:.1f}\" text-anchor=\"middle\" stroke=\"none\">time</text>\n"
        "<text x=\"16\" y=\"{:.1f}\" transform=\"rotate(-90 16 {:.1f})\" text-anchor=\"middle\" "
        "stroke=\"none\">distance to the flag</text>\n</g>\n",
        kLeft + plotW / 2.f, kH - 14.f, kTop + plotH / 2.f, kTop + plotH / 2.f);

    for (const RunnerTrack& t : tracks_) {
        if (t.samples.empty()) continue;
        // The first point becomes a move and each later one a line. A track with a single sample
        // therefore shows no line, only its event marks.
        std::string d;
        for (const RaceSample& s : t.samples)
            d += fmt::format("{}{:.1f} {:.1f}", d.empty() ? "M" : " L", X(s.time), Y(s.distance));
        svg += fmt::format(
            "<path class=\"runner\" data-runner=\"{}\" d=\"{}\" fill=\"none\" stroke=\"{}\" "
            "stroke-width=\"{}\"/>\n",
            engine::format::EscapeXml(t.name), d, t.colour, t.player ? 3.5 : 2.0);
        // Marks are added after the runner's path so that they lie on top of it. The offsets below
        // centre each cross and square on its event's point.
        for (const RaceEvent& e : t.events) {
            float x = X(e.time), y = Y(e.distance);
            switch (e.kind) {
                case RaceEventKind::Fall:
                    svg += fmt::format(
                        "<path class=\"fall\" d=\"M{0:.1f} {1:.1f} l8 8 M{2:.1f} {1:.1f} l-8 8\" "
                        "stroke=\"#d00\" stroke-width=\"2.5\"/>\n",
                        x - 4.f, y - 4.f, x + 4.f);
                    break;
                case RaceEventKind::Revive:
                    svg += fmt::format(
                        "<circle class=\"revive\" cx=\"{:.1f}\" cy=\"{:.1f}\" r=\"4\" fill=\"none\" "
                        "stroke=\"{}\" stroke-width=\"2\"/>\n",
                        x, y, t.colour);
                    break;
                case RaceEventKind::Boost:
                    svg += fmt::format(
                        "<path class=\"boost\" d=\"M{:.1f} {:.1f} l5 8 l-10 0 z\" fill=\"{}\"/>\n", x,
                        y - 5.f, t.colour);
                    break;
                case RaceEventKind::Finish:
                    svg += fmt::format(
                        "<rect class=\"finish\" x=\"{:.1f}\" y=\"{:.1f}\" width=\"9\" height=\"9\" "
                        "fill=\"{}\" stroke=\"#000\"/>\n",
                        x - 4.5f, y - 4.5f, t.colour);
                    break;
            }
        }
    }

    // The final ranking: finishers by time, then the rest by how close they came.
    std::vector<const RunnerTrack*> ranking;
    for (const RunnerTrack& t : tracks_) ranking.push_back(&t);
    // Runners that finish in the same frame have equal times; the stable sort leaves them in scene
    // order. A track without samples counts as 1e9 m away and goes last.
    std::stable_sort(ranking.begin(), ranking.end(), [](const RunnerTrack* a, const RunnerTrack* b) {
        bool af = a->finishTime >= 0.f, bf = b->finishTime >= 0.f;
        if (af != bf) return af;
        if (af) return a->finishTime < b->finishTime;
        float ad = a->samples.empty() ? 1e9f : a->samples.back().distance;
        float bd = b->samples.empty() ? 1e9f : b->samples.back().distance;
        return ad < bd;
    });
    // The legend sits in the wide right margin, at 770, 20 beyond the end of the plot.
    float lx = kW - kRight + 20.f;
    svg += fmt::format(
        "<g class=\"legend\" font-size=\"13\">\n<text x=\"{:.1f}\" y=\"{:.1f}\" font-weight=\"bold\">"
        "Final ranking</text>\n",
        lx, kTop);
    for (size_t k = 0; k < ranking.size(); ++k) {
        const RunnerTrack& t = *ranking[k];
        float y = kTop + 24.f + 22.f * static_cast<float>(k);
        int falls = static_cast<int>(std::count_if(t.events.begin(), t.events.end(), [](const RaceEvent& e) {
            return e.kind == RaceEventKind::Fall;
        }));
        std::string result =
            t.finishTime >= 0.f ? fmt::format("{:.1f} s", t.finishTime) : std::string("no finish");
        svg += fmt::format(
            "<rect x=\"{:.1f}\" y=\"{:.1f}\" width=\"14\" height=\"6\" fill=\"{}\"/>"
            "<text class=\"rank\" x=\"{:.1f}\" y=\"{:.1f}\"{}>{}. {} {}, falls {}</text>\n",
            lx, y - 6.f, t.colour, lx + 20.f, y, t.player ? " font-weight=\"bold\"" : "", k + 1,
            engine::format::EscapeXml(t.name), result, falls);
    }
    // Rows are 22 apart, so the key moves down with the field: with four runners the last row is
    // at 140 and the key at 178.
    float ky = kTop + 40.f + 22.f * static_cast<float>(ranking.size());
    svg += fmt::format(
        "<text x=\"{0:.1f}\" y=\"{1:.1f}\" fill=\"#555\">x fall, o revive, ^ boost, ■ "
        "finish</text>\n</g>\n</svg>\n",
        lx, ky);
    return svg;
}

bool RaceRecorder::Write(const std::string& path, const std::string& title) const {
    // An earlier report at this path is replaced. Binary mode keeps the line ends as written on
    // every platform.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out) out << Svg(title);
    // One test covers a file that did not open and a write the stream reported as failed.
    if (!out) {
        engine::Log::Error("race report: cannot write {}", path);
        return false;
    }
    engine::Log::Info("race report: written to {}", path);
    return true;
}

}  // namespace content
