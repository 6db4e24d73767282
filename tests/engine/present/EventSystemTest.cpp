#include "engine/present/EventSystem.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/present/Button.h"
#include "engine/present/CanvasGroup.h"
#include "engine/present/Gui.h"
#include "engine/present/Text.h"
#include "engine/present/UiFixture.h"

using namespace engine;

namespace {

// Writes "name:kind:pointer@x,y" for every handler call.
class PointerRecorder : public Component,
                        public IPointerDownHandler,
                        public IDragHandler,
                        public IPointerUpHandler {
public:
    explicit PointerRecorder(std::vector<std::string>& log) : log_(log) {}
    void OnPointerDown(const PointerEventData& d) override { Note("down", d); }
    void OnDrag(const PointerEventData& d) override { Note("drag", d); }
    void OnPointerUp(const PointerEventData& d) override { Note("up", d); }

private:
    void Note(const char* kind, const PointerEventData& d) {
        log_.push_back(
            fmt::format("{}:{}:{}@{},{}", gameObject().name, kind, d.pointerId, d.position.x, d.position.y));
    }
    std::vector<std::string>& log_;
};

struct EventSystemTest : ::testing::Test, engine::testing::UiFixture {
    std::vector<std::string> log;
};

TEST_F(EventSystemTest, EachFingerKeepsItsOwnTargetThroughDragAndUp) {
    // Two halves of the screen; each finger goes down on one and then crosses onto the other.
    GameObject& left = MakePanel("left", canvas, {0, 0}, {900, 1080});
    GameObject& right = MakePanel("right", canvas, {1000, 0}, {920, 1080});
    left.AddComponent<PointerRecorder>(log);
    right.AddComponent<PointerRecorder>(log);
    engine.Tick();

    Pointer(0, PointerPhase::Down, {100, 100});
    Pointer(1, PointerPhase::Down, {1500, 500});
    engine.Tick();
    Pointer(0, PointerPhase::Move, {1200, 100});  // finger 0 now over the right half
    Pointer(1, PointerPhase::Move, {400, 500});   // finger 1 over the left half
    engine.Tick();
    EXPECT_EQ(EventSystem::current(engine)->PressedObject(0), &left);
    EXPECT_EQ(EventSystem::current(engine)->PressedObject(1), &right);
    Pointer(1, PointerPhase::Up, {400, 500});
    engine.Tick();
    Pointer(0, PointerPhase::Up, {1200, 100});
    engine.Tick();

    std::vector<std::string> expected = {
        "left:down:0@100,100",  "right:down:1@1500,500", "left:drag:0@1200,100",
        "right:drag:1@400,500", "right:up:1@400,500",    "left:up:0@1200,100",
    };
    EXPECT_EQ(log, expected);
    EXPECT_EQ(EventSystem::current(engine)->PressedObject(0), nullptr);
}

TEST_F(EventSystemTest, DragGoesToTheTargetsHandlersAsTheyAreAtEachMove) {
    // The drag target's components change while the finger stays down: a handler is destroyed
    // and a component that handles nothing takes its place in the list, a new handler joins, and
    // one is disabled for a move. Each move reaches exactly the usable handlers of that moment.
    std::vector<std::string> first, second, third;
    GameObject& panel = MakePanel("panel", canvas, {0, 0}, {900, 1080});
    auto& gone = panel.AddComponent<PointerRecorder>(first);
    engine.Tick();
    Pointer(0, PointerPhase::Down, {100, 100});
    Pointer(0, PointerPhase::Move, {110, 100});
    engine.Tick();
    engine.Destroy(gone);
    engine.Tick();  // swept at the end of this frame
    panel.AddComponent<CanvasGroup>();
    panel.AddComponent<PointerRecorder>(second);
    auto& paused = panel.AddComponent<PointerRecorder>(third);
    engine.Tick();
    Pointer(0, PointerPhase::Move, {120, 100});
    engine.Tick();
    paused.SetEnabled(false);
    Pointer(0, PointerPhase::Move, {130, 100});
    engine.Tick();
    paused.SetEnabled(true);
    Pointer(0, PointerPhase::Move, {140, 100});
    engine.Tick();

    EXPECT_EQ(first, (std::vector<std::string>{"panel:down:0@100,100", "panel:drag:0@110,100"}));
    EXPECT_EQ(second, (std::vector<std::string>{"panel:drag:0@120,100", "panel:drag:0@130,100",
                                                "panel:drag:0@140,100"}));
    EXPECT_EQ(third, (std::vector<std::string>{"panel:drag:0@120,100", "panel:drag:0@140,100"}));
}

TEST_F(EventSystemTest, ButtonClicksOnceOnlyWhenDownAndUpLandOnItAndItIsInteractable) {
    GameObject& group = MakePanel("group", canvas, {0, 0}, {1920, 1080});
    group.GetComponent<Image>()->raycastTarget = false;
    auto& canvasGroup = group.AddComponent<CanvasGroup>();
    GameObject& buttonObject = MakePanel("button", group, {100, 100}, {200, 80});
    auto& button = buttonObject.AddComponent<Button>();
    // A label covering the button: the hit lands on the label and the click finds the button above it.
    GameObject& label = MakePanel("label", buttonObject, {0, 0}, {200, 80});
    label.AddComponent<Text>().text = "Play";
    int clicks = 0;
    button.onClick.AddListener([&] { ++clicks; });
    engine.Tick();

    struct Case {
        const char* what;
        Vec2 down, up;
        bool interactable, groupInteractable;
        int expected;
    };
    const Case cases[] = {
        {"tap on the label", {150, 120}, {150, 120}, true, true, 1},
        {"up slid off the button", {150, 120}, {600, 600}, true, true, 0},
        {"down off the button", {600, 600}, {150, 120}, true, true, 0},
        {"button not interactable", {150, 120}, {150, 120}, false, true, 0},
        {"canvas group not interactable", {150, 120}, {150, 120}, true, false, 0},
    };
    for (const Case& c : cases) {
        clicks = 0;
        button.interactable = c.interactable;
        canvasGroup.interactable = c.groupInteractable;
        Pointer(0, PointerPhase::Down, c.down);
        engine.Tick();
        Pointer(0, PointerPhase::Up, c.up);  // a later frame: press and release span frames
        engine.Tick();
        engine.Tick();
        EXPECT_EQ(clicks, c.expected) << c.what;
    }

    button.interactable = true;
    canvasGroup.interactable = true;
    button.onClick.RemoveAllListeners();
    clicks = 0;
    Tap({150, 120});
    EXPECT_EQ(clicks, 0);
}

TEST_F(EventSystemTest, HigherSortingOrderTakesThePointerUnlessItLetsRaycastsThrough) {
    GameObject& top = MakeCanvas("Top", 5);  // made after `canvas` but sorted above it
    GameObject& below = MakePanel("below", canvas, {0, 0}, {500, 500});
    GameObject& above = MakePanel("above", top, {0, 0}, {500, 500});
    below.AddComponent<PointerRecorder>(log);
    above.AddComponent<PointerRecorder>(log);
    canvas.GetComponent<Canvas>()->sortingOrder = 1;
    engine.Tick();

    Tap({10, 10});
    above.AddComponent<CanvasGroup>().blocksRaycasts = false;
    Tap({20, 20});
    top.GetComponent<Canvas>()->SetEnabled(false);
    canvas.transform().GetChild(0)->gameObject().SetActive(false);
    Tap({30, 30});  // nothing left under the pointer

    std::vector<std::string> expected = {"above:down:0@10,10", "above:up:0@10,10", "below:down:0@20,20",
                                         "below:up:0@20,20"};
    EXPECT_EQ(log, expected);
}

TEST_F(EventSystemTest, OnlyTheFirstEnabledEventSystemRoutes) {
    MakePanel("panel", canvas, {0, 0}, {500, 500}).AddComponent<PointerRecorder>(log);
    GameObject& second = MakeEventSystem();
    engine.Tick();
    EXPECT_EQ(EventSystem::current(engine), eventSystem.GetComponent<EventSystem>());

    Tap({10, 10});
    EXPECT_EQ(log.size(), 2u);  // one down and one up, not two of each

    eventSystem.SetActive(false);
    EXPECT_EQ(EventSystem::current(engine), second.GetComponent<EventSystem>());
    second.SetActive(false);
    Tap({10, 10});
    EXPECT_EQ(log.size(), 2u);
}

// Draws one immediate-mode button in the bottom-right corner, invisibly.
class CornerSwitch : public Component {
public:
    int presses = 0;
    void OnGUI() override {
        auto& app = engine().application();
        float w = static_cast<float>(app.screenWidth), h = static_cast<float>(app.screenHeight);
        GUI::SetColor(Color::White().WithAlpha(0.f));
        if (GUI::Button({(1 - 0.2f) * w, (1 - 0.25f) * h, 0.2f * w, 0.25f * h}, "Use Logs")) ++presses;
    }
};

TEST_F(EventSystemTest, ImmediateModeButtonTakesPressesInsideItsTopDownRectangle) {
    auto& corner = engine.CreateObject("debugger").AddComponent<CornerSwitch>();
    engine.Tick();

    // Pointer input is bottom-left based: the bottom-right corner is at small y.
    Pointer(0, PointerPhase::Down, {1800, 100});
    engine.Tick();
    EXPECT_EQ(corner.presses, 0);
    Pointer(0, PointerPhase::Up, {1810, 110});
    engine.Tick();
    EXPECT_EQ(corner.presses, 1);
    Tap({1800, 1000});  // the top-right corner is outside
    Tap({1800, 50});
    EXPECT_EQ(corner.presses, 2);

    const auto& commands = GuiState::Of(engine).commands();
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].text, "Use Logs");
    EXPECT_EQ(commands[0].color.a, 0.f);
    EXPECT_EQ(commands[0].rect, (Rect{1536, 810, 384, 270}));
}

}  // namespace
