/*
 * Supports the per-frame draw list: camera matrices, grouping of mesh instances by mesh and
 * texture, and UI items whose drawing order spans two separate arrays. A frame starts with
 * ClearFrame, then buckets and UI items are filled.
 */
#include "engine/render/DrawList.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

Mat4 CameraView::View() const {
    // The inverse of the camera's pose: camera space keeps +X right, +Y up, +Z forward.
    Mat4 pose = glm::translate(Mat4(1.f), position) * glm::mat4_cast(rotation);
    return glm::inverse(pose);
}

Mat4 CameraView::Projection(float aspect) const {
    // The field of view is converted to radians, and a zero or negative aspect falls back to 1.
    return glm::perspectiveLH_NO(fieldOfView * math::kDeg2Rad, aspect > 0.f ? aspect : 1.f, nearClip,
                                 farClip);
}

void DrawList::ClearFrame() {
    hasCamera = false;
    // Only the instances go; the buckets keep their keys and capacity, so an empty bucket can
    // remain in the list.
    for (MeshBucket& b : dynamicBuckets) b.instances.clear();
    particles.clear();
    ribbonPoints.clear();
    ribbons.clear();
    shadows.clear();
    uiQuads.clear();
    uiTexts.clear();
    uiOrder.clear();
}

MeshBucket& DrawList::Bucket(std::vector<MeshBucket>& buckets, MeshBucketKey key) {
    for (MeshBucket& b : buckets)
        if (b.key == key) return b;
    // Adding a bucket may reallocate the vector, so references returned earlier hold only until
    // the next new key.
    buckets.push_back({key, {}});
    return buckets.back();
}

MeshBucket& DrawList::DynamicBucket(MeshBucketKey key) {
    return Bucket(dynamicBuckets, key);
}

size_t DrawList::staticInstanceCount() const {
    size_t n = 0;
    for (const MeshBucket& b : staticBuckets) n += b.instances.size();
    return n;
}

void DrawList::AddQuad(UiQuad quad) {
    // The index is the size before the push, so the order entry must come first.
    uiOrder.push_back({UiItem::Kind::Quad, uiQuads.size()});
    uiQuads.push_back(std::move(quad));
}

void DrawList::AddText(UiText text) {
    uiOrder.push_back({UiItem::Kind::Text, uiTexts.size()});
    uiTexts.push_back(std::move(text));
}

}  // namespace engine
