// A child's world position, rotation and version are kept between calls: after any change of the
// child or of an ancestor they must again be exactly what the walk up the chain gives.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Engine.h"

namespace {

using engine::Quat;
using engine::Transform;
using engine::Vec3;

// The walk, spelled out: points go up through TransformPoint (never kept), rotations multiply
// from the root down.
Vec3 WalkedPosition(const Transform& t) {
    return t.parent() ? t.parent()->TransformPoint(t.localPosition()) : t.localPosition();
}
Quat WalkedRotation(const Transform& t) {
    return t.parent() ? WalkedRotation(*t.parent()) * t.localRotation() : t.localRotation();
}

// root -> middle -> leaf, each turned, moved and scaled; `other` is a second root.
struct Chain {
    engine::Engine e;
    Transform& root = e.CreateObject("root").transform();
    Transform& middle = e.CreateObject("middle", &root).transform();
    Transform& leaf = e.CreateObject("leaf", &middle).transform();
    Transform& other = e.CreateObject("other").transform();
    Chain() {
        root.SetLocalPosition(Vec3(3.1f, -2.f, 7.7f));
        root.SetLocalRotation(engine::math::Euler(10, 33, -5));
        middle.SetLocalPosition(Vec3(0.3f, 1.9f, -4.2f));
        middle.SetLocalRotation(engine::math::Euler(-21, 7, 48));
        middle.SetLocalScale(Vec3(1.5f, 0.7f, 2.f));
        leaf.SetLocalPosition(Vec3(-1.3f, 0.2f, 0.9f));
        leaf.SetLocalRotation(engine::math::Euler(5, -60, 12));
        other.SetLocalPosition(Vec3(-9, 4, 1));
        other.SetLocalRotation(engine::math::Euler(0, 90, 0));
    }
};

void ExpectWalked(const Transform& t, const char* what) {
    Vec3 p = t.position(), walkedP = WalkedPosition(t);
    Quat r = t.rotation(), walkedR = WalkedRotation(t);
    EXPECT_TRUE(p == walkedP) << what << ": position (" << p.x << ", " << p.y << ", " << p.z << "), walked ("
                              << walkedP.x << ", " << walkedP.y << ", " << walkedP.z << ")";
    EXPECT_TRUE(r == walkedR) << what << ": rotation differs from the walk";
}

TEST(TransformWorldValuesTest, ChangesAnywhereUpTheChainReachTheKeptValues) {
    struct Case {
        const char* what;
        std::function<void(Chain&)> change;
    } cases[] = {
        {"root moved", [](Chain& c) { c.root.SetLocalPosition(Vec3(-5, 1, 2)); }},
        {"root turned", [](Chain& c) { c.root.SetRotation(engine::math::Euler(0, -70, 30)); }},
        {"middle scaled", [](Chain& c) { c.middle.SetLocalScale(Vec3(0.5f, 3.f, 1.f)); }},
        {"middle turned", [](Chain& c) { c.middle.Rotate(Vec3(0, 1, 0), 25.f); }},
        {"leaf moved in world space", [](Chain& c) { c.leaf.SetPosition(Vec3(1, 2, 3)); }},
        {"middle under another root, local values kept",
         [](Chain& c) { c.middle.SetParent(&c.other, false); }},
        {"middle under another root, world pose kept", [](Chain& c) { c.middle.SetParent(&c.other, true); }},
        {"leaf made a root", [](Chain& c) { c.leaf.SetParent(nullptr, false); }},
    };
    for (const Case& c : cases) {
        Chain chain;
        // Asked once before the change so that the values are kept, and the version noted.
        ExpectWalked(chain.leaf, c.what);
        ExpectWalked(chain.middle, c.what);
        unsigned leafVersion = chain.leaf.version();
        EXPECT_EQ(chain.leaf.version(), leafVersion) << c.what << ": version moved without a change";
        c.change(chain);
        ExpectWalked(chain.leaf, c.what);
        ExpectWalked(chain.middle, c.what);
        EXPECT_NE(chain.leaf.version(), leafVersion) << c.what << ": the leaf's version missed the change";
    }
}

TEST(TransformWorldValuesTest, ASiblingsChangeLeavesTheOthersKeptValues) {
    Chain chain;
    Transform& sibling = chain.e.CreateObject("sibling", &chain.middle).transform();
    unsigned leafVersion = chain.leaf.version();
    Vec3 leafPosition = chain.leaf.position();
    sibling.SetLocalPosition(Vec3(4, 4, 4));
    EXPECT_EQ(chain.leaf.version(), leafVersion);
    EXPECT_TRUE(chain.leaf.position() == leafPosition);
    ExpectWalked(sibling, "sibling");
}

}  // namespace
