// What objects and transforms promise callers: lookups by tag skip inactive and destroyed objects,
// DontDestroyOnLoad keeps the whole hierarchy, a parent's change is seen in its children's version,
// sibling order, cycles refused, inactive children skipped, scene listeners removed one by one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

class Marker : public Component {};

TEST(ObjectContractTest, TagLookupsSkipInactiveAndDestroyedObjects) {
    Engine e;
    GameObject& destroyed = e.CreateObject("destroyed");
    GameObject& inactive = e.CreateObject("inactive");
    GameObject& underInactive = e.CreateObject("under inactive", &inactive.transform());
    GameObject& live = e.CreateObject("live");
    for (GameObject* o : {&destroyed, &inactive, &underInactive, &live}) o->tag = "Coin";
    e.Tick();
    e.Destroy(destroyed);  // pending until the end of the frame: already gone for lookups
    inactive.SetActive(false);
    EXPECT_EQ(e.FindWithTag("Coin"), &live);
    EXPECT_EQ(e.FindGameObjectsWithTag("Coin"), std::vector<GameObject*>{&live});
    EXPECT_EQ(e.Find("destroyed"), nullptr);
    EXPECT_EQ(e.Find("under inactive"), nullptr);
    EXPECT_EQ(e.FindWithTag("Gem"), nullptr);
}

TEST(ObjectContractTest, DontDestroyOnLoadOnAChildKeepsItsWholeHierarchy) {
    Engine e;
    e.RegisterScene(0, "a", [](Engine&) {});
    e.RegisterScene(1, "b", [](Engine&) {});
    e.LoadSceneImmediate(0);
    GameObject& root = e.CreateObject("root");
    GameObject& child = e.CreateObject("child", &root.transform());
    GameObject& other = e.CreateObject("other");
    Handle<GameObject> rootHandle(&root), childHandle(&child), otherHandle(&other);
    e.DontDestroyOnLoad(child);
    e.LoadSceneImmediate(1);
    EXPECT_TRUE(rootHandle);
    EXPECT_TRUE(childHandle);
    EXPECT_FALSE(otherHandle);
}

TEST(ObjectContractTest, RemovingASceneListenerStopsOnlyThatOne) {
    Engine e;
    e.RegisterScene(0, "a", [](Engine&) {});
    int calls[3] = {};
    int ids[3];
    for (int k = 0; k < 3; ++k)
        ids[k] = e.OnActiveSceneChanged([&calls, k](const SceneInfo&, const SceneInfo&) { ++calls[k]; });
    e.RemoveSceneListener(ids[1]);
    e.LoadSceneImmediate(0);
    EXPECT_EQ(calls[0], 1);
    EXPECT_EQ(calls[1], 0);
    EXPECT_EQ(calls[2], 1);
}

TEST(ObjectContractTest, AnAncestorsChangeBumpsTheVersionOfItsDescendants) {
    Engine e;
    Transform& grandparent = e.CreateObject("grandparent").transform();
    Transform& parent = e.CreateObject("parent", &grandparent).transform();
    Transform& child = e.CreateObject("child", &parent).transform();
    unsigned before = child.version();
    grandparent.SetPosition(Vec3(1, 0, 0));
    unsigned afterMove = child.version();
    EXPECT_NE(afterMove, before);
    parent.SetLocalRotation(math::Euler(0, 10, 0));
    EXPECT_NE(child.version(), afterMove);
    unsigned settled = child.version();
    EXPECT_EQ(child.version(), settled);  // nothing changed: same version
}

TEST(ObjectContractTest, SiblingIndexPlacesTheChildAndClampsTheIndex) {
    Engine e;
    Transform& parent = e.CreateObject("parent").transform();
    std::vector<Transform*> kids;
    for (int k = 0; k < 4; ++k) kids.push_back(&e.CreateObject("kid", &parent).transform());
    kids[3]->SetSiblingIndex(1);
    EXPECT_EQ(parent.children(), (std::vector<Transform*>{kids[0], kids[3], kids[1], kids[2]}));
    EXPECT_EQ(kids[3]->GetSiblingIndex(), 1);
    kids[0]->SetSiblingIndex(99);
    EXPECT_EQ(parent.GetChild(3), kids[0]);
    kids[0]->SetSiblingIndex(-4);
    EXPECT_EQ(parent.GetChild(0), kids[0]);
}

TEST(ObjectContractTest, ParentingUnderADescendantIsRefused) {
    Engine e;
    Transform& a = e.CreateObject("a").transform();
    Transform& b = e.CreateObject("b", &a).transform();
    Transform& c = e.CreateObject("c", &b).transform();
    a.SetParent(&c);
    EXPECT_EQ(a.parent(), nullptr);
    EXPECT_EQ(c.parent(), &b);
    EXPECT_EQ(c.childCount(), 0);
    a.SetParent(&a);
    EXPECT_EQ(a.parent(), nullptr);
}

TEST(ObjectContractTest, SetParentKeepsTheWorldPoseIncludingScale) {
    Engine e;
    Transform& parent = e.CreateObject("parent").transform();
    parent.SetPosition(Vec3(5, 0, 0));
    parent.SetLocalScale(Vec3(2.f));
    Transform& child = e.CreateObject("child").transform();
    child.SetPosition(Vec3(7, 0, 0));
    child.SetParent(&parent);
    EXPECT_NEAR(glm::length(child.position() - Vec3(7, 0, 0)), 0.f, 1e-5f);
    EXPECT_NEAR(glm::length(child.lossyScale() - Vec3(1.f)), 0.f, 1e-5f);
    EXPECT_NEAR(glm::length(child.localPosition() - Vec3(1, 0, 0)), 0.f, 1e-5f);
    child.SetParent(nullptr, /*worldPositionStays=*/false);
    EXPECT_NEAR(glm::length(child.position() - Vec3(1, 0, 0)), 0.f, 1e-5f);
}

TEST(ObjectContractTest, ChildLookupsSkipInactiveObjectsUnlessAsked) {
    Engine e;
    GameObject& root = e.CreateObject("root");
    GameObject& off = e.CreateObject("off", &root.transform());
    Marker& hidden = off.AddComponent<Marker>();
    off.SetActive(false);
    EXPECT_EQ(root.GetComponentInChildren<Marker>(), nullptr);
    EXPECT_EQ(root.GetComponentInChildren<Marker>(true), &hidden);
    EXPECT_TRUE(root.GetComponentsInChildren<Marker>().empty());
    EXPECT_EQ(off.GetComponentInChildren<Marker>(), nullptr);  // itself inactive
    EXPECT_EQ(off.GetComponentInParent<Marker>(), &hidden);
}

// Every way of finding components by type skips inactive objects unless asked, and never returns
// a component destroyed this frame (it is gone for lookups before the end of the frame).
// (A component of an object destroyed this frame is still found until the end of the frame.)
TEST(ObjectContractTest, FindingComponentsByTypeSkipsInactiveUnlessAskedAndNeverTheDestroyed) {
    Engine e;
    Marker& live = e.CreateObject("live").AddComponent<Marker>();
    GameObject& off = e.CreateObject("off");
    Marker& hidden = off.AddComponent<Marker>();
    off.SetActive(false);
    GameObject& underOff = e.CreateObject("under off", &off.transform());
    Marker& deep = underOff.AddComponent<Marker>();
    Marker& doomedAlone = e.CreateObject("doomed alone").AddComponent<Marker>();
    e.Tick();
    e.Destroy(doomedAlone);
    using List = std::vector<Marker*>;
    EXPECT_EQ(e.FindObjectOfType<Marker>(), &live);
    EXPECT_EQ(e.FindObjectsOfType<Marker>(), List{&live});
    List out{&doomedAlone};
    e.FindObjectsOfType(out);
    EXPECT_EQ(out, List{&live});
    EXPECT_EQ(e.FindObjectsOfType<Marker>(true), (List{&live, &hidden, &deep}));
    e.FindObjectsOfType(out, true);
    EXPECT_EQ(out, (List{&live, &hidden, &deep}));
    EXPECT_EQ(doomedAlone.gameObject().GetComponent<Marker>(), nullptr);
    live.gameObject().SetActive(false);
    EXPECT_EQ(e.FindObjectOfType<Marker>(), nullptr);
    EXPECT_EQ(e.FindObjectOfType<Marker>(true), &live);
}

TEST(ObjectContractTest, IsChildOfHoldsForItselfAndEveryAncestorOnly) {
    Engine e;
    Transform& root = e.CreateObject("root").transform();
    Transform& mid = e.CreateObject("mid", &root).transform();
    Transform& leaf = e.CreateObject("leaf", &mid).transform();
    Transform& aside = e.CreateObject("aside", &root).transform();
    Transform& stranger = e.CreateObject("stranger").transform();
    struct Case {
        const Transform* child;
        const Transform* of;
        bool expected;
    } cases[] = {
        {&leaf, &leaf, true},  {&leaf, &mid, true},       {&leaf, &root, true},
        {&mid, &leaf, false},  {&root, &mid, false},      {&leaf, &aside, false},
        {&aside, &root, true}, {&leaf, &stranger, false}, {&stranger, &root, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.child->IsChildOf(*c.of), c.expected)
            << c.child->gameObject().name << " of " << c.of->gameObject().name;
}

// An object goes from the engine's list at the end of the frame it was destroyed in, with or
// without components.
TEST(ObjectContractTest, ADestroyedObjectLeavesTheCountAtTheEndOfItsFrame) {
    Engine e;
    GameObject& bare = e.CreateObject("bare");
    GameObject& withMarker = e.CreateObject("with marker");
    withMarker.AddComponent<Marker>();
    e.CreateObject("stays");
    e.Tick();
    ASSERT_EQ(e.objectCount(), 3u);
    e.Destroy(bare);
    EXPECT_EQ(e.objectCount(), 3u);
    e.Tick();
    EXPECT_EQ(e.objectCount(), 2u);
    e.Destroy(withMarker);
    e.Tick();
    EXPECT_EQ(e.objectCount(), 1u);
    EXPECT_NE(e.Find("stays"), nullptr);
}

// A component destroyed on its own leaves its object's component list at the end of its frame;
// until then it is there, marked destroyed, and lookups already skip it.
TEST(ObjectContractTest, AComponentDestroyedAloneLeavesItsObjectAtTheEndOfItsFrame) {
    Engine e;
    GameObject& o = e.CreateObject("o");
    Marker& marker = o.AddComponent<Marker>();
    e.Tick();
    size_t before = o.components().size();
    e.Destroy(marker);
    EXPECT_EQ(o.GetComponent<Marker>(), nullptr);
    EXPECT_EQ(o.components().size(), before);
    e.Tick();
    EXPECT_EQ(o.components().size(), before - 1);
    EXPECT_NE(e.Find("o"), nullptr);
}

// While an object is torn down its components go one by one; one already destroyed is gone for
// the later ones' lookups.
TEST(ObjectContractTest, ComponentsDestroyedFirstAreGoneForTheLaterOnesOnDestroy) {
    struct First : Component {};
    struct Second : Component {
        bool* seen = nullptr;
        void OnDestroy() override { *seen = gameObject().GetComponent<First>() != nullptr; }
    };
    Engine e;
    GameObject& o = e.CreateObject("o");
    o.AddComponent<First>();
    bool firstSeen = true;
    o.AddComponent<Second>().seen = &firstSeen;
    e.Destroy(o);
    e.Tick();
    EXPECT_FALSE(firstSeen);
}

// A hierarchy goes children first, depth first, in sibling order; what an OnDestroy destroys goes
// in the same frame. Twice in a row, on lists the first teardown used: nothing of the first is
// seen again by the second.
TEST(ObjectContractTest, HierarchiesDestroyedOneAfterAnotherGoChildrenFirstAndOnlyOnce) {
    struct Noted : Component {
        std::vector<std::string>* order = nullptr;
        GameObject* alsoDestroy = nullptr;
        void OnDestroy() override {
            order->push_back(gameObject().name);
            if (alsoDestroy) engine().Destroy(*alsoDestroy);
        }
    };
    Engine e;
    std::vector<std::string> order;
    auto make = [&](const std::string& name, GameObject* parent) -> GameObject& {
        GameObject& o = e.CreateObject(name, parent ? &parent->transform() : nullptr);
        o.AddComponent<Noted>().order = &order;
        return o;
    };
    for (const std::string round : {"1", "2"}) {
        SCOPED_TRACE(round);
        order.clear();
        GameObject& root = make("R" + round, nullptr);
        GameObject& a = make("A", &root);
        GameObject& a1 = make("A1", &a);
        make("A2", &a);
        GameObject& b = make("B", &root);
        make("B1", &b);
        GameObject& other = make("X", nullptr);
        make("Y", nullptr);
        a1.GetComponent<Noted>()->alsoDestroy = &other;
        e.Tick();
        e.Destroy(root);
        e.Tick();
        EXPECT_EQ(order, (std::vector<std::string>{"A1", "A2", "A", "B1", "B", "R" + round, "X"}));
        EXPECT_EQ(e.Find("X"), nullptr);
        ASSERT_NE(e.Find("Y"), nullptr);
        e.Destroy(*e.Find("Y"));
        e.Tick();
        EXPECT_EQ(e.objectCount(), 0u);
    }
}

// Callers keep 0 as "no listener": the ids handed out never are 0, and never repeat.
TEST(ObjectContractTest, SceneListenerIdsAreNeverZeroAndNeverRepeat) {
    Engine e;
    e.RegisterScene(0, "a", [](Engine&) {});
    std::vector<SceneInfo> previous;
    int first =
        e.OnActiveSceneChanged([&](const SceneInfo& from, const SceneInfo&) { previous.push_back(from); });
    int second = e.OnActiveSceneChanged([](const SceneInfo&, const SceneInfo&) {});
    EXPECT_NE(first, 0);
    EXPECT_NE(second, 0);
    EXPECT_NE(first, second);
    e.RemoveSceneListener(second);
    EXPECT_NE(e.OnActiveSceneChanged([](const SceneInfo&, const SceneInfo&) {}), second);
    // Before the first load there is no scene: build index -1, no name.
    EXPECT_EQ(e.activeScene(), (SceneInfo{-1, ""}));
    e.LoadSceneImmediate(0);
    ASSERT_EQ(previous.size(), 1u);
    EXPECT_EQ(previous[0], (SceneInfo{-1, ""}));
}

TEST(ObjectContractTest, AnObjectMadeUnderAParentKeepsItsLocalPoseAndPrefabsComeByPath) {
    LogCapture log;
    Engine e;
    Transform& parent = e.CreateObject("parent").transform();
    parent.SetPosition(Vec3(5, 0, 0));
    parent.SetLocalScale(Vec3(2.f));
    Transform& child = e.CreateObject("child", &parent).transform();
    EXPECT_EQ(child.localPosition(), Vec3(0.f));
    EXPECT_EQ(child.localScale(), Vec3(1.f));
    EXPECT_NEAR(glm::length(child.position() - Vec3(5, 0, 0)), 0.f, 1e-6f);

    e.RegisterPrefab("Prefabs/Coin", [](Engine& en, Transform* under) -> GameObject& {
        GameObject& coin = en.CreateObject("Coin", under);
        coin.AddComponent<Marker>();
        return coin;
    });
    ASSERT_NE(e.LoadResource("Prefabs/Coin"), nullptr);
    EXPECT_EQ(e.LoadResource("Prefabs/Coins"), nullptr);
    GameObject* coin = e.Instantiate("Prefabs/Coin", &parent);
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->transform().parent(), &parent);
    EXPECT_NE(coin->GetComponent<Marker>(), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    EXPECT_EQ(e.Instantiate("Prefabs/Gem"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

// A delayed destroy of an object that is gone by its time, or that is destroyed twice, does nothing
// more; an object destroyed this frame keeps its active flag.
TEST(ObjectContractTest, DestroyingTwiceOrLateIsHarmless) {
    Engine e;
    GameObject& early = e.CreateObject("early");
    GameObject& twice = e.CreateObject("twice");
    e.CreateObject("stays");
    e.Destroy(early, 0.1f);
    e.Destroy(early);
    e.Destroy(twice, 0.05f);
    e.Destroy(twice, 0.1f);
    e.Tick();
    EXPECT_EQ(e.objectCount(), 2u);
    e.RunSeconds(0.3f);
    EXPECT_EQ(e.objectCount(), 1u);
    GameObject& doomed = e.CreateObject("doomed");
    e.Destroy(doomed);
    doomed.SetActive(false);
    EXPECT_TRUE(doomed.activeSelf()) << "a doomed object is not toggled any more";
}

TEST(ObjectContractTest, ComponentLookupsByTypeTagsAndChildNames) {
    struct Sealed final : Component {};
    Engine e;
    GameObject& root = e.CreateObject("root");
    root.tag = "Player";
    Marker& top = root.AddComponent<Marker>();
    Sealed& sealed = root.AddComponent<Sealed>();
    GameObject& kid = e.CreateObject("kid", &root.transform());
    Marker& onKid = kid.AddComponent<Marker>();
    GameObject& off = e.CreateObject("off", &root.transform());
    Marker& onOff = off.AddComponent<Marker>();
    e.CreateObject("grandchild", &kid.transform());
    off.SetActive(false);
    EXPECT_EQ(root.GetComponent<Sealed>(), &sealed);
    EXPECT_EQ(kid.GetComponent<Sealed>(), nullptr);
    EXPECT_EQ(root.GetComponents<Marker>(), std::vector<Marker*>{&top});
    EXPECT_EQ(root.GetComponentsInChildren<Marker>(), (std::vector<Marker*>{&top, &onKid}));
    EXPECT_EQ(root.GetComponentsInChildren<Marker>(true), (std::vector<Marker*>{&top, &onKid, &onOff}));
    EXPECT_EQ(kid.GetComponentInParent<Sealed>(), &sealed);
    EXPECT_TRUE(root.CompareTag("Player"));
    EXPECT_FALSE(root.CompareTag("Untagged"));
    EXPECT_FALSE(kid.CompareTag("Player"));
    EXPECT_EQ(root.transform().Find("kid"), &kid.transform());
    EXPECT_EQ(root.transform().Find("grandchild"), nullptr) << "children only";
    EXPECT_EQ(root.transform().Find("nobody"), nullptr);
    // Parenting again under the same parent keeps the sibling order.
    kid.transform().SetParent(&root.transform());
    EXPECT_EQ(kid.transform().GetSiblingIndex(), 0);
}

// A handle equals another to the same object and the raw pointer, until the object is gone.
TEST(ObjectContractTest, HandlesCompareByTheirObject) {
    Engine e;
    GameObject& a = e.CreateObject("a");
    GameObject& b = e.CreateObject("b");
    Handle<GameObject> one(&a), again(&a), other(&b), none;
    EXPECT_TRUE(one == again);
    EXPECT_FALSE(one == other);
    EXPECT_TRUE(one == &a);
    EXPECT_FALSE(one == &b);
    EXPECT_FALSE(none);
    EXPECT_TRUE(none == nullptr);
    e.Destroy(a);
    e.Tick();
    EXPECT_TRUE(one == none);
    EXPECT_TRUE(one == nullptr);
}

}  // namespace
