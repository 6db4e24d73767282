/*
 * Plays the game as a person would, through queued pointer, focus and pause events, and notes the
 * steps in the session's recorder. BeforeFrame drives it: it resets the state of a level run, lets
 * Lifecycle and then WatchAds claim the frame, hands the race to the bot and, once nextActionAt_
 * is due, lets Act do at most one thing for the current scene. Choices start from the buttons a
 * finger could hit, found by words in their names. Draws from random_ form one seeded sequence, so
 * adding or reordering one changes what follows it in a session.
 */
#include "sim/PlayerModel.h"

#include "app/OverlayButtons.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cmath>

#include "content/AdsLabScene.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/present/Button.h"
#include "engine/present/EventSystem.h"
#include "engine/present/RectTransform.h"
#include "engine/present/Text.h"
#include "menus/CharacterOwnership.h"
#include "menus/CharacterSelection.h"
#include "monetization/AdSdkHost.h"
#include "play/GameManager.h"
#include "play/ProgressKeys.h"
#include "play/UIManager.h"

namespace app {
namespace {

constexpr int kFinger = 5;  // the player's tapping finger (the bot steers with 0 and taps with 1)
constexpr double kFallSeconds = 3.0;
constexpr double kScreenPatience = 4.0;  // seconds on a screen with nothing to tap before going on
constexpr double kLevelSettleSeconds = 1.5;
constexpr double kRetapSeconds = 5.0;  // a button just tapped is left alone while its screen goes
const engine::Vec2 kStickHardRight{570.f, 260.f};

// The unsigned char parameter matters: std::tolower is undefined for negative values, which bytes
// above 127 can be where char is signed.
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// Walks up the parents starting at the object itself, so an object counts as under itself.
bool Under(const engine::GameObject& o, const engine::GameObject* root) {
    for (const engine::Transform* t = &o.transform(); t; t = t->parent())
        if (&t->gameObject() == root) return true;
    return false;
}

bool Shown(const engine::Handle<engine::GameObject>& o) {
    return o && o->activeInHierarchy();
}

// "Level12" gives 12; a name without a number after "Level" makes stoi throw and gives 0, which
// callers read as "not a level".
int LevelOf(const std::string& scene) {
    if (scene.rfind("Level", 0) != 0) return 0;
    try {
        return std::stoi(scene.substr(5));
    } catch (...) {
        return 0;
    }
}

}  // namespace

PlayerModel::PlayerModel(engine::Engine& engine, SessionRecorder& recorder, uint64_t seed, PlayerRates rates)
    : e_(engine), rec_(recorder), rates_(rates), random_(seed ^ 0x91a7e5e55u) {
    double now = e_.realtimeSinceStartup();
    nextActionAt_ = now + Think();
    // Gaps between trips are drawn as -ln(1 - u) * mean: at 0.5 trips a minute the mean is 120 s,
    // and u = 0.5 gives about 83 s. Capping u at 0.999 keeps the logarithm finite and the gap
    // below 7 means. A rate of zero gets a huge mean instead of a division by zero.
    double mean = rates_.backgroundPerMinute > 0 ? 60.0 / rates_.backgroundPerMinute : 1e18;
    nextTripAt_ = now + -std::log(1.0 - std::min(0.999, double(random_.value()))) * mean;
}

void PlayerModel::BeforeFrame() {
    const double now = e_.realtimeSinceStartup();
    // A new scene, or the same level loaded again (a new level controller).
    play::GameManager* controller = play::GameManager::Instance;
    // Reloading the same level keeps the scene's name, so a different controller is the only sign
    // that a new run began.
    bool newLevelRun = controller && controller != level_.get();
    if (e_.activeScene().name != scene_ || newLevelRun) {
        scene_ = e_.activeScene().name;
        level_ = engine::Handle<play::GameManager>(controller);
        sceneSince_ = now;
        // These flags and timers belong to one run of a scene; one left over would hide the next
        // run's start, end or fall. nextLevel_ is kept, because it carries the result over to the
        // menu.
        raceSeen_ = endSeen_ = failSeen_ = botSawEnd_ = false;
        endChoice_.reset();
        shopVisited_ = false;
        fallAt_.reset();
        fallUntil_ = -1;
        int level = LevelOf(scene_);
        // The old bot belongs to the finished run; a new one is built below once the new
        // controller has settled.
        bot_.reset();
        botLevel_ = level;
    }
    Lifecycle(now);
    // Lifecycle may have started a trip in this very frame, so this also stops the frame in which
    // the player leaves.
    if (resumeAt_ >= 0) return;  // away: nothing on the screen is touched
    if (WatchAds(now)) return;

    // The race itself: the bot steers, except while the player is falling on purpose or a screen of
    // the level waits for the player's choice.
    play::GameManager* game = play::GameManager::Instance;
    play::UIManager* ui = play::UIManager::Instance;
    bool failed = ui && ui->LevelFailed && ui->LevelFailed->activeInHierarchy();
    // A level-failed panel without buttons of its own (an older level UI) is left to the bot.
    bool failedWithoutButtons = failed && !ui->LevelFailed->GetComponentInChildren<engine::Button>(true);
    // The level's controller sets itself up over its first moments; a person taps start after that.
    if (game && botLevel_ > 0 && now - sceneSince_ >= kLevelSettleSeconds) {
        if (!bot_) bot_.emplace(e_, botLevel_, 1, AutoplayBot::Hold::None, static_cast<float>(rates_.skill));
        // raceSeen_ limits this to the first frame that finds the race running, so a run is
        // counted once and gets a single roll for a deliberate fall, 6 to 25 s later.
        if (game->gameStarted && !raceSeen_) {
            raceSeen_ = true;
            ++levelsStarted_;
            rec_.Step(fmt::format("level {} started", botLevel_));
            if (Roll(rates_.failPerLevel)) fallAt_ = now + random_.Range(6.f, 25.f);
        }
        // While the failed panel is up the planned fall stays pending and starts after the revive;
        // once the level has ended it no longer fires.
        if (fallAt_ && now >= *fallAt_ && !failed && !game->gameEnded) {
            fallAt_.reset();
            fallUntil_ = now + kFallSeconds;
            rec_.Step("steers off the roof on purpose");
        }
        // The choices on the level's screens are the player's; the bot sees the end once, to note
        // the result.
        bool choosing = failed || Shown(ui ? ui->CharacterSelectionPopUp : nullptr) ||
                        Shown(ui ? ui->EnvSelectionPopUp : nullptr) || (game->gameEnded && botSawEnd_);
        // The stick is pushed again each frame through pointer 0, the bot's steering finger, and
        // the bot is not called meanwhile, or it would steer back onto the course.
        if (now < fallUntil_) {
            e_.input().QueuePointer({0, engine::PointerPhase::Move, kStickHardRight});
        } else if (!choosing || failedWithoutButtons) {
            bot_->BeforeFrame();
            // Set after the bot's turn, so the bot gets one frame with the level ended, and
            // ActInLevel can then read its rank and result line.
            if (game->gameEnded) botSawEnd_ = true;
        }
        // Counts the panel's appearance, not its frames; failSeen_ is cleared below once the panel
        // is gone, so a second fall in the same run counts again.
        if (failed && !failSeen_) {
            failSeen_ = true;
            ++falls_;
            rec_.Step(fmt::format("fell in level {}", botLevel_));
            if (failedWithoutButtons)
                SkipOnce("revive", "the level-failed panel has no buttons: the bot put the runner back");
        }
        if (!failed) failSeen_ = false;
    }
    if (now >= nextActionAt_) {
        // The next turn is set before acting, so a turn that finds nothing to tap also waits
        // before it looks again.
        nextActionAt_ = now + Think();
        Act(now);
    }
}

// resumeAt_ doubles as the state: negative means in the game, otherwise it is the time to come
// back. Leaving queues focus loss and then pause; returning undoes them in reverse order.
void PlayerModel::Lifecycle(double now) {
    if (resumeAt_ >= 0) {
        if (now >= resumeAt_) {
            e_.QueueApplicationPause(false);
            e_.QueueApplicationFocus(true);
            resumeAt_ = -1;
            rec_.Step("back from the background");
            nextActionAt_ = now + Think();
        }
        return;
    }
    // adUp_ still holds the previous frame's answer, as WatchAds runs later. A trip that falls due
    // during an ad is not dropped; it starts once the ad is gone.
    if (now < nextTripAt_ || adUp_) return;
    double away = random_.Range(float(rates_.backgroundMinSeconds), float(rates_.backgroundMaxSeconds));
    e_.QueueApplicationFocus(false);
    e_.QueueApplicationPause(true);
    resumeAt_ = now + away;
    ++trips_;
    rec_.Step(fmt::format("to the background for {:.0f} s", away));
    double mean = rates_.backgroundPerMinute > 0 ? 60.0 / rates_.backgroundPerMinute : 1e18;
    // Counted from the return, so time away does not use up the gap: leaving at 100 s for 20 s
    // with a drawn gap of 83 s puts the next trip at 203 s.
    nextTripAt_ = resumeAt_ - std::log(1.0 - std::min(0.999, double(random_.value()))) * mean;
}

// Returns true when an ad or form has taken this frame, which keeps both the bot and Act from
// running.
bool PlayerModel::WatchAds(double now) {
    bool up = false;
    for (sdk::OverlaySource* source : coinlume::AdSdkHost::Of(e_).overlays()) {
        if (std::optional<sdk::FullScreenOverlay> fs = source->CurrentFullScreen()) {
            up = true;
            // Rolled only when no ad was up in the previous frame, so the player decides once and
            // not on every frame. The countdown must exceed 1 s for the range to hold anything: 15
            // s gives a time between 0.5 and 14.5 s.
            if (!adUp_) {
                closeAdAt_.reset();
                if (fs->countdownSeconds > 1.0 && Roll(rates_.closeEarly))
                    closeAdAt_ = now + random_.Range(0.5f, float(fs->countdownSeconds) - 0.5f);
            }
            // A tap on the ad's X, once it shows: the ad takes it (the game beneath sees none of it).
            if (closeAdAt_ && now >= *closeAdAt_ && fs->closeButton) {
                // Cleared with the tap so the X is tapped once. Until the X shows, the due time
                // stays set, and the tap goes out on the first frame that has it.
                closeAdAt_.reset();
                rec_.Step(fmt::format("closes the {} early", fs->format));
                engine::Vec2 at{fs->closeRect.x + fs->closeRect.width / 2,
                                fs->closeRect.y + fs->closeRect.height / 2};
                e_.input().QueuePointer({kFinger, engine::PointerPhase::Down, at});
                e_.input().QueuePointer({kFinger, engine::PointerPhase::Up, at});
            }
        } else if (std::optional<sdk::PanelOverlay> panel = source->CurrentPanel();
                   panel && !panel->buttons.empty() && now >= nextActionAt_) {
            // Consent and similar forms: the first button (agree).
            nextActionAt_ = now + Think();
            // Forms share nextActionAt_ with Act but are looked at first, so when both are due the
            // form is answered and the game's screen waits.
            rec_.Step(fmt::format("\"{}\" on the {} form", panel->buttons.front(), panel->title));
            // Without a drawn button there is nothing to tap, so the answer goes straight to the
            // source; otherwise the form would stay open.
            if (!TapOverlayButton(panel->buttons.front())) {
                SkipOnce("overlay", "the ad overlay is not drawn: the form is answered through its SDK");
                source->PressPanelButton(0);
            }
            up = true;
        }
    }
    // Back in the game after an ad: a moment before the next tap.
    if (adUp_ && !up) nextActionAt_ = std::max(nextActionAt_, now + Think());
    // Kept for the next frame, where Lifecycle uses it to hold back trips and this method uses it
    // to tell a new ad from one already showing.
    adUp_ = up;
    return up;
}

// Lists the buttons a tap would reach now, optionally only those below one screen. An empty list
// can also mean that the buttons were tapped moments ago or are covered, not just that there are
// none.
std::vector<PlayerModel::Choice> PlayerModel::Buttons(const engine::GameObject* under) const {
    std::vector<Choice> out;
    const engine::EventSystem* events = e_.FindObjectOfType<engine::EventSystem>();
    for (engine::Button* b : e_.FindObjectsOfType<engine::Button>()) {
        if (!b->IsInteractable() || !b->isActiveAndEnabled()) continue;
        if (under && !Under(b->gameObject(), under)) continue;
        if (std::any_of(tapped_.begin(), tapped_.end(), [&](const auto& t) {
                return t.first.get() == b && e_.realtimeSinceStartup() < t.second;
            }))
            continue;
        // Only what a finger would hit: drawn, and not under another screen.
        auto* rect = b->gameObject().GetComponent<engine::RectTransform>();
        // Without an event system no hit can be tested, so nothing is offered. Press relies on the
        // other half of this check: it uses the button's rect without testing it.
        if (!events || !rect) continue;
        const engine::GameObject* hit = events->Raycast(rect->GetWorldRect().center());
        // The ray may land on the button or on a child such as its label; a hit on anything else
        // means that something covers the centre.
        if (!hit || !Under(*hit, &b->gameObject())) continue;
        std::string name = b->gameObject().name;
        // The label is joined to the object's name so that either can match: "NextButton" labelled
        // "Continue" becomes "nextbutton continue".
        if (auto* label = b->gameObject().GetComponentInChildren<engine::Text>()) name += " " + label->text;
        out.push_back({b, Lower(name)});
    }
    return out;
}

// The order of the words decides, not that of the buttons: {"retry", "menu"} picks a retry button
// even if the menu button is listed first. Words match as substrings of lowercased names, so they
// must be lowercase. The result points into `choices` and lives only as long as that vector.
PlayerModel::Choice* PlayerModel::Pick(std::vector<Choice>& choices,
                                       std::initializer_list<std::string_view> words) {
    for (std::string_view w : words)
        for (Choice& c : choices)
            if (c.name.find(w) != std::string::npos) return &c;
    return nullptr;
}

void PlayerModel::Press(const Choice& c, const std::string& why) {
    auto* rect = c.button->gameObject().GetComponent<engine::RectTransform>();
    const double now = e_.realtimeSinceStartup();
    // Drops entries whose button is gone or whose time is over, so the list stays short over a
    // long session.
    std::erase_if(tapped_, [now](const auto& t) { return !t.first || now >= t.second; });
    tapped_.emplace_back(engine::Handle<engine::Button>(c.button), now + kRetapSeconds);
    rec_.Step(fmt::format("taps \"{}\" ({})", c.button->gameObject().name, why));
    engine::Vec2 at = rect->GetWorldRect().center();
    e_.input().QueuePointer({kFinger, engine::PointerPhase::Down, at});
    e_.input().QueuePointer({kFinger, engine::PointerPhase::Up, at});
}

// Returns false and queues nothing if no overlay button carries the label; the caller then needs
// another way to answer.
bool PlayerModel::TapOverlayButton(std::string_view label) {
    std::optional<engine::Vec2> at = OverlayButtonCentre(e_, label);
    if (!at) return false;
    e_.input().QueuePointer({kFinger, engine::PointerPhase::Down, *at});
    e_.input().QueuePointer({kFinger, engine::PointerPhase::Up, *at});
    return true;
}

// The key, not the text, decides what counts as a repeat, and a new scene does not clear it, so a
// note appears once even if its cause returns in every level.
void PlayerModel::SkipOnce(const std::string& key, const std::string& text) {
    if (skipped_.insert(key).second) rec_.Skip(text);
}

// Only asks for the scene; the state of the old run is reset by BeforeFrame when it sees the new
// scene or controller.
void PlayerModel::LoadLevel(int level, const std::string& why) {
    int index = play::scenes::LevelScene(level);
    rec_.Step(fmt::format("loads level {} ({})", level, why));
    e_.LoadScene(index);
}

void PlayerModel::Act(double now) {
    std::vector<Choice> all = Buttons();
    // Screens that can be on top of any scene: the policy panel, the no-internet popup.
    if (Choice* accept = Pick(all, {"acceptbutton"})) return Press(*accept, "accepts the privacy policy");
    // The button's name alone is not enough here: the popup's panel must be found too, otherwise
    // the tap would be logged as a connection retry.
    if (Choice* retry = Pick(all, {"retrybutton"}); retry && e_.Find("InternetPanel"))
        return Press(*retry, "no-internet popup");
    if (scene_ == content::kAdsLabScene) return ActInLab();
    if (play::GameManager::Instance && botLevel_ > 0) return ActInLevel(now);
    if (scene_ == "MainMenu") return ActInMenu(now);
    if (LevelOf(scene_) > 0 && now - sceneSince_ > kScreenPatience) {
        SkipOnce("course" + scene_, fmt::format("{} has no course yet: back to level 1", scene_));
        nextLevel_ = 1;
        LoadLevel(1, "the next level has no course");
        // Restarts the patience clock, so the load is not requested again on the next turn while
        // the scene is still changing.
        sceneSince_ = now;
    }
}

// Handles one screen per turn, in this order: failed panel, end of the level, stuck race, zone
// offers. During a normal race none applies, and the steering is left to BeforeFrame.
void PlayerModel::ActInLevel(double now) {
    play::GameManager* game = play::GameManager::Instance;
    play::UIManager* ui = play::UIManager::Instance;
    bool failed = ui && ui->LevelFailed && ui->LevelFailed->activeInHierarchy();
    if (failed) {
        std::vector<Choice> panel = Buttons(ui->LevelFailed.get());
        if (panel.empty()) return;  // the bot handles it (said once in the report)
        bool video = Roll(rates_.reviveWithVideo);
        // If the roll wants a video but the panel has no such button, the search goes on with the
        // ways to give up, and then with whatever button is there.
        if (video)
            if (Choice* c = Pick(panel, {"revive", "watch", "video", "reward"}))
                return Press(*c, "revives with a video");
        if (Choice* c = Pick(panel, {"retry", "restart", "skip", "no", "menu", "home", "close"}))
            return Press(*c, "gives up the revive");
        return Press(panel.front(), "the only way on");
    }
    if (game->gameEnded) {
        if (!endSeen_) {
            endSeen_ = true;
            endSince_ = now;
            ++levelsFinished_;
            bool won = bot_ && bot_->finished() && bot_->rank() == 1;
            rec_.Step(bot_ ? bot_->ResultLine() : "level ended");
            // A win, or a level without an end window, moves on by one, capped at the last level;
            // another result repeats the level. Winning level 3 gives 4, losing it gives 3.
            // ActInMenu uses this when it has to load a level itself.
            if (won || !ui || !ui->endGameWindow)
                nextLevel_ = std::min(botLevel_ + 1, play::scenes::LevelCount);
            else
                nextLevel_ = botLevel_;
        }
        std::vector<Choice> end = ui && ui->endGameWindow ? Buttons(ui->endGameWindow.get()) : Buttons();
        // Rolled once per run and remembered; a fresh roll on each turn would let the choice flip
        // while the window is still appearing.
        if (!endChoice_) endChoice_ = Roll(rates_.menuAfterLevel) ? "menu" : "next";
        if (*endChoice_ == "menu")
            if (Choice* c = Pick(end, {"menu", "home"})) return Press(*c, "back to the menu");
        if (Choice* c = Pick(end, {"next", "continue", "claim"})) return Press(*c, "next level");
        if (Choice* c = Pick(end, {"retry", "restart"})) return Press(*c, "plays the level again");
        if (now - endSince_ > kScreenPatience) {
            // The menu's play button then loads the level through its loading screen.
            SkipOnce("end", "the end window has no next button: the menu is loaded directly");
            // Pushes the clock far ahead so that the menu is requested once, not on every turn
            // until the scene changes.
            endSince_ = now + 1e9;
            rec_.Step("loads the menu (after the finish)");
            e_.LoadScene(play::scenes::MainMenu);
        }
        return;
    }
    // The time is measured from the scene's start, not from the race's. Loading the level again
    // brings a new controller, and with it a new bot.
    if (bot_ && bot_->done() && !game->gameEnded && now - sceneSince_ > AutoplayBot::kTimeLimit) {
        SkipOnce("stuck", "a race ran past the bot's time limit: the level is loaded again");
        LoadLevel(botLevel_, "the race did not end");
        return;
    }
    // A zone's offer: the character for a video, or no thanks; the scenery switch is declined.
    if (Shown(ui ? ui->CharacterSelectionPopUp : nullptr)) {
        std::vector<Choice> popup = Buttons(ui->CharacterSelectionPopUp.get());
        if (Roll(rates_.zoneVideo))
            if (Choice* c = Pick(popup, {"watch", "video"})) return Press(*c, "takes the zone's video");
        if (Choice* c = Pick(popup, {"skip", "no"})) return Press(*c, "declines the zone's character");
    }
    if (Shown(ui ? ui->EnvSelectionPopUp : nullptr)) {
        std::vector<Choice> popup = Buttons(ui->EnvSelectionPopUp.get());
        if (Choice* c = Pick(popup, {"skip", "no"})) return Press(*c, "declines the scenery switch");
    }
}

// A visit to the shop takes several turns, with shopping_ carrying the plan between them: open the
// shop, tap the character, buy or watch, then go back. Each turn works out prices and ownership
// afresh.
void PlayerModel::ActInMenu(double now) {
    std::vector<Choice> all = Buttons();
    int gold = play::ReadGold(e_.prefs());
    // The shop, as a person sees it: the prices on the strip, which characters are still locked.
    menus::CharacterSelection* shop =
        e_.FindObjectOfType<menus::CharacterSelection>(/*includeInactive=*/true);
    // The lookup includes inactive objects, so prices can be weighed from the menu before the shop
    // has been opened.
    bool shopOpen = shop && shop->gameObject().activeInHierarchy();
    // `affordable` becomes the cheapest character not owned that the gold covers, `locked` the
    // first one not owned; -1 means none. With 500 gold and unowned prices 300, 800, 200, they are
    // the third and the first of these.
    int affordable = -1, locked = -1;
    // Owned is what the store says, by either record (the strip shows the same once the shop has
    // opened).
    if (shop)
        for (size_t k = 0; k < shop->playerSelection.size(); ++k) {
            const menus::PlayerSelection& entry = shop->playerSelection[k];
            if (menus::IsCharacterOwned(e_.prefs(), static_cast<int>(k), entry.playerName)) continue;
            if (locked < 0) locked = static_cast<int>(k);
            if (entry.price <= gold &&
                (affordable < 0 ||
                 entry.price < shop->playerSelection[static_cast<size_t>(affordable)].price))
                affordable = static_cast<int>(k);
        }
    if (shopOpen) {
        int want = shopping_ == Shopping::Buy ? affordable : shopping_ == Shopping::Video ? locked : -1;
        if (want >= 0) {
            const std::string& name = shop->playerSelection[static_cast<size_t>(want)].playerName;
            // The character must be selected before buying, so this turn may only tap its entry.
            // The entry is matched by its exact object name, not by the lowercased text.
            if (!shop->SelectedPlayerName || shop->SelectedPlayerName->text != name) {
                for (Choice& c : all)
                    if (c.button->gameObject().name == name) return Press(c, "looks at " + name);
            } else if (shopping_ == Shopping::Buy) {
                if (Choice* c = Pick(all, {"buybutton"})) {
                    // Cleared before the tap, so the next turn finds no plan and leaves the shop.
                    shopping_ = Shopping::None;
                    return Press(*c, fmt::format("buys {} ({} gold)", name, gold));
                }
            } else if (Choice* c = Pick(all, {"watchvideobutton"})) {
                shopping_ = Shopping::None;
                return Press(*c, "unlocks " + name + " with a video");
            }
        }
        // Reached when the plan is done or cannot go on, for example when the gold no longer
        // covers anyone or a button is missing.
        shopping_ = Shopping::None;
        if (Choice* c = Pick(all, {"backbutton"})) return Press(*c, "leaves the shop");
        return;
    }
    if (!shopVisited_) {
        // One decision per visit to the menu scene; without this flag the player would roll again
        // on each turn and rarely get to play.
        shopVisited_ = true;
        if (affordable >= 0 && Roll(rates_.buyCharacter))
            shopping_ = Shopping::Buy;
        else if (locked >= 0 && Roll(rates_.zoneVideo))
            shopping_ = Shopping::Video;
        if (shopping_ != Shopping::None)
            if (Choice* c = Pick(all, {"shopbutton"}))
                return Press(*c,
                             shopping_ == Shopping::Buy ? "to the shop to buy" : "to the shop for a video");
        // With no shop button the plan is dropped, so it cannot come to life if the shop is open
        // on a later turn.
        shopping_ = Shopping::None;
    }
    // A screen opened by mistake (the level grid, a confirmation) is left with its back or no button.
    if (Choice* c = Pick(all, {"playbutton"})) return Press(*c, "play");
    if (Choice* c = Pick(all, {"backbutton", "nobutton"})) return Press(*c, "back");
    if (now - sceneSince_ > kScreenPatience) {
        SkipOnce("menu", "the menu has no play button: levels are loaded directly");
        // Puts the patience out of reach so the level is loaded once; the new scene sets the time
        // again.
        sceneSince_ = now + 1e9;
        LoadLevel(nextLevel_, "from the menu");
    }
}

void PlayerModel::ActInLab() {
    // The lab's buttons, as a tester presses them.
    static constexpr std::string_view kLab[] = {
        "button interstitial", "button rewarded",    "button app open",  "button banner show",
        "button mrec show",    "button banner hide", "button mrec hide", "button interstitial"};
    std::vector<Choice> all = Buttons();
    // The interstitial is listed twice, which gives it two of the eight slots. If the drawn button
    // cannot be tapped, nothing is pressed and the next turn draws again.
    std::string_view want = kLab[random_.Range(0, static_cast<int>(std::size(kLab)))];
    for (Choice& c : all)
        if (c.name.rfind(want, 0) == 0) return Press(c, "ads lab");
}

// Leaves in the same order as a trip to the background, but sets no return time, so Lifecycle has
// nothing to resume from.
void PlayerModel::Quit() {
    rec_.Step("quits the game");
    e_.QueueApplicationFocus(false);
    e_.QueueApplicationPause(true);
}

}  // namespace app
