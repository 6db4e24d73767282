#include "engine/present/Material.h"

namespace engine {

Vec2 Material::GetTextureOffset(std::string_view property) const {
    auto it = textures_.find(std::string(property));
    return it == textures_.end() ? Vec2(0.f) : it->second.offset;
}

void Material::SetTextureOffset(std::string_view property, Vec2 offset) {
    textures_[std::string(property)].offset = offset;
}

Vec2 Material::GetTextureScale(std::string_view property) const {
    auto it = textures_.find(std::string(property));
    return it == textures_.end() ? Vec2(1.f) : it->second.scale;
}

void Material::SetTextureScale(std::string_view property, Vec2 scale) {
    textures_[std::string(property)].scale = scale;
}

}  // namespace engine
