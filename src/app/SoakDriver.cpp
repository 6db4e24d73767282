#include "app/SoakDriver.h"

#include <fmt/format.h>

#include <array>
#include <string_view>

#include "engine/present/Button.h"
#include "engine/present/RectTransform.h"
#include "monetization/AdSdkHost.h"
#include "sdk/firebase/Simulation.h"

namespace app {
namespace {

// Error lines that an injected fault is expected to cause: the faults' own reports.
constexpr std::array<std::string_view, 0> kFaultErrors{};
// Lines the game writes at error level although nothing went wrong: the promotion feed's landscape
// reader announces itself so, as its siblings do at information level.
constexpr std::array<std::string_view, 1> kNoticesAtErrorLevel{"---------- ReadingXmlData ------------"};

bool Explained(std::string_view text) {
    for (std::string_view fragment : kFaultErrors)
        if (text.find(fragment) != std::string_view::npos) return true;
    for (std::string_view notice : kNoticesAtErrorLevel)
        if (text == notice) return true;
    return false;
}

// Sums the faults a network still has in store over its formats. A format fresh from FaultyProfile
// adds 1 + 1 + 1 = 3.
int Left(const sdk::AdNetworkProfile& p) {
    int n = 0;
    for (const sdk::FormatProfile& f : p.formats) n += f.loadErrors + f.noFillStreak + f.displayFailures;
    return n;
}

}  // namespace

// Starts from the default profile and makes both networks slow and unreliable. Each format gets
// one fault of each kind up front, and the 0.8 fill rate leaves room for ads to appear in between.
sdk::AdsProfile SoakDriver::FaultyProfile(uint64_t seed) {
    sdk::AdsProfile profile = sdk::DefaultAdsProfile();
    for (sdk::AdNetworkProfile* n : {&profile.gma, &profile.max}) {
        n->loadLatencySeconds = 1.5;
        n->loadLatencyJitterSeconds = 3.0;
        n->refreshIntervalSeconds = 5.0;
        n->showDurationSeconds = 3.0;
        for (sdk::FormatProfile& f : n->formats) {
            f.fillRate = 0.8;
            f.loadErrors = 1;
            f.noFillStreak = 1;
            f.displayFailures = 1;
        }
    }
    // Odd seeds: AdMob never finishes initialising, so MAX carries the session alone.
    profile.gma.initNeverCompletes = seed % 2 == 1;
    profile.consent.inEea = true;
    profile.consent.updateErrorMessage = "Soak: the consent service is unreachable";
    return profile;
}

// The XOR gives the driver a different random sequence from a generator started with the plain
// seed.
SoakDriver::SoakDriver(engine::Engine& engine, uint64_t seed, double gameSeconds)
    : e_(engine), random_(seed ^ 0x50a4c0ffeeULL), endTime_(engine.unscaledTime() + gameSeconds) {
    sdk::AdsProfile profile = FaultyProfile(seed);
    coinlume::AdSdkHost::Configure(e_, profile);
    // Ads as often as the record allows, and the popup that the network's coming and going shows.
    auto& server = firebase::Simulation::Of(e_).server();
    // A record that is already set wins, so a remote config has to be in place before the driver
    // is built.
    if (!server.values().contains("AdsSettings"))
        server.SetValue("AdsSettings", R"({"NextInterstitialDelay": 5, "ShowInternetPopup": true})");
    // The stalled start and the consent error count as one fault each. FaultsLeft leaves them out,
    // so they show as injected from the beginning: 2 for an odd seed, 1 for an even one.
    faultsArmed_ = Left(profile.gma) + Left(profile.max) + (profile.gma.initNeverCompletes ? 1 : 0) +
                   (profile.consent.updateErrorMessage.empty() ? 0 : 1);
    nextSceneAt_ = e_.unscaledTime() +
                   random_.Range(static_cast<float>(kSceneSecondsMin), static_cast<float>(kSceneSecondsMax));
    nextRearmAt_ = e_.unscaledTime() + kRearmSeconds;
}

// To be called once per frame, ahead of the engine's tick. Reordering these steps changes which
// draw each one gets, and with it the run that a seed produces.
void SoakDriver::BeforeFrame() {
    ++frames_;
    visited_.insert(e_.activeScene().name);
    Lifecycle();
    Touch();
    Keys();
    CountAds();
    if (e_.unscaledTime() >= nextRearmAt_) Rearm();
    if (e_.unscaledTime() >= nextSceneAt_) ChangeScene();
}

void SoakDriver::Touch() {
    const auto& app = e_.application();
    auto w = static_cast<float>(app.screenWidth), h = static_cast<float>(app.screenHeight);
    float roll = random_.value();
    if (fingerDown_) {
        if (roll < 0.3f) {
            // One draw per statement: the order of a call's arguments is the compiler's choice.
            float dy = random_.Range(-40.f, 40.f);
            float dx = random_.Range(-40.f, 40.f);
            finger_ += engine::Vec2(dx, dy);
            e_.input().QueuePointer({fingerId_, engine::PointerPhase::Move, finger_});
        } else if (roll < 0.4f) {
            e_.input().QueuePointer({fingerId_, engine::PointerPhase::Up, finger_});
            fingerDown_ = false;
        }
    } else if (roll < 0.04f) {
        float y = random_.Range(0.f, h);
        float x = random_.Range(0.f, w);
        finger_ = engine::Vec2(x, y);
        // Half the touches go to a control on screen, as a person's would: a monkey that only
        // hits the background never gets past a policy panel.
        if (random_.value() < 0.5f) {
            std::vector<engine::Button*> buttons;
            for (engine::Button* b : e_.FindObjectsOfType<engine::Button>())
                if (b->interactable && b->gameObject().GetComponent<engine::RectTransform>())
                    buttons.push_back(b);
            if (!buttons.empty()) {
                engine::Button* b =
                    buttons[static_cast<size_t>(random_.Range(0, static_cast<int>(buttons.size())))];
                finger_ = b->gameObject().GetComponent<engine::RectTransform>()->GetWorldRect().center();
            }
        }
        fingerId_ = random_.Range(0, 3);  // the mouse and two fingers
        e_.input().QueuePointer({fingerId_, engine::PointerPhase::Down, finger_});
        fingerDown_ = true;
    }
}

void SoakDriver::Keys() {
    static constexpr std::array<engine::Key, 7> kKeys = {
        engine::Key::Back,  engine::Key::Jump, engine::Key::Submit, engine::Key::Left,
        engine::Key::Right, engine::Key::Up,   engine::Key::Down};
    if (random_.value() < 0.01f)
        e_.input().QueueKeyDown(kKeys[random_.Range(0, static_cast<int>(kKeys.size()))]);
}

// Keeps at most one interruption open: while a resume or refocus time is pending, the method
// returns before it rolls for another. A negative time means that none is pending.
void SoakDriver::Lifecycle() {
    const double now = e_.unscaledTime();
    if (resumeAt_ >= 0) {
        if (now >= resumeAt_) {
            // Undoes the departure in reverse: focus was lost before the pause, so the pause ends
            // before focus returns.
            e_.QueueApplicationPause(false);
            e_.QueueApplicationFocus(true);
            resumeAt_ = -1;
        }
        return;
    }
    if (refocusAt_ >= 0) {
        if (now >= refocusAt_) {
            e_.QueueApplicationFocus(true);
            refocusAt_ = -1;
        }
        return;
    }
    float roll = random_.value();
    if (roll < 0.0005f) {
        // To the background: a glance at a message or the 30 s that brings an app-open ad back.
        e_.QueueApplicationFocus(false);
        e_.QueueApplicationPause(true);
        // The two bands share one roll: below 0.0005 is a pause, and from there to 0.0015 a loss
        // of focus alone, which is twice as likely.
        resumeAt_ = now + random_.Range(0.5f, 40.f);
    } else if (roll < 0.0015f) {
        e_.QueueApplicationFocus(false);
        refocusAt_ = now + random_.Range(0.1f, 5.f);
    }
}

void SoakDriver::CountAds() {
    bool up = false;
    for (sdk::OverlaySource* source : coinlume::AdSdkHost::Of(e_).overlays()) {
        if (!source->CurrentFullScreen()) continue;
        up = true;
        // A person closes some ads early with Back (a rewarded one then pays nothing); the ad takes
        // it once its close button shows.
        if (random_.value() < 0.01f) e_.input().QueueKeyDown(engine::Key::Back);
    }
    (void)up;
}

// Needs at least one registered scene. The current scene may be drawn again.
void SoakDriver::ChangeScene() {
    std::vector<engine::SceneInfo> scenes = e_.registeredScenes();
    const engine::SceneInfo& next = scenes[random_.Range(0, static_cast<int>(scenes.size()))];
    engine::Log::Info("soak: loading scene {} {}", next.buildIndex, next.name);
    // A negative build index marks a scene that can only be loaded by name.
    if (next.buildIndex >= 0)
        e_.LoadScene(next.buildIndex);
    else
        e_.LoadScene(next.name);
    nextSceneAt_ = e_.unscaledTime() +
                   random_.Range(static_cast<float>(kSceneSecondsMin), static_cast<float>(kSceneSecondsMax));
}

// Tops up both networks while they run. Each format gains 0.3 + 0.3 + 0.2 = 0.8 faults on average
// per call.
void SoakDriver::Rearm() {
    auto& host = coinlume::AdSdkHost::Of(e_);
    // Works on a copy of the current profile, so faults not yet used are kept and the new ones
    // come on top.
    auto top_up = [this](sdk::AdNetworkProfile p) {
        for (sdk::FormatProfile& f : p.formats) {
            // Now and then, so that ads still fill between the faults.
            int errors = random_.value() < 0.3f, noFill = random_.value() < 0.3f,
                failures = random_.value() < 0.2f;
            f.loadErrors += errors;
            f.noFillStreak += noFill;
            f.displayFailures += failures;
            // Has to grow by exactly what the profile gains, or the injected count in SummaryLine
            // would drift.
            faultsArmed_ += errors + noFill + failures;
        }
        return p;
    };
    host.gma().SetProfile(top_up(host.gma().profile()));
    host.max().SetProfile(top_up(host.max().profile()));
    // Counted from now and not from the missed deadline, so a long frame is not followed by a
    // burst of catching up.
    nextRearmAt_ = e_.unscaledTime() + kRearmSeconds;
}

int SoakDriver::FaultsLeft() const {
    auto& host = coinlume::AdSdkHost::Of(e_);
    return Left(host.gma().profile()) + Left(host.max().profile());
}

int SoakDriver::unexpectedErrors() const {
    int n = 0;
    for (const engine::LogLine& line : log_.Lines())
        if (line.level == engine::LogLevel::Error && !Explained(line.text)) ++n;
    return n;
}

std::string SoakDriver::FailureLine() const {
    int n = 0;
    std::string first;
    for (const engine::LogLine& line : log_.Lines()) {
        if (line.level != engine::LogLevel::Error || Explained(line.text)) continue;
        if (n++ == 0) first = line.text;
    }
    if (n == 0) return {};
    return fmt::format("soak: failed: {} error line{} that no injected fault explains, the first: {}", n,
                       n == 1 ? "" : "s", first);
}

// Adds up both networks' shows for the three full-screen formats; banners are left out.
int SoakDriver::AdsShown() const {
    auto& host = coinlume::AdSdkHost::Of(e_);
    int shown = 0;
    for (sdk::AdFormat f : {sdk::AdFormat::Interstitial, sdk::AdFormat::Rewarded, sdk::AdFormat::AppOpen})
        shown += host.gma().stats().shows[sdk::Index(f)] + host.max().stats().shows[sdk::Index(f)];
    return shown;
}

// With 30 faults armed and 12 left, the line reports 18 injected. This relies on the networks
// lowering the counts in their profiles as faults are used.
std::string SoakDriver::SummaryLine() const {
    return fmt::format(
        "soak: frames {}, scenes visited {}, ads shown {}, faults injected {}, warnings {}, errors {}",
        frames_, visited_.size(), AdsShown(), faultsArmed_ - FaultsLeft(),
        log_.Count(engine::LogLevel::Warning), log_.Count(engine::LogLevel::Error));
}

}  // namespace app
