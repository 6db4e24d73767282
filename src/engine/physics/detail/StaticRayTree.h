#pragma once
// A bounding-box tree over the static solid colliders, for rays only. Rays spent most of their time
// in Bullet's fixed tree, which also holds the trigger volumes and coins a ray passes through and
// grows by single insertions as things stop moving. This one holds only what a ray can hit that
// never moves by itself, in one flat array built top-down, and is rebuilt when a static collider
// comes, goes or is moved.
//
// Each node holds the boxes of up to four children side by side, tested against the ray at once:
// most rays (ground and wall probes) hit nothing, so the cost is in the box tests on the way down,
// and a four-way node halves the depth. The box test is Bullet's btRayAabb2 done four lanes wide:
// the same subtractions and products, so a box is met exactly when btRayAabb2 says so.
#include <btBulletDynamicsCommon.h>
#include <xmmintrin.h>

#include <vector>

namespace engine::physics_detail {

struct SimObject;

class StaticRayTree {
public:
    // Replaces the contents: each object with the bounding box Bullet's broadphase has for it.
    void Build(const std::vector<SimObject*>& objects);

    // Calls visit(object) for every object whose box the ray from `from` (direction inverse and
    // signs as Bullet's ray test takes them) meets between 0 and reach(), which visit may shorten.
    // Nearer boxes come first, so that a hit in them lets the walk skip the boxes behind it.
    template <class Visit, class Reach>
    void Walk(const btVector3& from, const btVector3& inverse, const unsigned signs[3], Visit&& visit,
              Reach&& reach) const;

    size_t size() const { return objects_.size(); }

private:
    // The binary tree the build makes first; folded into the four-way nodes.
    struct Node {
        btVector3 bounds[2];  // min, max
        int first = 0;        // leaf: first object; inner: first of its two children
        int count = 0;        // leaf: number of objects; inner: 0
    };
    struct alignas(16) Wide {
        float bounds[2][3][4];  // [min, max][axis][child]
        int first[4];           // inner child: its node; leaf child: its first object
        int count[4];           // leaf child: number of objects; inner child: 0
        int used;               // bit per child slot in use
    };
    struct Item {
        btVector3 min, max, centre;
        SimObject* object;
    };
    struct Pending {
        int node, begin, end;  // a node to fill with items [begin, end)
    };
    struct Entry {
        float entry;  // where the ray enters the box
        int first, count;
    };
    int Split(int begin, int end, const btVector3& centreMin, const btVector3& centreMax);
    int Fold(int node, int depth);

    std::vector<Node> nodes_;
    std::vector<Wide> wide_;
    std::vector<Item> items_;
    std::vector<Pending> pending_;     // the build's, kept so that rebuilds allocate nothing once warm
    std::vector<SimObject*> objects_;  // in leaf order
    mutable std::vector<Entry> stack_;
    int deepest_ = 0;  // four-way levels
};

template <class Visit, class Reach>
void StaticRayTree::Walk(const btVector3& from, const btVector3& inverse, const unsigned signs[3],
                         Visit&& visit, Reach&& reach) const {
    if (wide_.empty()) return;
    const __m128 ox = _mm_set1_ps(from.x()), oy = _mm_set1_ps(from.y()), oz = _mm_set1_ps(from.z());
    const __m128 sx = _mm_set1_ps(inverse.x()), sy = _mm_set1_ps(inverse.y()), sz = _mm_set1_ps(inverse.z());
    const __m128 zero = _mm_setzero_ps();
    // Where in Wide::bounds the sides a ray enters and leaves by lie, per axis and sign of the
    // direction, looked up rather than worked out: most rays test only a node or two, so this
    // per-ray setup weighs as much as the walk.
    static constexpr unsigned kNear[3][2] = {{0, 12}, {4, 16}, {8, 20}};
    static constexpr unsigned kFar[3][2] = {{12, 0}, {16, 4}, {20, 8}};
    const unsigned nx = kNear[0][signs[0]], ny = kNear[1][signs[1]], nz = kNear[2][signs[2]];
    const unsigned fx = kFar[0][signs[0]], fy = kFar[1][signs[1]], fz = kFar[2][signs[2]];
    const Wide* nodes = wide_.data();
    SimObject* const* objects = objects_.data();
    Entry* stack = stack_.data();  // sized by the build for the deepest walk
    size_t top = 0;
    // The root is tested straight away rather than stacked first: nothing can have cut the reach yet.
    int inner = 0;
    for (;;) {
        const Wide& node = nodes[inner];
        const float* b = &node.bounds[0][0][0];
        __m128 near = _mm_mul_ps(_mm_sub_ps(_mm_load_ps(b + nx), ox), sx);
        __m128 far = _mm_mul_ps(_mm_sub_ps(_mm_load_ps(b + fx), ox), sx);
        near = _mm_max_ps(near, _mm_mul_ps(_mm_sub_ps(_mm_load_ps(b + ny), oy), sy));
        far = _mm_min_ps(far, _mm_mul_ps(_mm_sub_ps(_mm_load_ps(b + fy), oy), sy));
        near = _mm_max_ps(near, _mm_mul_ps(_mm_sub_ps(_mm_load_ps(b + nz), oz), sz));
        far = _mm_min_ps(far, _mm_mul_ps(_mm_sub_ps(_mm_load_ps(b + fz), oz), sz));
        __m128 met = _mm_and_ps(_mm_and_ps(_mm_cmple_ps(near, far), _mm_cmplt_ps(near, _mm_set1_ps(reach()))),
                                _mm_cmpgt_ps(far, zero));
        int mask = _mm_movemask_ps(met) & node.used;
        if (mask && !(mask & (mask - 1))) {
            // One box met, the common case: it would come straight back off the stack, still within
            // reach (nothing has been visited since it was tested), so it is taken at once.
            const int i = __builtin_ctz(static_cast<unsigned>(mask));
            if (node.count[i] == 0) {
                inner = node.first[i];
                continue;
            }
            for (int k = node.first[i]; k < node.first[i] + node.count[i]; ++k) visit(*objects[k]);
        } else if (mask) {
            alignas(16) float entries[4];
            _mm_store_ps(entries, near);
            // Pushed farthest first, so that the nearest comes off the stack next.
            const size_t base = top;
            for (; mask; mask &= mask - 1) {
                const int i = __builtin_ctz(static_cast<unsigned>(mask));
                const Entry child{entries[i], node.first[i], node.count[i]};
                size_t at = top++;
                while (at > base && stack[at - 1].entry < child.entry) {
                    stack[at] = stack[at - 1];
                    --at;
                }
                stack[at] = child;
            }
        }
        // The next inner node to test: leaves on the way are visited, boxes now beyond reach dropped.
        for (;;) {
            if (top == 0) return;
            const Entry e = stack[--top];
            if (!(e.entry < reach())) continue;
            if (e.count > 0) {
                for (int i = e.first; i < e.first + e.count; ++i) visit(*objects[i]);
                continue;
            }
            inner = e.first;
            break;
        }
    }
}

}  // namespace engine::physics_detail
