// The keyboard layer over a scene's screens: which screen takes the keys, where the focus starts and
// goes, what Enter, Space and Escape do, and a pop-up's own keyboard over the scene's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/present/Button.h"
#include "engine/present/UiFixture.h"
#include "menus/MenuKeyboard.h"

namespace {

using engine::Key;
using menus::MenuKeyboard;

struct Stage : engine::testing::UiFixture {
    std::vector<std::string> pressed;

    // A screen of buttons, each with its focus mark; the screen starts open.
    MenuKeyboard::Page Screen(const std::string& name, std::vector<std::string> buttons, int firstFocus = 0) {
        engine::GameObject& screen = MakePanel(name, canvas, {0.f, 0.f}, {100.f, 100.f});
        MenuKeyboard::Page page;
        page.name = name;
        engine::Handle<engine::GameObject> shown(&screen);
        page.isOpen = [shown] { return shown && shown->activeInHierarchy(); };
        page.firstFocus = firstFocus;
        for (const std::string& b : buttons) {
            engine::GameObject& o = MakePanel(b, screen, {0.f, 0.f}, {10.f, 10.f});
            auto& button = o.AddComponent<engine::Button>();
            button.onClick.AddListener([this, b] { pressed.push_back(b); });
            engine::GameObject& mark = MakePanel("Focus", o, {0.f, 0.f}, {10.f, 2.f});
            mark.SetActive(false);
            page.buttons.emplace_back(&button);
        }
        return page;
    }
    engine::GameObject& Object(const std::string& name) {
        for (auto* o : engine.FindObjectsOfType<engine::Button>(true))
            if (o->gameObject().name == name) return o->gameObject();
        return *engine.Find(name);
    }
    bool Marked(const std::string& button) {
        for (engine::Transform* child : Object(button).transform().children())
            if (child->gameObject().name == "Focus") return child->gameObject().activeSelf();
        return false;
    }
    void Press(Key k) {
        engine.input().QueueKeyDown(k);
        engine.Tick();
    }
};

TEST(MenuKeyboardTest, TheTopOpenScreenTakesTheKeysAndShowsItsFocus) {
    Stage s;
    auto& keys = s.canvas.AddComponent<MenuKeyboard>();
    int backs = 0;
    keys.pages.push_back(s.Screen("Dialog", {"Yes", "No"}, /*firstFocus=*/1));
    keys.pages.back().back = [&backs] { ++backs; };
    keys.pages.push_back(s.Screen("Menu", {"Play", "Locked", "Quit"}));
    engine::GameObject& dialog = *s.engine.Find("Dialog");
    dialog.SetActive(false);
    s.Object("Locked").GetComponent<engine::Button>()->interactable = false;
    s.engine.Tick();
    EXPECT_TRUE(s.Marked("Play"));

    s.Press(Key::Down);  // past the button that cannot be pressed
    EXPECT_TRUE(s.Marked("Quit"));
    EXPECT_FALSE(s.Marked("Play"));
    s.Press(Key::Down);  // the end: stays
    EXPECT_TRUE(s.Marked("Quit"));
    s.Press(Key::Back);
    EXPECT_EQ(backs, 0) << "the menu has no back";

    // The dialog on top: its first focus, its keys; the covered menu keeps its focus.
    dialog.SetActive(true);
    s.engine.Tick();
    EXPECT_TRUE(s.Marked("No"));
    EXPECT_FALSE(s.Marked("Quit"));
    s.Press(Key::Left);
    s.Press(Key::Jump);  // Space presses as Enter does
    EXPECT_EQ(s.pressed, std::vector<std::string>{"Yes"});
    s.Press(Key::Back);
    EXPECT_EQ(backs, 1);
    dialog.SetActive(false);
    s.engine.Tick();
    EXPECT_TRUE(s.Marked("Quit"));
    s.Press(Key::Submit);
    EXPECT_EQ(s.pressed, (std::vector<std::string>{"Yes", "Quit"}));

    // Opened again, the dialog starts on its first focus.
    dialog.SetActive(true);
    s.engine.Tick();
    EXPECT_TRUE(s.Marked("No"));
    EXPECT_FALSE(s.Marked("Yes"));
}

TEST(MenuKeyboardTest, APopUpsKeyboardOfAHigherLayerTakesTheKeysWhileItShows) {
    Stage s;
    auto& scene = s.canvas.AddComponent<MenuKeyboard>();
    scene.pages.push_back(s.Screen("Menu", {"Play"}));
    engine::GameObject& popup = s.MakeCanvas("Popup", 10);
    auto& own = popup.AddComponent<MenuKeyboard>();
    own.layer = 10;
    own.pages.push_back(s.Screen("Retry", {"RetryButton"}));
    s.engine.Tick();
    s.Press(Key::Submit);
    EXPECT_EQ(s.pressed, std::vector<std::string>{"RetryButton"});
    s.engine.Find("Retry")->SetActive(false);  // the popup's screen closed
    s.engine.Tick();
    s.Press(Key::Submit);
    EXPECT_EQ(s.pressed, (std::vector<std::string>{"RetryButton", "Play"}));
}

}  // namespace

namespace {

// A grid of tiles with a shorter row of buttons under it: Down from a tile with nothing right under
// it still reaches that row instead of getting stuck in the grid.
TEST(MenuKeyboardTest, DownFromAGridsLastRowReachesTheButtonsUnderIt) {
    Stage s;
    auto& keys = s.canvas.AddComponent<MenuKeyboard>();
    keys.pages.push_back(s.Screen("Shop", {"T0", "T1", "T2", "T3", "T4", "T5", "Buy", "Select"}));
    keys.pages.back().columns = 3;  // T0-T2, T3-T5, then Buy and Select
    s.engine.Tick();
    s.Press(Key::Right);
    s.Press(Key::Right);
    s.Press(Key::Down);
    EXPECT_TRUE(s.Marked("T5"));
    s.Press(Key::Down);
    EXPECT_TRUE(s.Marked("Buy")) << "from the last row of tiles to the buttons";
    s.Press(Key::Right);
    EXPECT_TRUE(s.Marked("Select"));
    s.Press(Key::Down);
    EXPECT_TRUE(s.Marked("Select")) << "nothing under the last row";
}

}  // namespace
