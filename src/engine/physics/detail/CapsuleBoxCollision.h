#pragma once
// Contacts between a capsule and a box, registered on Bullet's dispatcher in place of its general
// convex test (GJK, then EPA when the cores overlap), which cost about 8,800 instructions a pair a
// step: a runner against the roofs and walls around it was a fifth of a race. The capsule's core is
// a segment and the box's a smaller box (Bullet keeps each shape's margin inside it), so the
// closest points of the two cores, less the capsule's radius and the box's margin, are what GJK
// finds; here they come from a few lines of arithmetic on the segment in the box's frame. A segment
// lying along a face (a runner against a wall) also reports its far end, so that the contact holds
// at once where GJK's manifold gathered the second point over later steps.
#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <btBulletDynamicsCommon.h>

namespace engine::physics_detail {

// The closest approach of a segment and a box, both in the box's frame.
struct SegmentBoxContact {
    bool touching = false;      // the segment meets the box (then the normal comes from the faces)
    btScalar distance = 0;      // between the segment and the box; negative: how deep it must move out
    btVector3 onBox{0, 0, 0};   // the box's point (on its surface)
    btVector3 normal{0, 1, 0};  // from the box toward the segment, unit length
    btScalar along = 0;         // where on the segment, 0 at p0 to 1 at p1
};

// The box is centred on the origin with half extents h (all positive).
SegmentBoxContact ClosestSegmentBox(const btVector3& p0, const btVector3& p1, const btVector3& h);

class CapsuleBoxCollision : public btActivatingCollisionAlgorithm {
public:
    CapsuleBoxCollision(const btCollisionAlgorithmConstructionInfo& info,
                        const btCollisionObjectWrapper* capsule, const btCollisionObjectWrapper* box,
                        bool swapped);
    ~CapsuleBoxCollision() override;

    void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                          const btDispatcherInfo& info, btManifoldResult* result) override;
    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return 1;
    }
    void getAllContactManifolds(btManifoldArray& manifolds) override {
        if (manifold_ && ownManifold_) manifolds.push_back(manifold_);
    }

    struct CreateFunc : btCollisionAlgorithmCreateFunc {
        explicit CreateFunc(bool capsuleSecond) { m_swapped = capsuleSecond; }
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                       const btCollisionObjectWrapper* body0,
                                                       const btCollisionObjectWrapper* body1) override;
    };

private:
    btPersistentManifold* manifold_ = nullptr;
    bool ownManifold_ = false;
    bool swapped_;  // the box is body0 and the capsule body1
};

}  // namespace engine::physics_detail
