#pragma once
// A picture for UI images and sprite renderers: a region of a texture, named. The texture is
// referred to by key (a content texture name or a downloaded texture's key); backends resolve it.
#include <string>

#include "engine/core/Math.h"
#include "engine/present/Rect.h"

namespace engine {

struct Sprite {
    std::string name;
    std::string texture;  // empty: the sprite is only a name (placeholder art)
    Rect rect;            // region of the texture, in texels
    Vec2 pivot{0.5f, 0.5f};

    bool empty() const { return name.empty() && texture.empty(); }
    bool operator==(const Sprite&) const = default;
};

}  // namespace engine
