#pragma once
// A test driver for rooftop levels, outside the game's components. Before every frame it looks at
// the course ahead of the player's runner and moves a finger on the auto joystick toward the line
// its skill takes (CourseSteering: the centre line of the roof ahead at the default skill, the
// speed strips too for a better player), through the engine's pointer input like a real touch. Every
// screen is handled by tapping its real buttons: the start screen's two taps, the zipline button,
// the revive on the level-failed panel (the rewarded video), the zones' pop-ups (the character
// video, no thanks to the scenery), and on the end window next (after a loss retry, since the next
// level stays locked) while more levels are to be played.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/ButtonTapper.h"
#include "app/CourseSteering.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace play {
class EndFlag;
class GameManager;
class UIManager;
}  // namespace play

namespace app {

class AutoplayBot {
public:
    static constexpr double kStartDelay = 1.0;    // game seconds after the scene starts
    static constexpr double kTimeLimit = 300.0;   // game seconds after the start
    static constexpr double kTapRetry = 1.0;      // seconds between taps on a screen that stays
    static constexpr float kStickTravel = 150.f;  // canvas units of full deflection

    // Screens the bot can stop at and stay on (for screenshots): the start screen, the pause menu
    // (pressed 4 s into the race), the level-failed panel (it steers off the roof 3 s in), the
    // end window.
    // StartButton: the start screen after its first tap, with START showing.
    enum class Hold { None, Start, Pause, Failed, End, StartButton };
    static constexpr double kHoldAfter[] = {0.0, 0.0, 4.0, 3.0, 0.0, 0.0};  // race seconds

    // Plays `levels` levels in a row, starting with the loaded level `level`, with the steering of
    // `skill` (0 to 1; CourseSteering::kDefaultSkill is the bot as it always played) and `seed`.
    AutoplayBot(engine::Engine& engine, int level, int levels = 1, Hold hold = Hold::None,
                float skill = CourseSteering::kDefaultSkill, uint64_t seed = 1);
    // "start", "pause", "failed", "end"; nullopt for anything else.
    static std::optional<Hold> ParseHold(std::string_view name);

    // Call before every frame. Kept a call of its own in the optimized build, so that
    // scripts/count-instructions can show the bot's share apart from the game's.
    [[gnu::noinline]] void BeforeFrame();
    bool done() const { return done_; }
    // Every played level finished.
    bool finished() const { return !results_.empty() && allFinished_; }
    // One line per played level: "level N: finished rank R of K in T s, falls F" or "level N: not
    // finished ...".
    const std::vector<std::string>& results() const { return results_; }
    std::string ResultLine() const { return results_.empty() ? LiveLine() : results_.back(); }
    int falls() const { return falls_; }
    int rank() const { return rank_; }
    int runners() const { return runners_; }
    double raceSeconds() const { return raceSeconds_; }
    // Race seconds at which the first opponent crossed the flag, while the player still ran; < 0
    // when none did (the player won).
    double winnerSeconds() const { return winnerSeconds_; }
    int revives() const { return revives_; }

private:
    void BeginLevel();
    void Steer();
    void WatchTheFlag();
    bool OnTheStick() const;
    void TapZiplineButton();
    bool HandleScreens(play::UIManager& ui);
    bool Tap(engine::GameObject* button);
    void EndRace(bool finished);
    void LeaveEndWindow(play::UIManager& ui);
    std::string LiveLine() const;
    void AppendLiveLine(std::string& out) const;

    engine::Engine& e_;
    int level_;
    int levels_;
    Hold hold_;
    bool held_ = false;
    engine::Handle<play::GameManager> game_;  // the level being played
    bool started_ = false, fingerDown_ = false, done_ = false, raceOver_ = false, finished_ = false;
    bool allFinished_ = true, failedShown_ = false, leaving_ = false;
    double sceneStart_ = 0.0, startTime_ = 0.0, raceSeconds_ = 0.0;
    ButtonTapper tapper_;
    double winnerSeconds_ = -1.0;
    CourseSteering steering_;
    engine::Handle<play::EndFlag> flag_;
    int falls_ = 0, rank_ = 0, runners_ = 0, revives_ = 0;
    long long zipTapFrame_ = -1;
    std::vector<std::string> results_;
    // One line buffer a level, sized up front: the bot's own report allocates nothing mid-race.
    std::vector<std::string> spareLines_;
};

}  // namespace app
