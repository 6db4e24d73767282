#pragma once
// What one frame draws, gathered from the scene's presentation models by SceneCollector and
// consumed by the GL renderers. Plain data, no GL: built and inspected headless too. Buffers are
// kept between frames (cleared, not freed) so a steady scene allocates nothing per frame.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/MeshData.h"

namespace engine {

// A texture known to the renderer's texture cache; 0 is plain white.
using TextureId = uint32_t;

struct MeshInstance {
    Mat4 model{1.f};
    Vec4 color{1.f};
    Vec4 uvOffsetScale{0.f, 0.f, 1.f, 1.f};  // offset xy, tiling zw
};

struct MeshBucketKey {
    PrimitiveMesh mesh = PrimitiveMesh::Box;
    TextureId texture = 0;
    bool operator==(const MeshBucketKey&) const = default;
};

struct MeshBucket {
    MeshBucketKey key;
    std::vector<MeshInstance> instances;
};

struct ParticleQuad {
    Vec3 position{0.f};
    float size = 0.1f;
    Vec4 color{1.f};
};

struct RibbonPoint {
    Vec3 position{0.f};
    float width = 0.1f;
    Vec4 color{1.f};
};

struct Ribbon {
    size_t first = 0, count = 0;  // range of DrawList::ribbonPoints, oldest first
};

struct BlobShadow {
    Vec3 feet{0.f};  // world position of the character's feet
    float radius = 0.4f;
};

struct SceneLighting {
    Vec3 lightDirection{0.3f, -1.f, 0.5f};  // the way the light travels
    Vec3 lightColor{1.f, 0.96f, 0.9f};
    float lightIntensity = 1.f;
    Vec3 ambient{0.42f, 0.45f, 0.52f};  // before scaling by the light intensity
    Vec3 skyTop{0.25f, 0.47f, 0.85f};
    Vec3 skyHorizon{0.78f, 0.86f, 0.95f};
    Vec3 clearColor{0.19f, 0.3f, 0.47f};
    bool drawSky = true;
    float fogStart = 60.f, fogEnd = 260.f;
};

struct CameraView {
    Vec3 position{0.f};
    Quat rotation{math::kIdentity};
    float fieldOfView = 60.f;  // vertical, degrees
    float nearClip = 0.3f, farClip = 1000.f;
    // Left-handed view (+Z into the screen) and a projection whose depth runs along +Z.
    Mat4 View() const;
    Mat4 Projection(float aspect) const;
};

enum class UiFill : uint8_t { None, Horizontal, Radial };
// Built-in sprite shapes, drawn from the UI atlas.
enum class UiSprite : uint8_t { Solid, Rounded, Circle, Ring };

// A rectangle of the UI in screen pixels (origin bottom-left).
struct UiQuad {
    Vec2 min{0.f}, max{0.f};
    Vec4 color{1.f};
    UiSprite sprite = UiSprite::Solid;
    TextureId texture = 0;        // 0: the sprite shape from the UI atlas
    Vec2 uvMin{0.f}, uvMax{1.f};  // of a texture's region
    UiFill fill = UiFill::None;
    float fillAmount = 1.f;
    bool fillClockwise = true;
    int fillOrigin = 0;  // horizontal: 0 left, 1 right; radial: 0 bottom, 1 right, 2 top, 3 left
};

enum class TextAlign : uint8_t {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

struct UiText {
    std::string_view text;    // points into the model's text; valid for the frame it was gathered in
    Vec2 min{0.f}, max{0.f};  // the text's box in screen pixels
    float pixelSize = 32.f;
    Vec4 color{1.f};
    TextAlign align = TextAlign::MiddleCenter;
};

// UI items in drawing order (later on top).
struct UiItem {
    enum class Kind : uint8_t { Quad, Text } kind = Kind::Quad;
    size_t index = 0;
};

struct DrawList {
    CameraView camera;
    SceneLighting lighting;
    bool hasCamera = false;
    // Static geometry: rebuilt only when staticVersion changes.
    std::vector<MeshBucket> staticBuckets;
    uint64_t staticVersion = 0;
    std::vector<MeshBucket> dynamicBuckets;
    std::vector<ParticleQuad> particles;
    std::vector<RibbonPoint> ribbonPoints;
    std::vector<Ribbon> ribbons;
    std::vector<BlobShadow> shadows;
    // Room for a busy screen from the first frame (a pop-up with its focus bar over a race, a
    // full-screen ad over both), so that a screen opening later allocates nothing.
    std::vector<UiQuad> uiQuads = Reserved<UiQuad>(512);
    std::vector<UiText> uiTexts = Reserved<UiText>(256);
    std::vector<UiItem> uiOrder = Reserved<UiItem>(768);

    void ClearFrame();  // everything but the static buckets
    template <class T>
    static std::vector<T> Reserved(size_t n) {
        std::vector<T> v;
        v.reserve(n);
        return v;
    }
    MeshBucket& DynamicBucket(MeshBucketKey key);
    static MeshBucket& Bucket(std::vector<MeshBucket>& buckets, MeshBucketKey key);
    size_t staticInstanceCount() const;
    void AddQuad(UiQuad quad);
    void AddText(UiText text);
};

}  // namespace engine
