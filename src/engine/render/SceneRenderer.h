#pragma once
// Draws a DrawList's 3D part with OpenGL 3.3: sky, instanced lit meshes (static geometry from a
// buffer rebuilt only when the static set changes, one draw call per mesh and texture), blob
// shadows, ribbons and particles. Needs a current GL context for its whole life.
#include "engine/render/GlLibrary.h"

#include <array>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/GlProgram.h"
#include "engine/render/TextureCache.h"

namespace engine {

struct RenderStats {
    int drawCalls = 0;
    int staticDrawCalls = 0;
    size_t instances = 0;
    size_t triangles = 0;
};

class SceneRenderer {
public:
    SceneRenderer() = default;
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    bool Init();
    // Clears and draws the 3D scene into the bound framebuffer of the given size.
    void Draw(const DrawList& list, TextureCache& textures, int width, int height, RenderStats& stats);

private:
    struct GpuMesh {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei indexCount = 0;
    };
    struct UploadedBucket {
        MeshBucketKey key;
        size_t first = 0, count = 0;
    };
    void UploadMesh(PrimitiveMesh kind);
    void UploadStatic(const DrawList& list);
    void DrawBuckets(GLuint buffer, const std::vector<UploadedBucket>& buckets, TextureCache& textures,
                     RenderStats& stats, bool isStatic);
    void DrawSky(const DrawList& list, const Mat4& viewProjection);
    void DrawShadows(const DrawList& list, const Mat4& viewProjection, RenderStats& stats);
    void DrawRibbons(const DrawList& list, const Mat4& viewProjection, RenderStats& stats);
    void DrawParticles(const DrawList& list, const Mat4& viewProjection, RenderStats& stats);

    GlProgram lit_, sky_, billboard_, ribbon_;
    std::array<GpuMesh, static_cast<size_t>(PrimitiveMesh::Count)> meshes_{};
    GLuint staticBuffer_ = 0, dynamicBuffer_ = 0;
    std::vector<UploadedBucket> staticBuckets_, dynamicBuckets_;
    uint64_t uploadedStaticVersion_ = ~0ull;
    std::vector<MeshInstance> scratchInstances_;
    GLuint skyVao_ = 0;
    GLuint quadVao_ = 0, quadVbo_ = 0, billboardInstances_ = 0;
    GLuint ribbonVao_ = 0, ribbonVbo_ = 0;
    struct RibbonVertex {
        Vec3 position;
        Vec4 color;
    };
    struct BillboardInstance {
        Vec4 positionSize;
        Vec4 color;
    };
    std::vector<RibbonVertex> ribbonVertices_;
    std::vector<BillboardInstance> billboardScratch_;
    // Highest static top below a point, for placing blob shadows: a coarse grid over the boxes'
    // top faces, rebuilt with the static buffer.
    struct TopFace {
        Vec2 min, max;
        float y;
    };
    std::vector<TopFace> tops_;
    std::vector<std::vector<uint32_t>> grid_;
    Vec2 gridOrigin_{0.f};
    int gridW_ = 0, gridH_ = 0;
    float GroundBelow(Vec3 feet) const;
    void BuildGroundGrid(const DrawList& list);
};

}  // namespace engine
