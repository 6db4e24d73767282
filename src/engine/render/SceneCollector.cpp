/*
 * Flattens the scene into a DrawList once per frame: camera, lights and fog, meshes, particles,
 * trails and shadows, then canvases, GUI commands and the overlay. Collect() fixes that order,
 * because lighting reads the camera's far distance and later UI items belong on top. Static meshes
 * are the exception to rebuilding each frame: their instances stay in the DrawList until a hash of
 * the static set changes, so the same DrawList must be passed in every time. The member vectors
 * are scratch space reused between frames.
 */
#include "engine/render/SceneCollector.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/present/Canvas.h"
#include "engine/present/CanvasGroup.h"
#include "engine/present/Gui.h"
#include "engine/present/Image.h"
#include "engine/present/Light.h"
#include "engine/present/ParticleSystem.h"
#include "engine/present/RectTransform.h"
#include "engine/present/RenderSettings.h"
#include "engine/present/Renderer.h"
#include "engine/present/Text.h"
#include "engine/present/TrailRenderer.h"
#include "engine/render/Camera.h"
#include "engine/render/CharacterRig.h"
#include "engine/render/TextureLibrary.h"

namespace engine {
namespace {

Vec3 Rgb(const Color& c) {
    return {c.r, c.g, c.b};
}
Vec4 Rgba(const Color& c) {
    return {c.r, c.g, c.b, c.a};
}

// No default case, so compilers can warn when a MeshKind is missing; the return after the switch
// covers a value outside the enum.
PrimitiveMesh ToPrimitive(MeshKind kind) {
    switch (kind) {
        case MeshKind::Box:
            return PrimitiveMesh::Box;
        case MeshKind::Capsule:
            return PrimitiveMesh::Capsule;
        case MeshKind::Sphere:
            return PrimitiveMesh::Sphere;
        case MeshKind::Cylinder:
            return PrimitiveMesh::Cylinder;
        case MeshKind::Plane:
            return PrimitiveMesh::Plane;
        case MeshKind::Quad:
            return PrimitiveMesh::Quad;
    }
    return PrimitiveMesh::Box;
}

// FNV-1a over raw bytes: a cheap signature of the static set.
void Mix(uint64_t& h, const void* data, size_t size) {
    const auto* p = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < size; ++i) {
        // Each step depends on the hash so far, so the order of the bytes counts: the same
        // renderers listed in another order give another signature.
        h ^= p[i];
        h *= 1099511628211ull;
    }
}

// Only the name is lowered, so word must be given in lower case: "panel" is found in "MainPanel",
// "Panel" in nothing.
bool NameHas(const std::string& name, std::string_view word) {
    auto it = std::search(name.begin(), name.end(), word.begin(), word.end(),
                          [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
    return it != name.end();
}

// The first match wins, so the order of the tests matters: "rounded" contains "round" and has to
// be caught before the circle words, and "KnobRing" becomes a ring. A name that matches nothing is
// drawn rounded.
UiSprite ShapeOf(const Sprite& sprite) {
    if (sprite.empty()) return UiSprite::Solid;
    const std::string& n = sprite.name;
    if (NameHas(n, "rounded") || NameHas(n, "panel") || NameHas(n, "button")) return UiSprite::Rounded;
    if (NameHas(n, "ring")) return UiSprite::Ring;
    if (NameHas(n, "circle") || NameHas(n, "knob") || NameHas(n, "handle") || NameHas(n, "dot") ||
        NameHas(n, "round") || NameHas(n, "joystick"))
        return UiSprite::Circle;
    if (NameHas(n, "white") || NameHas(n, "solid") || NameHas(n, "fill") || NameHas(n, "bar"))
        return UiSprite::Solid;
    return UiSprite::Rounded;
}

// Works only while both enums number their values alike; GlyphAtlas::Layout() splits that number
// into row and column with / 3 and % 3.
TextAlign ToAlign(TextAnchor a) {
    return static_cast<TextAlign>(static_cast<int>(a));
}

}  // namespace

void SceneCollector::Collect(Engine& engine, int width, int height, DrawList& out) {
    out.ClearFrame();
    CollectCamera(engine, out);
    CollectLighting(engine, out);
    CollectMeshes(engine, out);
    CollectEffects(engine, out);
    CollectCanvases(engine, width, height, out);
    CollectGui(engine, height, out);
    // Appended last, so that it lies over everything else. y grows upwards here: at height 720 the
    // plate spans 680 to 712, near the top left.
    if (!overlay_.empty()) {
        out.AddQuad({{8.f, static_cast<float>(height) - 40.f},
                     {330.f, static_cast<float>(height) - 8.f},
                     {0.f, 0.f, 0.f, 0.55f},
                     UiSprite::Rounded});
        out.AddText({overlay_,
                     {18.f, static_cast<float>(height) - 40.f},
                     {330.f, static_cast<float>(height) - 8.f},
                     20.f,
                     {0.9f, 1.f, 0.9f, 1.f},
                     TextAlign::MiddleLeft});
    }
}

// With no main camera the list's camera and sky fields are left as they are, which is why
// CollectLighting() tests hasCamera before it uses farClip.
void SceneCollector::CollectCamera(Engine& engine, DrawList& out) {
    Camera* camera = Camera::main(engine);
    if (!camera) return;
    out.hasCamera = true;
    out.camera.position = camera->transform().position();
    out.camera.rotation = camera->transform().rotation();
    out.camera.fieldOfView = camera->fieldOfView;
    out.camera.nearClip = camera->nearClipPlane;
    out.camera.farClip = camera->farClipPlane;
    out.lighting.drawSky = camera->clearFlags == CameraClearFlags::Skybox;
    out.lighting.clearColor = Rgb(camera->backgroundColor);
    out.lighting.skyTop = Rgb(camera->skyTop);
    out.lighting.skyHorizon = Rgb(camera->skyHorizon);
}

void SceneCollector::CollectLighting(Engine& engine, DrawList& out) {
    SceneLighting& l = out.lighting;
    l.lightIntensity = 1.f;
    // Black unless an enabled directional light is found, so a scene without one gets no direct
    // light. One such light is taken and further ones are ignored.
    l.lightColor = {0.f, 0.f, 0.f};
    if (Light* light = engine.FindObjectOfType<Light>(
            [](Light& x) { return x.enabled() && x.type == LightType::Directional; })) {
        l.lightDirection = light->transform().forward();
        l.lightColor = Rgb(light->color);
        l.lightIntensity = light->intensity;
    }
    RenderSettings& settings = RenderSettings::Of(engine);
    l.ambient = Rgb(settings.ambientLight) * settings.ambientIntensity;
    if (settings.fog) {
        l.fogStart = settings.fogStartDistance;
        // The end is kept past the start so the fog range does not shrink to nothing: 50 and 50
        // become 50 and 50.01.
        l.fogEnd = std::max(settings.fogEndDistance, settings.fogStartDistance + 0.01f);
    } else {
        // No fog asked for: the far distance still melts into the horizon.
        float far = out.hasCamera ? out.camera.farClip : 1000.f;
        l.fogStart = far * 0.3f;
        l.fogEnd = far;
    }
}

// Two passes: the first hashes the static renderers to see whether anything about them changed,
// the second builds instances, for dynamic renderers each frame and for static ones only after a
// change.
void SceneCollector::CollectMeshes(Engine& engine, DrawList& out) {
    uint64_t signature = 1469598103934665603ull;
    engine.FindObjectsOfType(renderers_);
    auto instanceOf = [&](MeshRenderer& r, MeshBucketKey& key) {
        MeshInstance inst;
        inst.model = r.transform().localToWorldMatrix();
        const Material* m = r.sharedMaterial.get();
        key = {ToPrimitive(r.mesh), 0};
        if (m) {
            inst.color = Rgba(m->color);
            key.texture = textures_.IdFor(m->texture);
            Vec2 offset = m->GetTextureOffset(Material::kBaseMap),
                 scale = m->GetTextureScale(Material::kBaseMap);
            inst.uvOffsetScale = {offset.x, offset.y, scale.x, scale.y};
        } else {
            inst.color = {0.8f, 0.8f, 0.8f, 1.f};
        }
        return inst;
    };
    // The static set's signature from cheap facts: which renderers, their transforms' versions,
    // their meshes and their materials' contents (hashed once per material and frame).
    materialHashes_.clear();
    // The list is searched linearly and stops growing at 32 materials; later ones are hashed again
    // for each renderer, which costs time but gives the same result. A null material hashes to the
    // bare seed.
    auto materialHash = [&](const Material* m) {
        for (const auto& [material, hash] : materialHashes_)
            if (material == m) return hash;
        uint64_t h = 1469598103934665603ull;
        if (m) {
            Vec2 offset = m->GetTextureOffset(Material::kBaseMap),
                 scale = m->GetTextureScale(Material::kBaseMap);
            // Hashing the name first gives Mix() a fixed-size value; the raw bytes of the string
            // object would include its pointer and not reliably the text.
            size_t texture = std::hash<std::string>{}(m->texture);
            Mix(h, &m->color, sizeof m->color);
            Mix(h, &offset, sizeof offset);
            Mix(h, &scale, sizeof scale);
            Mix(h, &texture, sizeof texture);
        }
        if (materialHashes_.size() < 32) materialHashes_.emplace_back(m, h);
        return h;
    };
    // Disabled renderers are left out, so switching one on or off changes the signature. The
    // pointer tells renderers apart, and the transform's version stands in for its matrix.
    for (MeshRenderer* r : renderers_) {
        if (!r->enabled() || !r->isStatic) continue;
        const void* ptr = r;
        unsigned version = r->transform().version();
        uint64_t material = materialHash(r->sharedMaterial.get());
        Mix(signature, &ptr, sizeof ptr);
        Mix(signature, &version, sizeof version);
        Mix(signature, &r->mesh, sizeof r->mesh);
        Mix(signature, &material, sizeof material);
    }
    bool staticChanged = signature != staticSignature_;
    // Old instances go but the buckets stay, ready to be refilled below. The version moves only
    // here, so an unchanged number means the static instances were not rebuilt.
    if (staticChanged) {
        staticSignature_ = signature;
        ++staticVersion_;
        for (MeshBucket& b : out.staticBuckets) b.instances.clear();
    }
    out.staticVersion = staticVersion_;
    for (MeshRenderer* r : renderers_) {
        // With an unchanged signature the static instances from the earlier frame are still in the
        // list; adding them again would draw them twice.
        if (!r->enabled() || (r->isStatic && !staticChanged)) continue;
        MeshBucketKey key;
        MeshInstance inst = instanceOf(*r, key);
        if (inst.color.w <= 0.f) continue;
        (r->isStatic ? DrawList::Bucket(out.staticBuckets, key) : out.DynamicBucket(key))
            .instances.push_back(inst);
    }
}

void SceneCollector::CollectEffects(Engine& engine, DrawList& out) {
    engine.FindObjectsOfType(particleSystems_);
    for (ParticleSystem* ps : particleSystems_) {
        if (!ps->enabled() || ps->particles().empty()) continue;
        bool local = ps->main.simulationSpace == SimulationSpace::Local;
        Mat4 toWorld = local ? ps->transform().localToWorldMatrix() : Mat4(1.f);
        for (const Particle& p : ps->particles()) {
            // 1 at birth and 0 at the end; a start lifetime of zero counts as 1 instead of being
            // divided by.
            float life = p.startLifetime > 0.f ? math::Clamp01(p.remainingLifetime / p.startLifetime) : 1.f;
            Vec3 position = local ? Vec3(toWorld * Vec4(p.position, 1.f)) : p.position;
            Vec4 color = Rgba(p.startColor);
            // Full alpha for the first half of the life, then a linear fade: life 0.25 gives 0.5.
            color.w *= std::min(1.f, life * 2.f);
            // Size shrinks from the full start size to 35 % of it: at life 0.25 the factor is 0.35
            // + 0.65 × 0.5 = 0.675.
            out.particles.push_back({position, p.startSize * (0.35f + 0.65f * std::sqrt(life)), color});
        }
    }
    double now = engine.time();
    engine.FindObjectsOfType(trails_);
    for (TrailRenderer* trail : trails_) {
        if (!trail->enabled() || trail->points().empty() || trail->time <= 0.f) continue;
        Ribbon ribbon{out.ribbonPoints.size(), 0};
        auto add = [&](Vec3 position, double age) {
            float t = math::Clamp01(static_cast<float>(age) / trail->time);
            Color c = Color::Lerp(trail->startColor, trail->endColor, t);
            out.ribbonPoints.push_back(
                {position, math::LerpUnclamped(trail->startWidth, trail->endWidth, t), Rgba(c)});
        };
        for (const TrailRenderer::Point& p : trail->points()) add(p.position, now - p.birthTime);
        // The trail reaches up to the object itself.
        if (trail->emitting) add(trail->transform().position(), 0.0);
        ribbon.count = out.ribbonPoints.size() - ribbon.first;
        // One point makes no strip. It stays in ribbonPoints, but no ribbon refers to it.
        if (ribbon.count >= 2) out.ribbons.push_back(ribbon);
    }
    engine.FindObjectsOfType(rigs_);
    for (CharacterRig* rig : rigs_)
        if (rig->enabled() && rig->castBlobShadow)
            out.shadows.push_back({rig->transform().position(), rig->shadowRadius});
}

void SceneCollector::CollectCanvases(Engine& engine, int width, int height, DrawList& out) {
    (void)width;
    (void)height;
    canvases_.clear();
    // Root canvases only: CollectGraphics() walks the whole tree below each, so a nested canvas
    // would otherwise be drawn twice.
    engine.FindObjectsOfType(found_);
    for (Canvas* c : found_)
        if (c->enabled() && c->isRootCanvas()) canvases_.push_back(c);
    // By sorting order, ties in scene order. An insertion sort: a handful of canvases, and
    // std::stable_sort takes a buffer from the heap on every call.
    for (size_t i = 1; i < canvases_.size(); ++i)
        for (size_t j = i; j > 0 && canvases_[j]->sortingOrder < canvases_[j - 1]->sortingOrder; --j)
            std::swap(canvases_[j], canvases_[j - 1]);
    for (Canvas* c : canvases_) CollectGraphics(c->transform(), out);
}

// Depth first, parent before children and siblings in order, so later objects land on top. An
// inactive object cuts off its whole subtree.
void SceneCollector::CollectGraphics(Transform& node, DrawList& out) {
    GameObject& object = node.gameObject();
    if (!object.activeInHierarchy()) return;
    for (const auto& component : object.components())
        if (auto* g = dynamic_cast<Graphic*>(component.get()); g && g->enabled() && !g->destroyed())
            AddGraphic(*g, out);
    for (Transform* child : node.children()) CollectGraphics(*child, out);
}

void SceneCollector::AddGraphic(Graphic& g, DrawList& out) {
    RectTransform* rt = g.rectTransform();
    if (!rt) return;
    Rect r = rt->GetWorldRect();
    Vec4 color = Rgba(g.drawnColor());
    color.w *= CanvasGroup::EffectOn(g.gameObject()).alpha;
    if (color.w <= 0.f || r.width <= 0.f || r.height <= 0.f) return;
    if (auto* image = dynamic_cast<Image*>(&g)) {
        UiQuad q;
        q.min = r.min();
        q.max = r.max();
        q.color = color;
        q.sprite = ShapeOf(image->sprite);
        if (!image->sprite.texture.empty()) {
            q.texture = textures_.IdFor(image->sprite.texture);
            const TexturePixels* px = TextureLibrary::Of(g.engine()).Find(image->sprite.texture);
            const Rect& sr = image->sprite.rect;
            // Sprite rectangles are in texture pixels: x 64 and width 32 in a texture 256 wide
            // give u from 0.25 to 0.375. Without pixels or with an empty rectangle the quad keeps
            // its default coordinates.
            if (px && sr.width > 0.f && sr.height > 0.f) {
                q.uvMin = {sr.x / static_cast<float>(px->width), sr.y / static_cast<float>(px->height)};
                q.uvMax = {(sr.x + sr.width) / static_cast<float>(px->width),
                           (sr.y + sr.height) / static_cast<float>(px->height)};
            }
        }
        switch (image->fillMethod) {
            case FillMethod::None:
                q.fill = UiFill::None;
                break;
            case FillMethod::Horizontal:
                q.fill = UiFill::Horizontal;
                break;
            case FillMethod::Radial360:
                q.fill = UiFill::Radial;
                break;
        }
        q.fillAmount = image->fillAmount();
        q.fillClockwise = image->fillClockwise;
        q.fillOrigin = image->fillOrigin;
        out.AddQuad(q);
        return;
    }
    if (auto* text = dynamic_cast<Text*>(&g)) {
        if (text->text.empty()) return;
        // Canvas units to screen pixels: size 20 at a scale of 1.5 gives 30.
        float pixels = static_cast<float>(text->fontSize) * rt->ScreenScale().y;
        out.AddText({text->text, r.min(), r.max(), pixels, color, ToAlign(text->alignment)});
    }
}

void SceneCollector::CollectGui(Engine& engine, int height, DrawList& out) {
    auto* gui = engine.GetSystem<GuiState>();
    if (!gui) return;
    for (const GuiDrawCommand& c : gui->commands()) {
        if (c.color.a <= 0.f) continue;
        // GUI rectangles count from the top-left corner.
        Vec2 min{c.rect.x, static_cast<float>(height) - (c.rect.y + c.rect.height)};
        // At height 720 a rectangle with y 10 and height 30 spans 680 to 710 from the bottom.
        Vec2 max{c.rect.x + c.rect.width, static_cast<float>(height) - c.rect.y};
        // The tint multiplies plate and text alike; a box at alpha 0.5 gets 0.82 × 0.5 = 0.41.
        Vec4 tint = Rgba(c.color);
        // The skin is a translucent dark plate; a box drawn in a fully opaque colour stays opaque
        // (the backdrop of a full-screen ad: nothing of the game shows through it).
        bool opaque = c.kind == GuiDrawCommand::Kind::Box && c.color.a >= 1.f;
        if (c.kind != GuiDrawCommand::Kind::Label)
            out.AddQuad(
                {min, max, Vec4(0.13f, 0.14f, 0.17f, opaque ? 1.f : 0.82f) * tint, UiSprite::Rounded});
        if (!c.text.empty())
            out.AddText({c.text, min, max, static_cast<float>(c.style.fontSize),
                         Rgba(c.style.textColor) * tint, ToAlign(c.style.alignment)});
    }
}

}  // namespace engine
