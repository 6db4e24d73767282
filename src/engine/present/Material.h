#pragma once
// Surface parameters of a renderer: a colour, an optional texture, and texture offsets and scales
// by shader property name ("_BaseMap" is the main texture).
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/present/Color.h"

namespace engine {

class Material {
public:
    static constexpr std::string_view kBaseMap = "_BaseMap";

    std::string name;
    Color color = Color::White();
    std::string texture;  // content texture name; empty: plain colour

    // Unknown properties read as offset (0, 0) and scale (1, 1).
    Vec2 GetTextureOffset(std::string_view property) const;
    void SetTextureOffset(std::string_view property, Vec2 offset);
    Vec2 GetTextureScale(std::string_view property) const;
    void SetTextureScale(std::string_view property, Vec2 scale);

    Vec2 mainTextureOffset() const { return GetTextureOffset(kBaseMap); }
    void SetMainTextureOffset(Vec2 offset) { SetTextureOffset(kBaseMap, offset); }

private:
    struct Transform2D {
        std::string property;
        Vec2 offset{0.f};
        Vec2 scale{1.f};
    };
    const Transform2D* Find(std::string_view property) const;
    Transform2D& At(std::string_view property);
    // A material has one or two texture properties, and scrolling textures read and write theirs
    // every frame: a short list searched by name beats hashing a string made for the lookup.
    std::vector<Transform2D> textures_;
};

}  // namespace engine
