// Every screen of the game laid out on phones and a tablet with a notch on the left: each
// interactive control a finger can reach (buttons, toggles, sliders, joystick areas) lies inside
// the safe area and clear of every other one. Checked from the UI's rectangles and the event
// system's hit order, the way a tap would find them.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "content/SceneCatalog.h"
#include "content/ServicePanels.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/present/Animator.h"
#include "engine/present/Button.h"
#include "engine/present/EventSystem.h"
#include "engine/present/Graphic.h"
#include "engine/present/RectTransform.h"
#include "engine/present/SafeArea.h"
#include "engine/present/Selectable.h"
#include "gameplay/Joystick.h"
#include "menus/MainMenu.h"
#include "monetization/AdsPackageFixture.h"
#include "monetization/PackageState.h"
#include "play/ProgressKeys.h"
#include "play/UIManager.h"
#include "promotion/MenuAdPage.h"

namespace {

using engine::GameObject;
using engine::Rect;

struct Aspect {
    const char* name;
    int width, height;
};
void PrintTo(const Aspect& a, std::ostream* os) {
    *os << a.name << " " << a.width << "x" << a.height;
}
constexpr Aspect kAspects[] = {
    {"16x9", 1920, 1080}, {"19_5x9", 2340, 1080}, {"20x9", 2400, 1080}, {"Tablet4x3", 2048, 1536}};
// A camera cut-out on the left of a landscape phone.
constexpr engine::SafeAreaInsets kNotch{100.f, 0.f, 0.f, 0.f};
constexpr float kSlack = 0.5f;  // pixels of rounding

bool IsWithin(const GameObject& o, const GameObject& ancestor) {
    for (const engine::Transform* t = &o.transform(); t; t = t->parent())
        if (&t->gameObject() == &ancestor) return true;
    return false;
}

struct Control {
    const GameObject* object;
    Rect rect;
    bool surface;  // a touch area under the buttons (joystick areas, tap anywhere): may lie below them
};

bool Overlap(const Rect& a, const Rect& b) {
    float w = std::min(a.max().x, b.max().x) - std::max(a.x, b.x);
    float h = std::min(a.max().y, b.max().y) - std::max(a.y, b.y);
    return w > kSlack && h > kSlack;
}

std::string Show(const Rect& r) {
    return fmt::format("[{:.0f},{:.0f} {:.0f}x{:.0f}]", r.x, r.y, r.width, r.height);
}

class PhoneScreensTest : public ::testing::TestWithParam<Aspect> {
protected:
    PhoneScreensTest() {
        ResetStatics();
        e.application().screenWidth = GetParam().width;
        e.application().screenHeight = GetParam().height;
        e.application().safeAreaInsets = kNotch;
        coinlume::AdSdkHost::Configure(e, adstest::FastProfile());
        content::RegisterPrefabs(e);
        content::RegisterScenes(e);
    }
    ~PhoneScreensTest() override { ResetStatics(); }
    static void ResetStatics() { coinlume::ResetPackageState(); }

    // The controls a finger can reach: on the screen, and at their middle the topmost hit of the
    // event system is the control itself or another control (never a window or backdrop above it).
    std::vector<Control> ReachableControls() {
        std::vector<const GameObject*> controls;
        std::vector<Control> found;
        auto consider = [&](const engine::Component& c, bool surface) {
            if (!c.isActiveAndEnabled()) return;
            const auto* rt = c.gameObject().GetComponent<engine::RectTransform>();
            if (!rt) return;
            Rect r = rt->GetWorldRect();
            if (r.width < 1.f || r.height < 1.f) return;
            controls.push_back(&c.gameObject());
            found.push_back({&c.gameObject(), r, surface});
        };
        // Locked ones too: they are on show, and a finger still lands on them.
        for (const engine::Selectable* s : e.FindObjectsOfType<engine::Selectable>())
            consider(*s, s->gameObject().name == "GameStartButton");
        for (const gameplay::Joystick* j : e.FindObjectsOfType<gameplay::Joystick>()) consider(*j, true);

        Rect screen{0.f, 0.f, static_cast<float>(e.application().screenWidth),
                    static_cast<float>(e.application().screenHeight)};
        engine::EventSystem* events = engine::EventSystem::current(e);
        std::vector<engine::Graphic*> hits;
        std::vector<Control> reachable;
        for (const Control& c : found) {
            if (!Overlap(c.rect, screen)) continue;  // slid away
            if (!events) continue;
            events->RaycastAll(c.rect.center(), hits);
            bool reached = false;
            for (const engine::Graphic* g : hits) {
                if (IsWithin(g->gameObject(), *c.object)) {
                    reached = true;
                    break;
                }
                bool ofOtherControl = false;
                for (const GameObject* other : controls) ofOtherControl |= IsWithin(g->gameObject(), *other);
                if (!ofOtherControl) break;  // a panel above covers it
            }
            if (reached) reachable.push_back(c);
        }
        return reachable;
    }

    // Lets the screen's opening clips end, then checks it; `expected` must be among the reachable
    // controls, so that a screen that failed to open is not passed as empty.
    void Check(const std::string& screen, const std::vector<std::string>& expected) {
        e.RunFrames(40);
        std::string where = fmt::format("{} {}: ", GetParam().name, screen);
        Rect safe = engine::SafeArea::ScreenSafeRect(e.application());
        std::vector<Control> controls = ReachableControls();
        for (const std::string& name : expected) {
            bool seen = false;
            for (const Control& c : controls) seen |= c.object->name == name;
            EXPECT_TRUE(seen) << where << name << " is not on the screen";
        }
        for (size_t i = 0; i < controls.size(); ++i) {
            const Control& a = controls[i];
            bool inside = a.rect.x >= safe.x - kSlack && a.rect.y >= safe.y - kSlack &&
                          a.rect.max().x <= safe.max().x + kSlack && a.rect.max().y <= safe.max().y + kSlack;
            EXPECT_TRUE(inside) << where << a.object->name << " " << Show(a.rect)
                                << " is outside the safe area " << Show(safe);
            for (size_t j = i + 1; j < controls.size(); ++j) {
                const Control& b = controls[j];
                if (a.surface || b.surface || IsWithin(*a.object, *b.object) ||
                    IsWithin(*b.object, *a.object))
                    continue;
                EXPECT_FALSE(Overlap(a.rect, b.rect))
                    << where << a.object->name << " " << Show(a.rect) << " overlaps " << b.object->name << " "
                    << Show(b.rect);
            }
        }
    }

    void Set(const engine::Handle<GameObject>& o, bool active) {
        ASSERT_TRUE(o);
        o->SetActive(active);
    }
    // Finds inactive objects too.
    GameObject* Named(const std::string& name) {
        for (engine::RectTransform* t : e.FindObjectsOfType<engine::RectTransform>(true))
            if (t->gameObject().name == name) return &t->gameObject();
        return nullptr;
    }
    void Set(const char* name, bool active) {
        GameObject* o = Named(name);
        ASSERT_NE(o, nullptr) << name;
        o->SetActive(active);
    }
    void Press(const char* name) {
        GameObject* o = e.Find(name);
        ASSERT_NE(o, nullptr) << name;
        o->GetComponent<engine::Button>()->Press();
    }
    // A screen shown for the check and closed after it.
    void Window(const char* screen, const engine::Handle<GameObject>& o,
                const std::vector<std::string>& expected) {
        Set(o, true);
        Check(screen, expected);
        Set(o, false);
    }

    engine::Engine e;
    engine::LogCapture log;
};

TEST_P(PhoneScreensTest, LevelScreens) {
    e.LoadSceneImmediate(play::scenes::LevelScene(1));
    e.RunFrames(5);
    play::UIManager& ui = *play::UIManager::Instance;
    Set(ui.StartBtn, true);  // shown after the first tap
    Check("start screen", {"GameStartButton", "StartBtn"});

    // In play (the runners held): the HUD with both of its situational buttons.
    Set("StartScreen", false);
    ui.gameRunning->SetTrigger("Start");
    Set(ui.ziplineBtn, true);
    Set("JumpButton", true);
    Check("HUD", {"PauseButton", "ZiplineButton", "JumpButton", "AutoJoystick"});

    Set(ui.pauseMenu, true);
    Check("pause", {"ResumeButton", "RestartButton", "MenuButton"});
    Window("leave confirmation", ui.popUpMessageWindow, {"YesButton", "NoButton"});
    Set(ui.pauseMenu, false);
    Window("failed panel", ui.LevelFailed, {"ReviveButton", "FailedRetryButton", "FailedMenuButton"});
    Set(ui.retryButton, false);
    Window("end window (win)", ui.endGameWindow, {"NextButton", "EndMenuButton"});
    Set(ui.nextButton, false);
    Set(ui.retryButton, true);
    Window("end window (loss)", ui.endGameWindow, {"RetryButton", "EndMenuButton"});
    Window("character zone", ui.CharacterSelectionPopUp, {"WatchCharacterButton", "SkipCharacterButton"});
    Window("scenery zone", ui.EnvSelectionPopUp, {"RooftopButton", "OpenWorldButton", "SkipEnvButton"});
    Window("world choice", ui.ShowPopUpEnvSelection, {"BricksButton", "IndustrialButton"});
    Window("challenge invitation", ui.levelSelectionPopUp, {"PlayChallengeButton"});
    Window("loading screen", ui.LoadingScreen, {});
}

TEST_P(PhoneScreensTest, MenuScreens) {
    e.LoadSceneImmediate(play::scenes::MainMenu);
    e.RunFrames(30);
    menus::MainMenu& menu = *menus::MainMenu::Instance;
    Check("home",
          {"PlayButton", "ShopButton", "PrivacyButton", "QuitButton", "SeeAll", "Game1", "InGameIcon"});

    Press("RooftopButton");
    Check("level grid", {"Level1", "Level10"});
    Set("LevelGrid", false);
    Press("OpenWorldButton");
    Check("open world", {"BricksButton", "IndustrialButton"});
    Set("OpenWorldPanel", false);

    Press("CharactersButton");
    Check("characters", {std::string(play::keys::Roster[0]),
                         std::string(play::keys::Roster[menus::MainMenu::kModelCount - 1])});
    Window("unlock confirmation", menu.acknowledgement, {"YesButton", "NoButton"});
    menu.GoBackToMainMenu();
    e.RunFrames(40);

    Press("ShopButton");
    Check("shop", {"Amazon Runner", "Volleyball Runner"});
    Set("ShopWindow", false);
    Set("MainMenuWindow", true);

    Window("not enough gold", menu.popUpMessage, {});
    Window("promotion panel", engine::Handle<GameObject>(&promotion::MenuAdPage::instance->gameObject()),
           {"MenuAdImg", "Close"});
    GameObject* offline = e.Instantiate(content::kInternetPanelPath);
    ASSERT_NE(offline, nullptr);
    Check("no-internet popup", {"RetryButton"});
    offline->SetActive(false);

    Press("RooftopButton");
    Press("Level1");
    Check("loading screen", {});
}

TEST_P(PhoneScreensTest, SplashScreens) {
    e.LoadSceneImmediate(0);
    e.RunFrames(5);
    Check("privacy policy", {"AcceptButton", "PolicyButton"});
    Press("AcceptButton");
    Check("loading bar", {});
}

INSTANTIATE_TEST_SUITE_P(Aspects, PhoneScreensTest, ::testing::ValuesIn(kAspects),
                         [](const ::testing::TestParamInfo<Aspect>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
