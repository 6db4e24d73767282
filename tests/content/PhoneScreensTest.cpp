// Every screen of the game laid out on phones and a tablet with a notch on the left: each
// interactive control a finger can reach (buttons, toggles, sliders, joystick areas) lies inside
// the safe area and clear of every other one, and the captions of a screen run into neither each
// other nor a control they are not on. Checked from the UI's rectangles and the event system's hit
// order, the way a tap would find them.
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
#include "engine/present/Text.h"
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

// Where a caption's letters lie: about 0.55 of the font size per letter across (at most the box)
// and one font size high, placed in its box as it is aligned.
Rect Ink(const engine::Text& t) {
    const auto* rt = t.gameObject().GetComponent<engine::RectTransform>();
    Rect box = rt->GetWorldRect();
    float size = static_cast<float>(t.fontSize) * rt->ScreenScale().y;
    float width = std::min(box.width, 0.55f * size * static_cast<float>(t.text.size()));
    float height = std::min(box.height, size);
    float x = box.x + (box.width - width) * 0.5f;
    if (t.alignment == engine::TextAnchor::MiddleLeft) x = box.x;
    if (t.alignment == engine::TextAnchor::MiddleRight) x = box.max().x - width;
    return {x, box.y + (box.height - height) * 0.5f, width, height};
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

    // The captions shown under `root`: clear of each other and of every control they are not on.
    void CheckTexts(const std::string& screen, const GameObject& root) {
        std::string where = fmt::format("{} {}: ", GetParam().name, screen);
        std::vector<const engine::Text*> texts;
        for (const engine::Text* t : e.FindObjectsOfType<engine::Text>())
            if (!t->text.empty() && t->color.a > 0.05f && IsWithin(t->gameObject(), root)) texts.push_back(t);
        EXPECT_FALSE(texts.empty()) << where << "no caption";
        std::vector<const engine::Selectable*> controls;
        for (const engine::Selectable* c : e.FindObjectsOfType<engine::Selectable>())
            if (IsWithin(c->gameObject(), root) && c->gameObject().name != "GameStartButton")
                controls.push_back(c);
        for (size_t i = 0; i < texts.size(); ++i) {
            Rect a = Ink(*texts[i]);
            for (size_t j = i + 1; j < texts.size(); ++j)
                EXPECT_FALSE(Overlap(a, Ink(*texts[j])))
                    << where << "\"" << texts[i]->text << "\" " << Show(a) << " runs into \""
                    << texts[j]->text << "\" " << Show(Ink(*texts[j]));
            for (const engine::Selectable* c : controls) {
                if (IsWithin(texts[i]->gameObject(), c->gameObject())) continue;
                Rect r = c->gameObject().GetComponent<engine::RectTransform>()->GetWorldRect();
                EXPECT_FALSE(Overlap(a, r)) << where << "\"" << texts[i]->text << "\" " << Show(a)
                                            << " lies on " << c->gameObject().name << " " << Show(r);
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
        CheckTexts(screen, *o);
        Set(o, false);
    }

    engine::Engine e;
    engine::LogCapture log;
};

TEST_P(PhoneScreensTest, LevelScreens) {
    e.LoadSceneImmediate(play::scenes::LevelScene(1));
    e.RunFrames(5);
    play::UIManager& ui = *play::UIManager::Instance;
    CheckTexts("start screen", *Named("StartScreen"));
    Press("GameStartButton");  // the first tap shows the steering hint and START
    Check("start screen", {"GameStartButton", "StartBtn"});
    CheckTexts("start screen, tapped", *Named("StartScreen"));

    // In play (the runners held): the HUD with both of its situational buttons.
    Set("StartScreen", false);
    ui.gameRunning->SetTrigger("Start");
    Set(ui.ziplineBtn, true);
    Set("JumpButton", true);
    Check("HUD", {"PauseButton", "ZiplineButton", "JumpButton", "AutoJoystick"});

    Set(ui.pauseMenu, true);
    Check("pause", {"ResumeButton", "RestartButton", "MenuButton"});
    CheckTexts("pause", *ui.pauseMenu);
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
    engine::Vec2 locked = e.Find("Level10")->GetComponent<engine::RectTransform>()->GetWorldRect().center();
    e.input().QueuePointer({1, engine::PointerPhase::Down, locked});
    e.input().QueuePointer({1, engine::PointerPhase::Up, locked});
    e.RunFrames(40);  // the shake is over, the line still shows
    CheckTexts("level grid, a locked tile tapped", *Named("LevelGrid"));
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
    Press("SeeAll");
    Check("all games", {"CloseList"});
    CheckTexts("all games", *Named("MoreGamesList"));
    Press("CloseList");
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
    CheckTexts("privacy policy", *e.Find("PolicyPanel (Landscape)"));
    Press("AcceptButton");
    Check("loading bar", {});
}

INSTANTIATE_TEST_SUITE_P(Aspects, PhoneScreensTest, ::testing::ValuesIn(kAspects),
                         [](const ::testing::TestParamInfo<Aspect>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
