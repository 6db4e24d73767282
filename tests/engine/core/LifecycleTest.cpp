/*
 * Pins down the order in which the engine calls a component's lifecycle hooks, and how activation,
 * enabling, parenting and destruction change it. Recorder writes each call to the fixture's log,
 * and the tests compare that log after changing an object or running a frame. Awake and OnEnable
 * come during the change itself, while Start, the updates and the actual destruction wait for
 * Tick. The log keeps growing until cleared, so a test clears it before each stretch it wants to
 * check alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"

using namespace engine;

namespace {

// Records every lifecycle call with the object's name.
class Recorder : public Component {
public:
    explicit Recorder(std::vector<std::string>& log) : log_(log) {}
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const char* what) { log_.push_back(gameObject().name + "." + what); }
    // Held by reference, so the log must live longer than the component: OnDisable and OnDestroy
    // still write to it.
    std::vector<std::string>& log_;
};

struct LifecycleTest : ::testing::Test {
    EngineOptions Options() {
        EngineOptions o;
        o.frameDt = 0.02;  // one fixed step per frame keeps the sequences readable
        return o;
    }
    std::vector<std::string> log;  // outlives the engine, whose teardown still logs
    Engine engine{Options()};
};

TEST_F(LifecycleTest, CreationActivationAndDestructionFollowTheOrder) {
    GameObject& a = engine.CreateObject("a");
    a.AddComponent<Recorder>(log);
    EXPECT_EQ(log, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));

    log.clear();
    engine.Tick();
    // Start is put off from AddComponent to the next frame, where it runs ahead of that frame's
    // FixedUpdate.
    EXPECT_EQ(log, (std::vector<std::string>{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));

    log.clear();
    a.SetActive(false);
    engine.Tick();
    a.SetActive(true);
    // The frame spent inactive adds nothing. Coming back brings OnEnable but no second Awake, and
    // the next frame's log shows no second Start either.
    EXPECT_EQ(log, (std::vector<std::string>{"a.OnDisable", "a.OnEnable"}));

    log.clear();
    engine.Destroy(a);
    EXPECT_TRUE(log.empty()) << "destroying waits for the end of the frame";
    engine.Tick();
    EXPECT_EQ(log, (std::vector<std::string>{"a.FixedUpdate", "a.Update", "a.LateUpdate", "a.OnDisable",
                                             "a.OnDestroy"}));
}

TEST_F(LifecycleTest, InactiveObjectAwakesOnFirstActivationAndChildrenFollowParent) {
    GameObject& parent = engine.CreateObject("p");
    GameObject& child = engine.CreateObject("c", &parent.transform());
    // The parent goes inactive before the Recorder is added, so even Awake is held back although
    // the child itself is active.
    parent.SetActive(false);
    child.AddComponent<Recorder>(log);
    engine.Tick();
    EXPECT_TRUE(log.empty()) << "no Awake, no Start while inactive in the hierarchy";

    parent.SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
    log.clear();
    // The child goes with its parent. It was awake but had not started, so it gets no updates in
    // its last frame, unlike the started object in the test above.
    engine.Destroy(parent);
    engine.Tick();
    EXPECT_EQ(log, (std::vector<std::string>{"c.OnDisable", "c.OnDestroy"}))
        << "a doomed object never starts";
}

TEST_F(LifecycleTest, ComponentCreatedDuringUpdateStartsNextFrame) {
    struct Spawner : Component {
        std::vector<std::string>* log;
        bool spawned = false;
        void Update() override {
            if (spawned) return;
            // Set before creating the object, so later frames do not make another one.
            spawned = true;
            engine().CreateObject("late").AddComponent<Recorder>(*log);
        }
    };
    // The log pointer is filled in only after AddComponent returns. That works because Update
    // first runs in the Tick below; an Awake here could not use it.
    engine.CreateObject("spawner").AddComponent<Spawner>().log = &log;
    engine.Tick();
    // Nor does the new object get the LateUpdate of this frame, although that pass comes after the
    // Update that made it.
    EXPECT_EQ(log, (std::vector<std::string>{"late.Awake", "late.OnEnable"}))
        << "no updates in the frame it was made";
    log.clear();
    engine.Tick();
    EXPECT_EQ(log.front(), "late.Start");
}

TEST_F(LifecycleTest, DisabledComponentGetsNoUpdatesAndStartWaitsForEnable) {
    GameObject& a = engine.CreateObject("a");
    auto& r = a.AddComponent<Recorder>(log);
    // Disabled before its first frame, so Start is still owed. The clear below drops the calls
    // made so far, and the OnEnable checked at the end comes from enabling it again.
    r.SetEnabled(false);
    log.clear();
    engine.Tick();
    EXPECT_TRUE(log.empty());
    r.SetEnabled(true);
    engine.Tick();
    EXPECT_EQ(log, (std::vector<std::string>{"a.OnEnable", "a.Start", "a.FixedUpdate", "a.Update",
                                             "a.LateUpdate"}));
}

TEST_F(LifecycleTest, HandlesTestFalseOnceDestroyed) {
    GameObject& a = engine.CreateObject("a");
    auto& r = a.AddComponent<Recorder>(log);
    Handle<GameObject> object(&a);
    Handle<Recorder> component(&r);
    // A handle converts to one of a base type, and the converted handle must notice the
    // destruction by itself.
    Handle<Component> base = component;
    EXPECT_TRUE(object && component && base);
    engine.Destroy(a);
    EXPECT_TRUE(object) << "still there until the end of the frame";
    engine.Tick();
    EXPECT_FALSE(object);
    EXPECT_FALSE(component);
    EXPECT_FALSE(base);
    // A handle to something destroyed gives null instead of a dangling pointer.
    EXPECT_EQ(component.get(), nullptr);
}

TEST_F(LifecycleTest, DestroyingOneComponentKeepsTheObject) {
    GameObject& a = engine.CreateObject("a");
    auto& r = a.AddComponent<Recorder>(log);
    engine.Destroy(r);
    engine.Tick();
    EXPECT_EQ(a.GetComponent<Recorder>(), nullptr);
    // The object outlives its only component and can still be found by name.
    EXPECT_EQ(engine.Find("a"), &a);
}

TEST_F(LifecycleTest, FindObjectOfTypeSkipsInactive) {
    GameObject& a = engine.CreateObject("a");
    auto& r = a.AddComponent<Recorder>(log);
    EXPECT_EQ(engine.FindObjectOfType<Recorder>(), &r);
    a.SetActive(false);
    EXPECT_EQ(engine.FindObjectOfType<Recorder>(), nullptr);
    // Passing true includes inactive objects in the search.
    EXPECT_EQ(engine.FindObjectOfType<Recorder>(true), &r);
}

TEST_F(LifecycleTest, ObjectDestroyedDuringAwakeNeverStarts) {
    struct SelfDestruct : Component {
        void Awake() override { engine().Destroy(gameObject()); }
    };
    GameObject& parent = engine.CreateObject("p");
    // Awake runs inside AddComponent, so the parent is already doomed when the child is created
    // under it. The child still gets its Awake and OnEnable, which the clear drops, and is then
    // destroyed with the parent at the end of the frame.
    parent.AddComponent<SelfDestruct>();
    engine.CreateObject("c", &parent.transform()).AddComponent<Recorder>(log);
    log.clear();
    engine.Tick();
    EXPECT_EQ(log, (std::vector<std::string>{"c.OnDisable", "c.OnDestroy"}))
        << "no Start, no updates for a doomed object";
}

}  // namespace
