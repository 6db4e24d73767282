// A transform's watchers hear of every change that may move it in the world (its own, an
// ancestor's, a new parent) and of its object's layer, and of nothing once they stop watching.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"

namespace {

using engine::Transform;
using engine::Vec3;

struct CountingWatcher : engine::TransformWatcher {
    int told = 0;
    void TransformChanged() override { ++told; }
};

struct Chain {
    engine::Engine e;
    engine::GameObject& rootObject = e.CreateObject("root");
    Transform& root = rootObject.transform();
    Transform& middle = e.CreateObject("middle", &root).transform();
    engine::GameObject& leafObject = e.CreateObject("leaf", &middle);
    Transform& leaf = leafObject.transform();
    Transform& other = e.CreateObject("other").transform();
    CountingWatcher watcher;
    Chain() { leaf.AddWatcher(watcher); }
};

TEST(TransformWatcher, HearsOfEveryChangeThatMayMoveItsTransform) {
    struct Case {
        const char* what;
        void (*change)(Chain&);
        bool heard;  // told at least once (a move may tell more than once)
    };
    const Case cases[] = {
        {"own position", [](Chain& c) { c.leaf.SetLocalPosition(Vec3(1, 0, 0)); }, true},
        {"own scale", [](Chain& c) { c.leaf.SetLocalScale(Vec3(2.f)); }, true},
        {"grandparent's rotation", [](Chain& c) { c.root.SetLocalEulerAngles(Vec3(0, 90, 0)); }, true},
        {"new parent", [](Chain& c) { c.leaf.SetParent(&c.other); }, true},
        {"the new parent moves",
         [](Chain& c) {
             c.leaf.SetParent(&c.other);
             c.watcher.told = 0;
             c.other.SetLocalPosition(Vec3(0, 3, 0));
         },
         true},
        {"a layer", [](Chain& c) { c.leafObject.layer = 8; }, true},
        {"the same layer again", [](Chain& c) { c.leafObject.layer = 0; }, false},
        {"the parent's layer", [](Chain& c) { c.rootObject.layer = 8; }, false},
        {"an unrelated transform", [](Chain& c) { c.other.SetLocalPosition(Vec3(5, 0, 0)); }, false},
        {"after it stopped watching",
         [](Chain& c) {
             c.leaf.RemoveWatcher(c.watcher);
             c.root.SetLocalPosition(Vec3(1, 1, 1));
             c.leafObject.layer = 3;
         },
         false},
    };
    for (const Case& test : cases) {
        Chain c;
        test.change(c);
        EXPECT_EQ(c.watcher.told > 0, test.heard) << test.what;
    }
}

TEST(TransformWatcher, AWatcherWatchesOneTransformAndOutlivesIt) {
    engine::Engine e;
    auto watcher = std::make_unique<CountingWatcher>();
    engine::GameObject& a = e.CreateObject("a");
    engine::GameObject& b = e.CreateObject("b");
    a.transform().AddWatcher(*watcher);
    b.transform().AddWatcher(*watcher);  // moves to b
    EXPECT_EQ(watcher->watched(), &b.transform());
    a.transform().SetLocalPosition(Vec3(1, 0, 0));
    EXPECT_EQ(watcher->told, 0);
    b.transform().SetLocalPosition(Vec3(1, 0, 0));
    EXPECT_EQ(watcher->told, 1);

    e.Destroy(b);
    e.Tick();  // b is gone at the end of the frame; the watcher is let go
    EXPECT_EQ(watcher->watched(), nullptr);
    watcher.reset();
}

}  // namespace
