#pragma once
// A seeded player for simulated sessions. It uses the game the way a person does: it reads the
// screen's buttons (active, interactable Button components, by object name and label) and taps
// them through the engine's pointer input, watches the ads (and sometimes closes one early), goes
// to the background and comes back, and plays levels with the autoplay bot's steering. It accepts
// the policy, plays the levels in order from the menu, sometimes fails a race on purpose and then
// revives with a video or not, sometimes takes a zone's video, buys a character when the shop
// lets it. Where a screen it needs is not in the game yet it takes the shortest way on (loading
// the scene the screen would have loaded) and tells the recorder, so the report says so.
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/AutoplayBot.h"
#include "engine/core/Engine.h"
#include "engine/core/Handle.h"
#include "engine/core/Random.h"
#include "sim/SessionRecorder.h"
#include "sim/SessionSettings.h"

namespace engine {
class Button;
}
namespace play {
class GameManager;
}

namespace app {

class PlayerModel {
public:
    PlayerModel(engine::Engine& engine, SessionRecorder& recorder, uint64_t seed, PlayerRates rates = {});

    // Call before every frame.
    void BeforeFrame();
    // The end of the session: the player leaves the game.
    void Quit();

    int levelsStarted() const { return levelsStarted_; }
    int levelsFinished() const { return levelsFinished_; }
    int falls() const { return falls_; }
    int trips() const { return trips_; }

private:
    struct Choice {
        engine::Button* button = nullptr;
        std::string name;  // object name and label, lower case
    };

    void Lifecycle(double now);
    bool WatchAds(double now);
    void Act(double now);
    void ActInLevel(double now);
    void ActInMenu(double now);
    void ActInLab();
    std::vector<Choice> Buttons(const engine::GameObject* under = nullptr) const;
    Choice* Pick(std::vector<Choice>& choices, std::initializer_list<std::string_view> words);
    void Press(const Choice& c, const std::string& why);
    void SkipOnce(const std::string& key, const std::string& text);
    // Taps the ad overlay's button with this label (the full-screen ad's "X", a form's buttons);
    // false when the overlay does not draw one.
    bool TapOverlayButton(std::string_view label);
    void LoadLevel(int level, const std::string& why);
    double Think() { return random_.Range(float(rates_.thinkMinSeconds), float(rates_.thinkMaxSeconds)); }
    bool Roll(double p) { return random_.value() < p; }

    engine::Engine& e_;
    SessionRecorder& rec_;
    PlayerRates rates_;
    engine::Random random_;
    double nextActionAt_ = 0;
    double resumeAt_ = -1;
    double nextTripAt_ = 0;
    std::optional<double> closeAdAt_;
    bool adUp_ = false;
    std::string scene_;
    double sceneSince_ = 0;
    std::optional<AutoplayBot> bot_;
    engine::Handle<play::GameManager> level_;  // the level controller of the run under way
    int botLevel_ = 0;
    int nextLevel_ = 1;
    int levelsStarted_ = 0, levelsFinished_ = 0, falls_ = 0, trips_ = 0;
    bool raceSeen_ = false, endSeen_ = false, failSeen_ = false, botSawEnd_ = false;
    double endSince_ = 0;
    std::optional<std::string> endChoice_;  // "next" or "menu", chosen once per finish
    std::optional<double> fallAt_;
    double fallUntil_ = -1;
    enum class Shopping { None, Buy, Video } shopping_ = Shopping::None;
    bool shopVisited_ = false;  // the shop is considered once per visit of the menu
    std::set<std::string> skipped_;
    // Buttons just tapped, each left alone until its time (by handle: a new scene's button may be
    // made where an old one was).
    std::vector<std::pair<engine::Handle<engine::Button>, double>> tapped_;
};

}  // namespace app
