#pragma once
// What makes an object visible. The component's enabled flag shows or hides it. Materials are
// shared between renderers until one asks for its own: material() copies the shared material
// once and from then on this renderer draws with (and sharedMaterial points at) that copy.
#include <memory>

#include "engine/core/Component.h"
#include "engine/present/Material.h"
#include "engine/present/Sprite.h"

namespace engine {

class Renderer : public Component {
public:
    std::shared_ptr<Material> sharedMaterial;
    bool isStatic = false;  // level geometry that never moves (batched by the backend)
    bool castShadows = true;

    // This renderer's own material instance, made from sharedMaterial (or a default) on first use.
    Material& material();
    bool hasOwnMaterial() const { return ownsMaterial_; }

private:
    bool ownsMaterial_ = false;
};

enum class MeshKind { Box, Capsule, Sphere, Cylinder, Plane, Quad };

// A primitive mesh sized by its object's scale (unit box, capsule 2 high and 1 wide, etc.).
class MeshRenderer : public Renderer {
public:
    MeshKind mesh = MeshKind::Box;
};

// A flat picture facing its object's -Z, for icons in the world.
class SpriteRenderer : public Renderer {
public:
    Sprite sprite;
    Color color = Color::White();
    bool flipX = false, flipY = false;
};

}  // namespace engine
