/*
 * Draws the 3D part of a DrawList: opaque meshes first, then the sky, then the blended shadows,
 * ribbons and particles. Meshes are drawn instanced, one call per pair of mesh and texture, from a
 * static buffer that is refilled when the list's static version changes and a dynamic one refilled
 * each frame that has moving meshes. The static upload also builds a grid of top faces, which the
 * shadow step searches for the ground under a character. Init must succeed before Draw, and all
 * calls need the GL context to be current. The scratch vectors are shared between steps, so each
 * step uploads its data before the next one clears them.
 */
#include "engine/render/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/core/Log.h"
#include "engine/render/SceneShaders.h"

namespace engine {
namespace {

// Side of a ground grid cell in world units. With at most 512 cells a side, the grid spans up to
// 2048 units each way.
constexpr float kGridCell = 4.f;

void SetVec3(const GlProgram& p, const char* name, Vec3 v) {
    glUniform3f(p.Uniform(name), v.x, v.y, v.z);
}
void SetMat4(const GlProgram& p, const char* name, const Mat4& m) {
    // GLM stores matrices by column, as GL expects, so no transposing is asked for.
    glUniformMatrix4fv(p.Uniform(name), 1, GL_FALSE, &m[0][0]);
}

}  // namespace

// Deleting GL objects needs their context, so this has to run while it still exists. GL ignores
// the name 0 in these calls.
SceneRenderer::~SceneRenderer() {
    for (GpuMesh& m : meshes_) {
        if (m.vao) glDeleteVertexArrays(1, &m.vao);
        if (m.vbo) glDeleteBuffers(1, &m.vbo);
        if (m.ibo) glDeleteBuffers(1, &m.ibo);
    }
    GLuint buffers[] = {staticBuffer_, dynamicBuffer_, quadVbo_, billboardInstances_, ribbonVbo_};
    glDeleteBuffers(5, buffers);
    GLuint arrays[] = {skyVao_, quadVao_, ribbonVao_};
    glDeleteVertexArrays(3, arrays);
}

bool SceneRenderer::Init() {
    // The programs are built first, so a failed shader returns before any buffer or vertex array
    // is made.
    if (!lit_.Build("lit", shaders::kLitVertex, shaders::kLitFragment) ||
        !sky_.Build("sky", shaders::kSkyVertex, shaders::kSkyFragment) ||
        !billboard_.Build("billboard", shaders::kBillboardVertex, shaders::kBillboardFragment) ||
        !ribbon_.Build("ribbon", shaders::kRibbonVertex, shaders::kRibbonFragment))
        return false;
    // The array index is the PrimitiveMesh value, which is how DrawBuckets finds a mesh again.
    for (size_t i = 0; i < meshes_.size(); ++i) UploadMesh(static_cast<PrimitiveMesh>(i));
    glGenBuffers(1, &staticBuffer_);
    glGenBuffers(1, &dynamicBuffer_);
    // The sky reads no vertex attributes, but a core-profile context still requires some vertex
    // array to be bound for a draw.
    glGenVertexArrays(1, &skyVao_);

    // Two triangles forming a square of side 1 around the origin, so an instance's size is
    // directly its width in world units.
    const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, -0.5f, 0.5f};
    glGenVertexArrays(1, &quadVao_);
    glBindVertexArray(quadVao_);
    glGenBuffers(1, &quadVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glGenBuffers(1, &billboardInstances_);
    glBindBuffer(GL_ARRAY_BUFFER, billboardInstances_);
    // A BillboardInstance is read as two Vec4s, first position and size, then colour. The divisor
    // of 1 advances them once per instance instead of once per corner; the struct's layout must
    // stay in step with this.
    for (GLuint a = 1; a <= 2; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribPointer(a, 4, GL_FLOAT, GL_FALSE, sizeof(BillboardInstance),
                              reinterpret_cast<void*>((a - 1) * sizeof(Vec4)));
        glVertexAttribDivisor(a, 1);
    }

    glGenVertexArrays(1, &ribbonVao_);
    glBindVertexArray(ribbonVao_);
    glGenBuffers(1, &ribbonVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, ribbonVbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(RibbonVertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(RibbonVertex),
                          reinterpret_cast<void*>(offsetof(RibbonVertex, color)));
    glBindVertexArray(0);
    return true;
}

void SceneRenderer::UploadMesh(PrimitiveMesh kind) {
    MeshData data = BuildPrimitiveMesh(kind);
    GpuMesh& m = meshes_[static_cast<size_t>(kind)];
    glGenVertexArrays(1, &m.vao);
    glBindVertexArray(m.vao);
    glGenBuffers(1, &m.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
    glGenBuffers(1, &m.ibo);
    // The index buffer binding is stored in the vertex array, so it has to be made while that
    // array is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint16_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    m.indexCount = static_cast<GLsizei>(data.indices.size());
    // Six Vec4 attributes carry a MeshInstance. Only their enabling and per-instance stepping are
    // fixed here; DrawBuckets sets where they point before each draw.
    for (GLuint a = 3; a <= 8; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
}

// Packs the static buckets one after another into a single buffer and notes where each begins.
void SceneRenderer::UploadStatic(const DrawList& list) {
    uploadedStaticVersion_ = list.staticVersion;
    staticBuckets_.clear();
    scratchInstances_.clear();
    for (const MeshBucket& b : list.staticBuckets) {
        if (b.instances.empty()) continue;
        // The first index is the number of instances packed so far: buckets of 3 and 5 instances
        // start at 0 and 3.
        staticBuckets_.push_back({b.key, scratchInstances_.size(), b.instances.size()});
        scratchInstances_.insert(scratchInstances_.end(), b.instances.begin(), b.instances.end());
    }
    glBindBuffer(GL_ARRAY_BUFFER, staticBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratchInstances_.size() * sizeof(MeshInstance)),
                 scratchInstances_.data(), GL_STATIC_DRAW);
    BuildGroundGrid(list);
}

// Reduces each static box and plane to an upright-axis rectangle in x and z with one height, then
// files it in a grid. For a rotated or tilted object the rectangle encloses its four top corners
// and the height is that of the highest one. Other meshes do not count as ground.
void SceneRenderer::BuildGroundGrid(const DrawList& list) {
    tops_.clear();
    for (const MeshBucket& b : list.staticBuckets) {
        if (b.key.mesh != PrimitiveMesh::Box && b.key.mesh != PrimitiveMesh::Plane) continue;
        // Half the side and the top's height in mesh space: a plane is 10 wide and lies at 0, a
        // box is 1 wide with its top at 0.5.
        float half = b.key.mesh == PrimitiveMesh::Plane ? 5.f : 0.5f;
        float topY = b.key.mesh == PrimitiveMesh::Plane ? 0.f : 0.5f;
        for (const MeshInstance& inst : b.instances) {
            Vec2 lo{INFINITY}, hi{-INFINITY};
            float y = -INFINITY;
            for (float sx : {-half, half})
                for (float sz : {-half, half}) {
                    Vec3 p = Vec3(inst.model * Vec4(sx, topY, sz, 1.f));
                    lo = glm::min(lo, Vec2(p.x, p.z));
                    hi = glm::max(hi, Vec2(p.x, p.z));
                    y = std::max(y, p.y);
                }
            tops_.push_back({lo, hi, y});
        }
    }
    grid_.clear();
    // A grid size of zero and an empty grid mean that there is no ground at all, which GroundBelow
    // checks first.
    gridW_ = gridH_ = 0;
    if (tops_.empty()) return;
    Vec2 lo{INFINITY}, hi{-INFINITY};
    for (const TopFace& t : tops_) {
        lo = glm::min(lo, t.min);
        hi = glm::max(hi, t.max);
    }
    gridOrigin_ = lo;
    // The extra cell takes the remainder: a span of 10 gives 2 + 1 = 3 cells.
    gridW_ = std::clamp(static_cast<int>((hi.x - lo.x) / kGridCell) + 1, 1, 512);
    gridH_ = std::clamp(static_cast<int>((hi.y - lo.y) / kGridCell) + 1, 1, 512);
    grid_.resize(static_cast<size_t>(gridW_ * gridH_));
    auto cell = [&](float v, float origin, int n) {
        // The clamp keeps a face that ends at or past the grid's far edge in the last cell, so the
        // index stays in range.
        return std::clamp(static_cast<int>((v - origin) / kGridCell), 0, n - 1);
    };
    for (uint32_t i = 0; i < tops_.size(); ++i) {
        const TopFace& t = tops_[i];
        // A face is filed in each cell its rectangle touches, so a lookup needs one cell only.
        // From an origin of 0, a face from x 3 to 9 goes into columns 0, 1 and 2.
        for (int x = cell(t.min.x, lo.x, gridW_); x <= cell(t.max.x, lo.x, gridW_); ++x)
            for (int z = cell(t.min.y, lo.y, gridH_); z <= cell(t.max.y, lo.y, gridH_); ++z)
                grid_[static_cast<size_t>(z * gridW_ + x)].push_back(i);
    }
}

// Finds the highest top face under a point, or minus infinity when there is none; the caller has
// to test for that.
float SceneRenderer::GroundBelow(Vec3 feet) const {
    if (grid_.empty()) return -INFINITY;
    // Rounds down rather than towards zero, so a point just before the origin gives -1 and is
    // rejected instead of landing in cell 0.
    int x = static_cast<int>(std::floor((feet.x - gridOrigin_.x) / kGridCell));
    int z = static_cast<int>(std::floor((feet.z - gridOrigin_.y) / kGridCell));
    if (x < 0 || z < 0 || x >= gridW_ || z >= gridH_) return -INFINITY;
    float best = -INFINITY;
    for (uint32_t i : grid_[static_cast<size_t>(z * gridW_ + x)]) {
        const TopFace& t = tops_[i];
        if (feet.x < t.min.x || feet.x > t.max.x || feet.z < t.min.y || feet.z > t.max.y) continue;
        // The margin still finds the floor when the feet have sunk slightly into it. With feet at
        // height 1, a top at 1.1 counts and one at 1.2 is taken as overhead.
        if (t.y <= feet.y + 0.15f) best = std::max(best, t.y);
    }
    return best;
}

void SceneRenderer::DrawBuckets(GLuint buffer, const std::vector<UploadedBucket>& buckets,
                                TextureCache& textures, RenderStats& stats, bool isStatic) {
    // This binding is not part of a vertex array, so it survives the array changes in the loop and
    // is the buffer the pointers below refer to.
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    for (const UploadedBucket& b : buckets) {
        const GpuMesh& m = meshes_[static_cast<size_t>(b.key.mesh)];
        glBindVertexArray(m.vao);
        size_t base = b.first * sizeof(MeshInstance);
        // The draw call has no first-instance argument, so the attribute pointers are moved to the
        // bucket's start instead.
        for (GLuint a = 0; a < 6; ++a)
            glVertexAttribPointer(3 + a, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                                  reinterpret_cast<void*>(base + a * sizeof(Vec4)));
        textures.Bind(b.key.texture);
        // Sets a uniform of the program in use, so the lit program must be active before this
        // method is called.
        glUniform1f(lit_.Uniform("uEdgeShade"), b.key.mesh == PrimitiveMesh::Box ? 1.f : 0.f);
        glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_SHORT, nullptr,
                                static_cast<GLsizei>(b.count));
        ++stats.drawCalls;
        if (isStatic) ++stats.staticDrawCalls;
        stats.instances += b.count;
        stats.triangles += b.count * static_cast<size_t>(m.indexCount / 3);
    }
}

void SceneRenderer::Draw(const DrawList& list, TextureCache& textures, int width, int height,
                         RenderStats& stats) {
    glViewport(0, 0, width, height);
    const SceneLighting& light = list.lighting;
    glClearColor(light.clearColor.x, light.clearColor.y, light.clearColor.z, 1.f);
    // Clearing obeys the depth mask; with writes off the old depth values would stay.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // The window is still cleared, to the list's clear colour, and the statistics stay as they
    // were.
    if (!list.hasCamera) return;

    float aspect = static_cast<float>(width) / static_cast<float>(std::max(height, 1));
    Mat4 view = list.camera.View();
    Mat4 viewProjection = list.camera.Projection(aspect) * view;

    glEnable(GL_DEPTH_TEST);
    // Less-or-equal lets the sky, drawn at the far plane, pass against the cleared depth of 1; a
    // strict less would reject it.
    glDepthFunc(GL_LEQUAL);
    // Left-handed world and view: outward faces appear clockwise on screen.
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);

    if (list.staticVersion != uploadedStaticVersion_) UploadStatic(list);

    lit_.Use();
    SetMat4(lit_, "uViewProjection", viewProjection);
    SetVec3(lit_, "uLightDirection", math::Normalize(light.lightDirection));
    SetVec3(lit_, "uLightColor", light.lightColor * light.lightIntensity);
    Vec3 ambient = light.ambient * light.lightIntensity;
    // The ambient light is split into a slightly cool tone from above and a warmer, darker one
    // from below.
    SetVec3(lit_, "uAmbientSky", ambient * Vec3(0.95f, 1.f, 1.1f));
    SetVec3(lit_, "uAmbientGround", ambient * Vec3(0.7f, 0.66f, 0.62f));
    SetVec3(lit_, "uCameraPosition", list.camera.position);
    // Fog fades into whatever fills the background, so distant meshes blend into it without an
    // edge.
    SetVec3(lit_, "uFogColor", light.drawSky ? light.skyHorizon : light.clearColor);
    glUniform2f(lit_.Uniform("uFogRange"), light.fogStart, light.fogEnd);
    glUniform1i(lit_.Uniform("uTexture"), 0);
    DrawBuckets(staticBuffer_, staticBuckets_, textures, stats, true);

    dynamicBuckets_.clear();
    // The static upload used the same scratch vector, but its data is already in its own buffer.
    scratchInstances_.clear();
    for (const MeshBucket& b : list.dynamicBuckets) {
        if (b.instances.empty()) continue;
        dynamicBuckets_.push_back({b.key, scratchInstances_.size(), b.instances.size()});
        scratchInstances_.insert(scratchInstances_.end(), b.instances.begin(), b.instances.end());
    }
    if (!scratchInstances_.empty()) {
        glBindBuffer(GL_ARRAY_BUFFER, dynamicBuffer_);
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(scratchInstances_.size() * sizeof(MeshInstance)),
                     scratchInstances_.data(), GL_STREAM_DRAW);
        DrawBuckets(dynamicBuffer_, dynamicBuckets_, textures, stats, false);
    }

    if (light.drawSky) DrawSky(list, viewProjection);

    glEnable(GL_BLEND);
    // Alpha has its own factors so that the cleared alpha of 1 stays 1. Half-transparent smoke
    // gives 0.5 + 1 * 0.5 = 1; with the colour factors it would drop to 0.25 + 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Depth is still tested, so opaque meshes hide these effects, but the effects do not cut holes
    // into each other.
    glDepthMask(GL_FALSE);
    // Ribbon quads can wind either way on screen, so culling would drop some of them.
    glDisable(GL_CULL_FACE);
    DrawShadows(list, viewProjection, stats);
    DrawRibbons(list, viewProjection, stats);
    DrawParticles(list, viewProjection, stats);
    // Put back for whatever draws next, as GL keeps this state between calls.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

void SceneRenderer::DrawSky(const DrawList& list, const Mat4& viewProjection) {
    // Drawn after the opaque meshes at the far plane, so only uncovered pixels pay for it.
    sky_.Use();
    SetMat4(sky_, "uInverseViewProjection", glm::inverse(viewProjection));
    SetVec3(sky_, "uSkyTop", list.lighting.skyTop);
    SetVec3(sky_, "uSkyHorizon", list.lighting.skyHorizon);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(skyVao_);
    // No buffer feeds these three vertices, so the vertex shader has to make their positions
    // itself.
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

void SceneRenderer::DrawShadows(const DrawList& list, const Mat4& viewProjection, RenderStats& stats) {
    billboardScratch_.clear();
    for (const BlobShadow& s : list.shadows) {
        float ground = GroundBelow(s.feet);
        // With no ground found the blob lies at the feet, at full strength.
        if (!std::isfinite(ground)) ground = s.feet.y;
        // Feet slightly below the surface count as standing on it.
        float height = std::max(0.f, s.feet.y - ground);
        // Higher above the ground: a smaller and fainter blob.
        float fade = std::clamp(1.f - height / 4.f, 0.f, 1.f);
        if (fade <= 0.f) continue;
        // With radius 0.5 and feet 1 above the ground, the fade is 0.75, the diameter 1 * (0.6 +
        // 0.3) = 0.9 and the alpha about 0.34. From 4 units up there is no blob.
        float diameter = 2.f * s.radius * (0.6f + 0.4f * fade);
        billboardScratch_.push_back(
            {Vec4(s.feet.x, ground + 0.02f, s.feet.z, diameter), Vec4(0, 0, 0, 0.45f * fade)});
    }
    if (billboardScratch_.empty()) return;
    billboard_.Use();
    SetMat4(billboard_, "uViewProjection", viewProjection);
    // World X and Z as the quad's axes lay it flat; particles use the same program with the
    // camera's axes.
    SetVec3(billboard_, "uAxisU", {1, 0, 0});
    SetVec3(billboard_, "uAxisV", {0, 0, 1});
    glUniform1f(billboard_.Uniform("uSoftness"), 0.9f);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Together with the lift of 0.02, pulls the blob towards the viewer in depth, so it does not
    // flicker against the floor it lies on.
    glPolygonOffset(-1.f, -4.f);
    glBindVertexArray(quadVao_);
    glBindBuffer(GL_ARRAY_BUFFER, billboardInstances_);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(billboardScratch_.size() * sizeof(BillboardInstance)),
                 billboardScratch_.data(), GL_STREAM_DRAW);
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(billboardScratch_.size()));
    glDisable(GL_POLYGON_OFFSET_FILL);
    ++stats.drawCalls;
}

void SceneRenderer::DrawRibbons(const DrawList& list, const Mat4& viewProjection, RenderStats& stats) {
    ribbonVertices_.clear();
    Vec3 eye = list.camera.position;
    for (const Ribbon& r : list.ribbons) {
        if (r.count < 2) continue;
        const RibbonPoint* p = &list.ribbonPoints[r.first];
        for (size_t i = 0; i + 1 < r.count; ++i) {
            // Each segment is a quad facing the camera, two triangles.
            Vec3 a = p[i].position, b = p[i + 1].position;
            Vec3 along = b - a;
            // Perpendicular to both the segment and the line from its middle to the eye, so the
            // strip shows its full width.
            Vec3 side = math::Normalize(glm::cross(along, eye - (a + b) * 0.5f));
            Vec3 sa = side * (p[i].width * 0.5f), sb = side * (p[i + 1].width * 0.5f);
            RibbonVertex v0{a - sa, p[i].color}, v1{a + sa, p[i].color};
            RibbonVertex v2{b - sb, p[i + 1].color}, v3{b + sb, p[i + 1].color};
            // Six vertices per segment and no index buffer; v1 and v2 form the shared diagonal.
            ribbonVertices_.insert(ribbonVertices_.end(), {v0, v1, v2, v1, v3, v2});
        }
    }
    if (ribbonVertices_.empty()) return;
    ribbon_.Use();
    SetMat4(ribbon_, "uViewProjection", viewProjection);
    glBindVertexArray(ribbonVao_);
    glBindBuffer(GL_ARRAY_BUFFER, ribbonVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(ribbonVertices_.size() * sizeof(RibbonVertex)),
                 ribbonVertices_.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(ribbonVertices_.size()));
    ++stats.drawCalls;
}

void SceneRenderer::DrawParticles(const DrawList& list, const Mat4& viewProjection, RenderStats& stats) {
    if (list.particles.empty()) return;
    // Reuses the scratch and instance buffer of the shadows, whose draw has already been issued.
    billboardScratch_.clear();
    for (const ParticleQuad& q : list.particles)
        billboardScratch_.push_back({Vec4(q.position, q.size), q.color});
    billboard_.Use();
    SetMat4(billboard_, "uViewProjection", viewProjection);
    // The camera's right and up axes turn each quad parallel to the screen.
    SetVec3(billboard_, "uAxisU", list.camera.rotation * math::kRight);
    SetVec3(billboard_, "uAxisV", list.camera.rotation * math::kUp);
    glUniform1f(billboard_.Uniform("uSoftness"), 0.5f);
    glBindVertexArray(quadVao_);
    glBindBuffer(GL_ARRAY_BUFFER, billboardInstances_);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(billboardScratch_.size() * sizeof(BillboardInstance)),
                 billboardScratch_.data(), GL_STREAM_DRAW);
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(billboardScratch_.size()));
    ++stats.drawCalls;
}

}  // namespace engine
