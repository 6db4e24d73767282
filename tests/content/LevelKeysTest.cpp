// Level 1's screens by keys alone and by taps alone, as a desktop player and a phone player reach
// them: SDL events through the input translator (keys, mouse) or finger taps at the controls'
// screen rectangles, with the real ads package on the SDK stand-ins.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <SDL2/SDL_events.h>
#include <gtest/gtest.h>

#include "content/SceneCatalog.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/InputTranslator.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/present/Button.h"
#include "engine/present/RectTransform.h"
#include "gameplay/Enemy.h"
#include "gameplay/PlayerScript.h"
#include "monetization/AdsManager.h"
#include "monetization/PackageState.h"
#include "play/EndFlag.h"
#include "play/GameManager.h"
#include "play/ProgressKeys.h"
#include "play/UIManager.h"

namespace {

using play::GameManager;
using play::UIManager;

class LevelKeysTest : public ::testing::Test {
protected:
    LevelKeysTest() { Restart(); }
    ~LevelKeysTest() override {
        translator.reset();
        engine_.reset();
        coinlume::ResetPackageState();
    }

    // The course without its two zones, for tests whose race runs past them while an ad break or a
    // rewarded video plays.
    void RemoveZones() {
        for (const char* zone : {"CharacterZone", "EnvironmentZone"})
            if (engine::GameObject* o = e->Find(zone)) o->SetActive(false);
    }
    // Level 1 with the package started, still on the start screen.
    void LoadLevel1() {
        content::RegisterPrefabs(*e);
        content::RegisterScenes(*e);
        translator->SetScreen(e->application().screenWidth, e->application().screenHeight);
        e->LoadSceneImmediate(play::scenes::LevelScene(1));
        e->RunSeconds(15.f);
        ASSERT_NE(coinlume::AdsManager::instance, nullptr);
    }
    UIManager& ui() { return *UIManager::Instance; }
    GameManager& game() { return *GameManager::Instance; }
    gameplay::PlayerScript& runner() { return *game().player; }

    // One frame with these SDL events, as the window's loop runs it.
    void Frame(const std::vector<SDL_Event>& events = {}) {
        for (const SDL_Event& event : events) translator->Handle(event);
        translator->EndFrame();
        e->Tick();
    }
    static SDL_Event Key(Uint32 type, SDL_Keycode key) {
        SDL_Event event{};
        event.key.type = type;
        event.key.keysym.sym = key;
        return event;
    }
    // A key pressed and released, then a frame for what it started.
    void Press(SDL_Keycode key) {
        Frame({Key(SDL_KEYDOWN, key)});
        Frame({Key(SDL_KEYUP, key)});
    }
    void Press(std::initializer_list<SDL_Keycode> keys) {
        for (SDL_Keycode key : keys) Press(key);
    }
    // The mouse, at a point of the engine's screen (origin bottom-left).
    SDL_Event Mouse(Uint32 type, engine::Vec2 at) {
        SDL_Event event{};
        int x = static_cast<int>(at.x), y = e->application().screenHeight - static_cast<int>(at.y);
        if (type == SDL_MOUSEMOTION) {
            event.motion.type = type;
            event.motion.x = x;
            event.motion.y = y;
        } else {
            event.button.type = type;
            event.button.button = SDL_BUTTON_LEFT;
            event.button.x = x;
            event.button.y = y;
        }
        return event;
    }

    // A finger tap on the middle of a control, through the event system.
    void Tap(const char* name) {
        engine::GameObject* control = e->Find(name);
        ASSERT_NE(control, nullptr) << name;
        engine::Vec2 at = control->GetComponent<engine::RectTransform>()->GetWorldRect().center();
        e->input().QueuePointer({1, engine::PointerPhase::Down, at});
        e->input().QueuePointer({1, engine::PointerPhase::Up, at});
        e->Tick();
        e->Tick();
    }

    bool Shown(const char* name) { return e->Find(name) != nullptr; }
    // Which button of the screen shows the keys' focus bar ("" when none).
    std::string Focused() {
        std::string focused;
        for (const char* name :
             {"ResumeButton", "RestartButton", "MenuButton", "NoButton", "YesButton", "ReviveButton",
              "FailedRetryButton", "FailedMenuButton", "NextButton", "RetryButton", "EndMenuButton",
              "WatchCharacterButton", "SkipCharacterButton", "StartBtn"})
            if (engine::GameObject* button = e->Find(name))
                for (engine::Transform* child : button->transform().children())
                    if (child->gameObject().name == "Focus" && child->gameObject().activeSelf())
                        focused.append(focused.empty() ? "" : ",").append(name);
        return focused;
    }

    bool RunUntil(const std::function<bool()>& done, float seconds) {
        double until = e->time() + seconds;
        while (!done() && e->time() < until) Frame();
        return done();
    }
    bool AdBreakOver() {
        return !ui().FakeLoading->activeSelf() && !coinlume::AdsManager::instance->isAdShowing;
    }
    void Place(engine::GameObject& body, engine::Vec3 at) {
        body.transform().SetPosition(at);
        if (auto* rb = body.GetComponent<engine::Rigidbody>()) rb->SetVelocity(engine::Vec3(0.f));
    }
    void Fall() {
        Place(runner().gameObject(), runner().transform().position() + engine::Vec3(40.f, 0.f, 0.f));
        ASSERT_TRUE(RunUntil([&] { return ui().LevelFailed->activeInHierarchy(); }, 5.f));
    }
    // An opponent crosses the flag first, then the player: a lost race, on the end window.
    void LoseTheRace() {
        auto* flag = e->FindObjectOfType<play::EndFlag>();
        auto* opponent = e->FindObjectOfType<gameplay::Enemy>();
        ASSERT_NE(flag, nullptr);
        ASSERT_NE(opponent, nullptr);
        engine::Vec3 beforeFlag = flag->transform().position() + engine::Vec3(0.f, -0.5f, -3.f);
        Place(opponent->gameObject(), beforeFlag);
        ASSERT_TRUE(RunUntil([&] { return flag->startPos >= 1; }, 5.f));
        Place(runner().gameObject(), beforeFlag);
        ASSERT_TRUE(RunUntil([&] { return game().gameEnded; }, 5.f));
        ASSERT_TRUE(RunUntil([&] { return ui().endGameWindow->activeInHierarchy(); }, 4.f));
        Frame();
    }

    // A fresh engine and input, for a second session in one test.
    void Restart() {
        translator.reset();
        engine_.reset();
        coinlume::ResetPackageState();
        engine_ = std::make_unique<engine::Engine>();
        translator = std::make_unique<engine::InputTranslator>(*engine_);
        e = engine_.get();
        e->OnActiveSceneChanged([this](const auto&, const auto&) { ++sceneLoads; });
    }

    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<engine::InputTranslator> translator;
    // The player crosses the flag ahead of every opponent: a won race, on the end window.
    void WinTheRace() {
        auto* flag = e->FindObjectOfType<play::EndFlag>();
        ASSERT_NE(flag, nullptr);
        Place(runner().gameObject(), flag->transform().position() + engine::Vec3(0.f, -0.5f, -3.f));
        ASSERT_TRUE(RunUntil([&] { return game().gameEnded; }, 5.f));
        ASSERT_TRUE(RunUntil([&] { return ui().endGameWindow->activeInHierarchy(); }, 4.f));
        Frame();
    }

    engine::Engine* e = nullptr;
    int sceneLoads = 0;
    engine::LogCapture log;
};

TEST_F(LevelKeysTest, KeysAloneStartPauseLeaveOrStayAndReviveWithAVisibleFocus) {
    LoadLevel1();
    RemoveZones();
    Press(SDLK_RETURN);  // "TAP TO PLAY"
    EXPECT_TRUE(Shown("StartBtn"));
    EXPECT_EQ(Focused(), "StartBtn");
    Press(SDLK_SPACE);  // Space presses as Enter does
    ASSERT_TRUE(game().gameStarted);
    e->RunSeconds(0.5f);

    Press(SDLK_ESCAPE);
    ASSERT_TRUE(game().gamePaused);
    EXPECT_EQ(Focused(), "ResumeButton");
    Press({SDLK_DOWN, SDLK_DOWN});
    EXPECT_EQ(Focused(), "MenuButton");
    Press(SDLK_RETURN);
    ASSERT_TRUE(Shown("LeaveConfirmation"));
    EXPECT_EQ(Focused(), "NoButton") << "staying is the safe choice";
    Press(SDLK_ESCAPE);  // backs out to the pause menu, the level stays paused
    ASSERT_TRUE(RunUntil([&] { return !Shown("LeaveConfirmation"); }, 1.f));
    Frame();
    EXPECT_TRUE(Shown("PauseMenu"));
    EXPECT_TRUE(game().gamePaused);
    EXPECT_EQ(Focused(), "MenuButton") << "the covered pause menu kept its focus";
    Press({SDLK_UP, SDLK_UP, SDLK_RETURN});  // RESUME, through the ad break
    EXPECT_FALSE(game().gamePaused);
    ASSERT_TRUE(RunUntil([&] { return !Shown("PauseMenu") && AdBreakOver(); }, 40.f));

    Fall();  // before the first zone
    Frame();
    EXPECT_EQ(Focused(), "ReviveButton");
    Press(SDLK_ESCAPE);  // a fallen runner waits for a choice
    EXPECT_TRUE(Shown("LevelFailed"));
    Press(SDLK_RETURN);  // REVIVE: a rewarded video, then the runner is back
    ASSERT_TRUE(RunUntil([&] { return !Shown("LevelFailed") && runner().canMove && AdBreakOver(); }, 60.f));
    EXPECT_FALSE(game().gamePaused);
}

TEST_F(LevelKeysTest, TapsAloneStartPauseLeaveOrStayAndRetryAfterAFall) {
    LoadLevel1();
    RemoveZones();
    Tap("GameStartButton");
    Tap("StartBtn");
    ASSERT_TRUE(game().gameStarted);
    e->RunSeconds(0.5f);
    Tap("PauseButton");
    ASSERT_TRUE(game().gamePaused);
    Tap("PauseButton");  // under the pause menu's shade now: dimmed and out of reach
    EXPECT_TRUE(game().gamePaused);
    Tap("MenuButton");
    ASSERT_TRUE(Shown("LeaveConfirmation"));
    Tap("NoButton");
    ASSERT_TRUE(RunUntil([&] { return !Shown("LeaveConfirmation"); }, 1.f));
    EXPECT_TRUE(game().gamePaused);
    Tap("ResumeButton");
    EXPECT_FALSE(game().gamePaused);
    ASSERT_TRUE(RunUntil([&] { return !Shown("PauseMenu") && AdBreakOver(); }, 40.f));

    Fall();
    int loads = sceneLoads;
    Tap("FailedRetryButton");
    ASSERT_TRUE(RunUntil([&] { return sceneLoads > loads; }, 30.f));
    EXPECT_EQ(e->activeScene().buildIndex, play::scenes::LevelScene(1));
    EXPECT_FALSE(GameManager::Instance->gameStarted);
}

TEST_F(LevelKeysTest, ACharacterZonePopUpTakesEnterForTheVideoAndEscapeForNoThanks) {
    for (SDL_Keycode key : {SDLK_ESCAPE, SDLK_RETURN}) {
        SCOPED_TRACE(key == SDLK_ESCAPE ? "Escape" : "Enter");
        Restart();
        e->prefs().SetInt(play::keys::ChoosenCharacter, 11);
        LoadLevel1();
        Press({SDLK_RETURN, SDLK_RETURN});
        ASSERT_TRUE(game().gameStarted);
        e->RunSeconds(0.5f);
        engine::GameObject* zone = e->Find("CharacterZone");
        ASSERT_NE(zone, nullptr);
        engine::GameObject* model = game().spawnedModel.get();
        Place(runner().gameObject(), zone->transform().position() + engine::Vec3(0.f, -1.f, -2.f));
        ASSERT_TRUE(RunUntil([&] { return Shown("CharacterSelectionPopUp") && AdBreakOver(); }, 40.f));
        EXPECT_EQ(Focused(), "WatchCharacterButton");
        Press(key);
        ASSERT_TRUE(RunUntil([&] { return !Shown("CharacterSelectionPopUp") && AdBreakOver(); }, 40.f));
        EXPECT_FALSE(game().gamePaused);
        EXPECT_EQ(game().spawnedModel.get() != model, key == SDLK_RETURN) << "only the video switches";
    }
}

// A lost race's end window offers RETRY, never NEXT; both a key and a tap retry the same level.
TEST_F(LevelKeysTest, ALostRaceEndWindowHidesNextAndRetriesByKeyOrTap) {
    for (bool byKey : {true, false}) {
        SCOPED_TRACE(byKey ? "key" : "tap");
        Restart();
        LoadLevel1();
        Press({SDLK_RETURN, SDLK_RETURN});
        ASSERT_TRUE(game().gameStarted);
        e->RunSeconds(1.f);
        LoseTheRace();
        EXPECT_FALSE(Shown("NextButton"));
        ASSERT_TRUE(Shown("RetryButton"));
        EXPECT_EQ(Focused(), "RetryButton");
        int progression = e->prefs().GetInt(play::keys::LevelProgression, 2);
        int loads = sceneLoads;
        if (byKey)
            Press(SDLK_RETURN);
        else
            Tap("RetryButton");
        ASSERT_TRUE(RunUntil([&] { return sceneLoads > loads; }, 30.f));
        EXPECT_EQ(e->activeScene().buildIndex, play::scenes::LevelScene(1));
        EXPECT_EQ(e->prefs().GetInt(play::keys::LevelProgression, 2), progression) << "no level unlocked";
    }
}

// A won race's end window opens on NEXT: Enter goes on to level 2 and unlocks it.
TEST_F(LevelKeysTest, AWonRaceEndWindowTakesEnterForNext) {
    LoadLevel1();
    Press({SDLK_RETURN, SDLK_RETURN});
    ASSERT_TRUE(game().gameStarted);
    e->RunSeconds(1.f);
    WinTheRace();
    EXPECT_FALSE(Shown("RetryButton"));
    EXPECT_EQ(Focused(), "NextButton");
    Press(SDLK_ESCAPE);  // nothing after the finish
    EXPECT_TRUE(Shown("EndGameWindow"));
    Press(SDLK_RETURN);
    ASSERT_TRUE(RunUntil([&] { return e->activeScene().buildIndex == play::scenes::LevelScene(2); }, 30.f));
    EXPECT_EQ(e->prefs().GetInt(play::keys::LevelProgression, 2), play::scenes::LevelScene(2));
}

// Holding D strafes the runner as far as the joystick held at full deflection for as long: one
// input reaches the runner either way.
TEST_F(LevelKeysTest, HoldingDForTwoSecondsStrafesAsFarAsTheFullyDeflectedJoystick) {
    auto sideways = [this](bool keys) {
        Restart();
        LoadLevel1();
        Press({SDLK_RETURN, SDLK_RETURN});
        EXPECT_TRUE(game().gameStarted);
        e->RunSeconds(0.5f);
        float before = runner().transform().position().x;
        // A finger's place on the joystick's half of the screen, and past the stick's rim.
        engine::Vec2 thumb{400.f, 300.f}, rim = thumb + engine::Vec2(600.f, 0.f);
        if (keys)
            Frame({Key(SDL_KEYDOWN, SDLK_d)});
        else
            Frame({Mouse(SDL_MOUSEBUTTONDOWN, thumb), Mouse(SDL_MOUSEMOTION, rim)});
        double until = e->time() + 2.0;
        while (e->time() < until) Frame();
        Frame({keys ? Key(SDL_KEYUP, SDLK_d) : Mouse(SDL_MOUSEBUTTONUP, rim)});
        return runner().transform().position().x - before;
    };
    float byKey = sideways(true);
    float byStick = sideways(false);
    EXPECT_GT(byStick, 1.f) << "a full deflection moves the runner well to the right";
    EXPECT_NEAR(byKey, byStick, 0.02f * byStick);
}

}  // namespace
