// A prefab staged at the start and adopted later ends up as Instantiate would have made it at the
// moment of adoption; while staged, nothing sees it and nothing of it runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Handle.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

// Writes the object's name and the hook's, such as "Body.Start", to a list owned elsewhere, so the
// entries can be read after the component is gone. That list must outlive the component.
class Recorder : public Component {
public:
    explicit Recorder(std::vector<std::string>& log) : log_(log) {}
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const char* what) { log_.push_back(gameObject().name + "." + what); }
    std::vector<std::string>& log_;
};

// A model: a root with a body, a hand under the body and a trail the prefab switches off.
Prefab ModelPrefab(std::vector<std::string>& log) {
    // The capture refers to the caller's list, not to the parameter itself, so the prefab may be
    // kept and called later as long as that list lives.
    return [&log](Engine& e, Transform* parent) -> GameObject& {
        GameObject& root = e.CreateObject("Model", parent);
        root.transform().SetLocalPosition({0.f, -1.f, 0.f});
        root.AddComponent<Recorder>(log);
        GameObject& body = e.CreateObject("Body", &root.transform());
        body.AddComponent<Recorder>(log);
        e.CreateObject("Hand", &body.transform()).AddComponent<Recorder>(log);
        GameObject& trail = e.CreateObject("Trail", &root.transform());
        trail.AddComponent<Recorder>(log);
        trail.SetActive(false);
        return root;
    };
}

// The argument true takes in inactive objects, which is why Trail shows up in the expected list.
// The order the engine returns is kept, since it is part of what is compared.
std::vector<std::string> ComponentOwners(const Engine& e) {
    std::vector<std::string> names;
    for (Component* c : e.FindObjectsOfType<Component>(true)) names.push_back(c->gameObject().name);
    return names;
}

int Count(const std::vector<std::string>& log, const std::string& entry) {
    return static_cast<int>(std::count(log.begin(), log.end(), entry));
}

// The log is declared before the engine and so destroyed after it: a hook called while the engine
// goes down still has a list to write to.
struct World {
    std::vector<std::string> log;
    Engine e;
    GameObject& runner = e.CreateObject("Runner");
    World() { runner.AddComponent<Recorder>(log); }
};

TEST(StagedPrefabTest, AnAdoptedPrefabStandsWhereInstantiatingItThenWouldHavePutIt) {
    struct Outcome {
        std::vector<std::string> owners;
        size_t objects;
        Vec3 localPosition;
        bool trailActive;
        bool firstHandIsTheLoneOne;
        std::vector<std::string> log;
    };
    // Plays the same scenario either way and copies the findings out, since the World ends with
    // the call.
    auto run = [](bool staged) {
        World w;
        w.e.Tick();
        StagedPrefab spare;
        if (staged) spare = w.e.Stage(ModelPrefab(w.log), &w.runner.transform());
        // Made between the stage and the switch, and named like the model's hand: it comes
        // before the model either way, so a lookup by name finds it first.
        w.e.CreateObject("Hand").AddComponent<Recorder>(w.log);
        w.e.RunFrames(3);
        // The lone Hand has had its Awake, OnEnable and Start by now. Without the clear,
        // "Hand.Awake" would be counted twice below.
        w.log.clear();
        GameObject* model = staged ? w.e.Adopt(spare, &w.runner.transform())
                                   : &w.e.Instantiate(ModelPrefab(w.log), &w.runner.transform());
        // Empty either way: adopting used it up, or it was not filled in the first place.
        EXPECT_TRUE(spare.empty());
        EXPECT_EQ(model->transform().parent(), &w.runner.transform());
        // Gives the new model frames in which its Start calls can run.
        w.e.RunFrames(2);
        Transform* trail = model->transform().Find("Trail");
        GameObject* firstHand = w.e.Find("Hand");
        return Outcome{ComponentOwners(w.e),
                       w.e.objectCount(),
                       model->transform().localPosition(),
                       trail && trail->gameObject().activeSelf(),
                       firstHand && !firstHand->transform().parent(),
                       w.log};
    };
    Outcome fresh = run(false), adopted = run(true);
    EXPECT_EQ(adopted.owners, fresh.owners);
    // The lone Hand precedes Model although the staged model was built first: a staged object
    // takes its place in the order when it is adopted.
    EXPECT_EQ(adopted.owners, (std::vector<std::string>{"Runner", "Hand", "Model", "Body", "Hand", "Trail"}));
    EXPECT_TRUE(fresh.firstHandIsTheLoneOne);
    EXPECT_TRUE(adopted.firstHandIsTheLoneOne);
    EXPECT_EQ(adopted.objects, fresh.objects);
    EXPECT_EQ(adopted.localPosition, Vec3(0.f, -1.f, 0.f));
    EXPECT_FALSE(adopted.trailActive);
    for (const Outcome* o : {&fresh, &adopted})
        for (const char* name : {"Model", "Body", "Hand"})
            for (const char* call : {".Awake", ".OnEnable", ".Start"})
                EXPECT_EQ(Count(o->log, std::string(name) + call), 1) << name << call;
    // The switched-off trail wakes only when shown; adopted, it was never woken at all.
    EXPECT_EQ(Count(adopted.log, "Trail.Awake"), 0);
    EXPECT_EQ(Count(adopted.log, "Trail.OnDisable"), 0);
}

TEST(StagedPrefabTest, WhileStagedNothingFindsItAndNothingOfItRunsNotEvenWhenDropped) {
    World w;
    w.e.Tick();
    size_t objects = w.e.objectCount();
    Handle<GameObject> root;
    Prefab model = ModelPrefab(w.log);
    {
        StagedPrefab spare = w.e.Stage(
            [&](Engine& e, Transform* parent) -> GameObject& {
                GameObject& made = model(e, parent);
                // The builder runs inside Stage, and the handle it sets here lets the test watch
                // the hidden root, which Find does not return.
                root = &made;
                // Switching a part off and on again while staged wakes nothing either.
                GameObject& body = made.transform().Find("Body")->gameObject();
                body.SetActive(false);
                body.SetActive(true);
                return made;
            },
            &w.runner.transform());
        ASSERT_FALSE(spare.empty());
        ASSERT_TRUE(root);
        // The root itself was not switched off; being staged is what makes it inactive.
        EXPECT_FALSE(root->activeInHierarchy());
        w.e.RunFrames(3);
        EXPECT_EQ(w.e.objectCount(), objects);
        EXPECT_EQ(w.e.Find("Model"), nullptr);
        // The one Recorder is the Runner's own, even with inactive objects asked for; nor does the
        // intended parent list the model as a child.
        EXPECT_EQ(w.e.FindObjectsOfType<Recorder>(true).size(), 1u);
        EXPECT_TRUE(w.runner.transform().children().empty());
    }
    // The closing brace has dropped the stage unadopted. Its objects are gone, yet the log holds
    // no OnDisable or OnDestroy from them, because they had not been woken.
    EXPECT_EQ(w.log, (std::vector<std::string>{"Runner.Awake", "Runner.OnEnable", "Runner.Start"}));
    EXPECT_FALSE(root);
    EXPECT_EQ(w.e.objectCount(), objects);
}

TEST(StagedPrefabTest, AdoptingTwiceOrStagingInsideAStageIsRefusedAndLogged) {
    World w;
    LogCapture capture;
    StagedPrefab spare = w.e.Stage(ModelPrefab(w.log));
    ASSERT_NE(w.e.Adopt(spare), nullptr);
    // The first adoption emptied the stage, so a second one ends like adopting a stage that was
    // never filled: null and one error each.
    EXPECT_EQ(w.e.Adopt(spare), nullptr);
    StagedPrefab never;
    EXPECT_EQ(w.e.Adopt(never), nullptr);
    EXPECT_EQ(capture.Count(LogLevel::Error), 2u);

    StagedPrefab inner;
    StagedPrefab outer = w.e.Stage([&](Engine& e, Transform* parent) -> GameObject& {
        // Runs while the outer prefab is being built; the refusal hands back an empty stage and
        // leaves the outer one intact.
        inner = e.Stage(ModelPrefab(w.log));
        return e.CreateObject("Outer", parent);
    });
    EXPECT_TRUE(inner.empty());
    EXPECT_FALSE(outer.empty());
    EXPECT_EQ(capture.Count(LogLevel::Error), 3u);
}

}  // namespace
