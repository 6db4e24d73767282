// The frame's passes call a hook only on components whose type overrides it; these cases are the
// ways a type can override one (directly, through a base, privately, or by an overload set) and
// the order the passes keep across types.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/present/UiEvent.h"

using namespace engine;

namespace {

// Set by the FramePassesTest constructor and cleared by its destructor. Note dereferences it
// unchecked, so a component that calls Note may run its hooks only inside that fixture.
std::vector<std::string>* g_log = nullptr;  // the test's log, for the components below

// Entries read as object name, dot, hook: an UpdateOnly on object "a" writes "a.Update". The tests
// tell components apart by object name alone, so names must differ within a test.
void Note(const Component& c, const char* hook) {
    g_log->push_back(c.gameObject().name + "." + hook);
}

struct UpdateOnly : Component {
    void Update() override { Note(*this, "Update"); }
};
struct LateBase : Component {
    void LateUpdate() override { Note(*this, "LateUpdate"); }
};
// Its hook has to be found through the base: a check that looked only at what this type declares
// would miss LateUpdate.
struct LateByBase : LateBase {};  // overrides nothing itself
// The override is private because a class defaults to private access, so code outside cannot
// simply name &PrivateFixed::FixedUpdate. The virtual call through Component still reaches it.
class PrivateFixed : public Component {
    void FixedUpdate() override { Note(*this, "FixedUpdate"); }
};
// With two overloads, &OverloadedGui::OnGUI is ambiguous unless a target type picks one. Only the
// version without parameters overrides the hook.
struct OverloadedGui : Component {
    void OnGUI() override { Note(*this, "OnGUI"); }
    void OnGUI(int) {}
};
struct Silent : Component {};

// Checked when the test is compiled. Comparing for equality, rather than testing one bit, also
// proves that no other hook is reported for the type.
static_assert(HooksOf<UpdateOnly>() == kHookUpdate);
static_assert(HooksOf<LateByBase>() == kHookLateUpdate);
static_assert(HooksOf<PrivateFixed>() == kHookFixedUpdate);
static_assert(HooksOf<OverloadedGui>() == kHookOnGUI);
static_assert(HooksOf<Silent>() == 0);

struct FramePassesTest : ::testing::Test {
    FramePassesTest() { g_log = &log; }
    // The body of a destructor runs before the members go, so g_log is already null while the
    // engine is torn down. A component added here must not call Note from OnDisable or OnDestroy.
    ~FramePassesTest() override { g_log = nullptr; }
    static EngineOptions Options() {
        EngineOptions o;
        o.frameDt = 0.02;  // one fixed step per frame
        return o;
    }
    std::vector<std::string> log;
    Engine engine{Options()};
};

// Hooks run pass by pass, and within a pass by creation order, not grouped by type. So "c", made
// third, logs first because FixedUpdate is the first pass, and "f" follows "a" in Update although
// other types were made between them. "e" overrides nothing and leaves no entry.
TEST_F(FramePassesTest, EachHookReachesItsOverridersInCreationOrder) {
    engine.CreateObject("a").AddComponent<UpdateOnly>();
    engine.CreateObject("b").AddComponent<LateByBase>();
    engine.CreateObject("c").AddComponent<PrivateFixed>();
    engine.CreateObject("d").AddComponent<OverloadedGui>();
    engine.CreateObject("e").AddComponent<Silent>();
    engine.CreateObject("f").AddComponent<UpdateOnly>();
    engine.Tick();
    EXPECT_EQ(log,
              (std::vector<std::string>{"c.FixedUpdate", "a.Update", "f.Update", "b.LateUpdate", "d.OnGUI"}));
}

TEST_F(FramePassesTest, DisabledInactiveAndDestroyedComponentsAreSkipped) {
    auto& a = engine.CreateObject("a").AddComponent<UpdateOnly>();
    GameObject& b = engine.CreateObject("b");
    b.AddComponent<UpdateOnly>();
    engine.CreateObject("c").AddComponent<UpdateOnly>();
    engine.Tick();
    log.clear();
    a.SetEnabled(false);
    b.SetActive(false);
    engine.Tick();
    EXPECT_EQ(log, (std::vector<std::string>{"c.Update"}));
    log.clear();
    // Both come back before the destroy, so "a" is enabled and active when doomed. That shows a
    // doomed component still gets its updates in the frame at whose end it goes.
    a.SetEnabled(true);
    b.SetActive(true);
    engine.Destroy(a.gameObject());
    engine.Tick();  // a goes at the end of this frame
    engine.Tick();
    // The first three entries are from the frame in which "a" is still there, the last two from
    // the frame after. "a" and "b" are back ahead of "c": being switched off and on does not cost
    // them their place in the order.
    EXPECT_EQ(log, (std::vector<std::string>{"a.Update", "b.Update", "c.Update", "b.Update", "c.Update"}));
}

struct Starter : Component {
    void Start() override { Note(*this, "Start"); }
};

// Components waiting for Start are looked at again only after something that can make them due:
// each way of becoming enabled and active in the hierarchy must still start them.
TEST_F(FramePassesTest, AWaitingComponentStartsOnceItBecomesActiveAndEnabledByAnyPath) {
    GameObject& hidden = engine.CreateObject("hidden");
    hidden.SetActive(false);
    // This object is itself active and is held back only by its parent. Detaching it below makes
    // it due without any SetActive or SetEnabled call.
    GameObject& reparented = engine.CreateObject("reparented", &hidden.transform());
    reparented.AddComponent<Starter>();
    GameObject& inactive = engine.CreateObject("inactive");
    inactive.AddComponent<Starter>();
    inactive.SetActive(false);
    auto& disabled = engine.CreateObject("disabled").AddComponent<Starter>();
    disabled.SetEnabled(false);
    // Two idle frames, so the components have already been passed over when something makes them
    // due. The log is not cleared after this, so each later check also proves that the earlier
    // ones did not start a second time.
    engine.Tick();
    engine.Tick();
    EXPECT_TRUE(log.empty());

    reparented.transform().SetParent(nullptr);
    engine.Tick();
    EXPECT_EQ(log, (std::vector<std::string>{"reparented.Start"}));
    inactive.SetActive(true);
    engine.Tick();
    EXPECT_EQ(log, (std::vector<std::string>{"reparented.Start", "inactive.Start"}));
    disabled.SetEnabled(true);
    engine.Tick();
    EXPECT_EQ(log, (std::vector<std::string>{"reparented.Start", "inactive.Start", "disabled.Start"}));
}

struct Base : EngineSystem {};
struct First : Base {};
struct Second : Base {};

// A lookup by base type matches derived systems and returns the first in the list. Failed lookups
// come before each AddSystem on purpose: if a null answer were kept, the system added next would
// not be found.
TEST(SystemLookupTest, FindsTheFirstOfATypeAndSeesSystemsAddedAfterALookup) {
    Engine engine;
    EXPECT_EQ(engine.GetSystem<Base>(), nullptr);
    engine.AddSystem(std::make_unique<Second>());
    auto* second = engine.GetSystem<Second>();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(engine.GetSystem<Base>(), second);
    EXPECT_EQ(engine.GetSystem<First>(), nullptr);
    engine.AddSystem(std::make_unique<First>());
    EXPECT_NE(engine.GetSystem<First>(), nullptr);
    EXPECT_EQ(engine.GetSystem<Base>(), second);  // still the first in the list
    EXPECT_EQ(engine.GetSystem<Second>(), second);
}

TEST(UiEventTest, AnInvokeCallsTheListenersThereWereWhenItBegan) {
    UiEvent<> event;
    std::vector<std::string> calls;
    int second = 0;
    // This listener changes the list while the event is running. "second" still runs in that call
    // although removed, and "added" has to wait for a later one. The id is captured by reference
    // because it is assigned only after this lambda is registered.
    event.AddListener([&] {
        calls.push_back("first");
        event.RemoveListener(second);
        event.AddListener([&] { calls.push_back("added"); });
    });
    second = event.AddListener([&] { calls.push_back("second"); });
    event.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    calls.clear();
    event.RemoveAllListeners();
    event.AddListener([&] { calls.push_back("added"); });
    event.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"added"}));
}

// The count goes to 1 with the first call, to 3 after one call on each of the two events, and to 4
// after the stale id is removed without effect. It stays at 4 once the valid id is removed.
TEST(UiEventTest, ASharedListenerAddedAgainRunsOnceForEachTimeItIsListed) {
    int calls = 0;
    auto shared = UiEvent<>::Share([&] { ++calls; });
    UiEvent<> event, other;
    int first = event.AddListener(shared);
    event.Invoke();
    EXPECT_EQ(calls, 1);
    event.RemoveAllListeners();
    int again = event.AddListener(shared);
    // Ids must not start over after RemoveAllListeners. Otherwise an owner still holding an old id
    // could remove somebody else's listener.
    EXPECT_NE(again, first);
    other.AddListener(shared);
    event.Invoke();
    other.Invoke();
    EXPECT_EQ(calls, 3);
    event.RemoveListener(first);  // an id from before the removal names nothing now
    event.Invoke();
    EXPECT_EQ(calls, 4);
    event.RemoveListener(again);
    event.Invoke();
    EXPECT_EQ(calls, 4);
}

// The nested call runs all its listeners before the outer one goes on. Invoke(0) logs 0, 1 and 2
// on the way down, then the second listener logs 12, 11 and 10 on the way back. The depth check
// ends the recursion at 2.
TEST(UiEventTest, AListenerMayInvokeTheEventAgain) {
    UiEvent<int> event;
    std::vector<int> calls;
    event.AddListener([&](int depth) {
        calls.push_back(depth);
        if (depth < 2) event.Invoke(depth + 1);
    });
    event.AddListener([&](int depth) { calls.push_back(10 + depth); });
    event.Invoke(0);
    EXPECT_EQ(calls, (std::vector<int>{0, 1, 2, 12, 11, 10}));
    calls.clear();
    // Starting at the deepest level gives one plain pass, which shows that the nested calls left
    // the listener list intact.
    event.Invoke(2);
    EXPECT_EQ(calls, (std::vector<int>{2, 12}));
}

}  // namespace
