#include "engine/physics/detail/StaticRayTree.h"

#include <algorithm>

#include "engine/physics/detail/WorldImpl.h"

namespace engine::physics_detail {
namespace {
constexpr int kLeafSize = 1;
constexpr int kBins = 12;

btScalar HalfArea(const btVector3& lo, const btVector3& hi) {
    btVector3 d = hi - lo;
    return d.x() * d.y() + d.y() * d.z() + d.z() * d.x();
}
}  // namespace

// Splits items [begin, end) where the surface areas of the two halves, each weighted by its count,
// add up least (binned along each axis by centre): a ray meets a box about in proportion to its
// area, so this keeps the boxes a passing ray meets on the way down few. Falls back on the median
// of the widest spread when the centres do not separate. Returns the first item of the second half.
int StaticRayTree::Split(int begin, int end, const btVector3& clo, const btVector3& chi) {
    struct Bin {
        btVector3 lo, hi;
        int count = 0;
    };
    btScalar bestCost = BT_LARGE_FLOAT;
    int bestAxis = -1, bestCut = 0;
    for (int axis = 0; axis < 3; ++axis) {
        btScalar extent = chi[axis] - clo[axis];
        if (!(extent > btScalar(1e-6))) continue;
        Bin bins[kBins];
        btScalar scale = btScalar(kBins) / extent;
        auto binOf = [&](const Item& it) {
            return std::min(kBins - 1, static_cast<int>((it.centre[axis] - clo[axis]) * scale));
        };
        // Grows a box of `count` things by one box of `n` more.
        auto absorb = [](btVector3& lo, btVector3& hi, int& count, const btVector3& min, const btVector3& max,
                         int n) {
            if (n == 0) return;
            if (count == 0) {
                lo = min;
                hi = max;
            } else {
                lo.setMin(min);
                hi.setMax(max);
            }
            count += n;
        };
        for (int i = begin; i < end; ++i) {
            const Item& it = items_[static_cast<size_t>(i)];
            Bin& b = bins[binOf(it)];
            absorb(b.lo, b.hi, b.count, it.min, it.max, 1);
        }
        // Areas of everything left of each cut, then swept from the right.
        btScalar leftArea[kBins];
        int leftCount[kBins];
        btVector3 lo, hi;
        int count = 0;
        for (int cut = 1; cut < kBins; ++cut) {
            const Bin& b = bins[cut - 1];
            absorb(lo, hi, count, b.lo, b.hi, b.count);
            leftCount[cut] = count;
            leftArea[cut] = count > 0 ? HalfArea(lo, hi) : 0;
        }
        count = 0;
        for (int cut = kBins - 1; cut >= 1; --cut) {
            const Bin& b = bins[cut];
            absorb(lo, hi, count, b.lo, b.hi, b.count);
            if (count == 0 || leftCount[cut] == 0) continue;
            btScalar cost = leftArea[cut] * btScalar(leftCount[cut]) + HalfArea(lo, hi) * btScalar(count);
            if (cost < bestCost) {
                bestCost = cost;
                bestAxis = axis;
                bestCut = cut;
            }
        }
    }
    if (bestAxis >= 0) {
        btScalar scale = btScalar(kBins) / (chi[bestAxis] - clo[bestAxis]);
        auto second = std::partition(items_.begin() + begin, items_.begin() + end, [&](const Item& it) {
            return std::min(kBins - 1, static_cast<int>((it.centre[bestAxis] - clo[bestAxis]) * scale)) <
                   bestCut;
        });
        int mid = static_cast<int>(second - items_.begin());
        if (mid > begin && mid < end) return mid;
    }
    int axis = (chi - clo).maxAxis();
    int mid = (begin + end) / 2;
    std::nth_element(items_.begin() + begin, items_.begin() + mid, items_.begin() + end,
                     [axis](const Item& a, const Item& b) { return a.centre[axis] < b.centre[axis]; });
    return mid;
}

void StaticRayTree::Build(const std::vector<SimObject*>& objects) {
    items_.clear();
    for (SimObject* o : objects) {
        const btBroadphaseProxy* proxy = o->body.getBroadphaseHandle();
        if (!proxy) continue;
        items_.push_back(
            Item{proxy->m_aabbMin, proxy->m_aabbMax, (proxy->m_aabbMin + proxy->m_aabbMax) * 0.5f, o});
    }
    nodes_.clear();
    wide_.clear();
    objects_.clear();
    if (items_.empty()) return;
    nodes_.reserve(2 * items_.size());
    nodes_.emplace_back();
    // Children are made in pairs so that an inner node needs only the index of the first.
    pending_.clear();
    pending_.push_back({0, 0, static_cast<int>(items_.size())});
    while (!pending_.empty()) {
        auto [index, begin, end] = pending_.back();
        pending_.pop_back();
        btVector3 lo = items_[static_cast<size_t>(begin)].min, hi = items_[static_cast<size_t>(begin)].max;
        btVector3 clo = items_[static_cast<size_t>(begin)].centre, chi = clo;
        for (int i = begin + 1; i < end; ++i) {
            const Item& it = items_[static_cast<size_t>(i)];
            lo.setMin(it.min);
            hi.setMax(it.max);
            clo.setMin(it.centre);
            chi.setMax(it.centre);
        }
        Node& node = nodes_[static_cast<size_t>(index)];
        node.bounds[0] = lo;
        node.bounds[1] = hi;
        if (end - begin <= kLeafSize) {
            node.first = static_cast<int>(objects_.size());
            node.count = end - begin;
            for (int i = begin; i < end; ++i) objects_.push_back(items_[static_cast<size_t>(i)].object);
            continue;
        }
        int mid = Split(begin, end, clo, chi);
        int first = static_cast<int>(nodes_.size());
        nodes_[static_cast<size_t>(index)].first = first;
        nodes_[static_cast<size_t>(index)].count = 0;
        nodes_.emplace_back();
        nodes_.emplace_back();
        pending_.push_back({first + 1, mid, end});
        pending_.push_back({first, begin, mid});
    }
    wide_.reserve(nodes_.size());
    deepest_ = 0;
    Fold(0, 1);
    // Each four-way node on the way down leaves at most three siblings waiting.
    stack_.resize(static_cast<size_t>(3 * deepest_ + 2));
}

// Makes the four-way node for binary node `index` out of its descendants: the inner one with the
// largest box is opened until there are four (or only leaves). Returns the new node's position.
int StaticRayTree::Fold(int index, int depth) {
    deepest_ = std::max(deepest_, depth);
    const int self = static_cast<int>(wide_.size());
    wide_.emplace_back();
    int kids[4];
    int n = 0;
    const Node& node = nodes_[static_cast<size_t>(index)];
    if (node.count > 0) {
        kids[n++] = index;
    } else {
        kids[n++] = node.first;
        kids[n++] = node.first + 1;
    }
    auto area = [this](int k) {
        btVector3 d = nodes_[static_cast<size_t>(k)].bounds[1] - nodes_[static_cast<size_t>(k)].bounds[0];
        return d.x() * d.y() + d.y() * d.z() + d.z() * d.x();
    };
    while (n < 4) {
        int open = -1;
        for (int i = 0; i < n; ++i)
            if (nodes_[static_cast<size_t>(kids[i])].count == 0 &&
                (open < 0 || area(kids[i]) > area(kids[open])))
                open = i;
        if (open < 0) break;
        int first = nodes_[static_cast<size_t>(kids[open])].first;
        kids[open] = first;
        kids[n++] = first + 1;
    }
    wide_[static_cast<size_t>(self)].used = (1 << n) - 1;
    for (int i = 0; i < 4; ++i) {
        Wide& wide = wide_[static_cast<size_t>(self)];
        if (i >= n) {
            for (int side = 0; side < 2; ++side)
                for (int axis = 0; axis < 3; ++axis) wide.bounds[side][axis][i] = 0.f;
            wide.first[i] = 0;
            wide.count[i] = -1;
            continue;
        }
        const Node& kid = nodes_[static_cast<size_t>(kids[i])];
        for (int side = 0; side < 2; ++side)
            for (int axis = 0; axis < 3; ++axis) wide.bounds[side][axis][i] = kid.bounds[side][axis];
        wide.count[i] = kid.count;
        wide.first[i] = kid.first;
        if (kid.count == 0) {
            int folded = Fold(kids[i], depth + 1);
            wide_[static_cast<size_t>(self)].first[i] = folded;
        }
    }
    return self;
}

}  // namespace engine::physics_detail
