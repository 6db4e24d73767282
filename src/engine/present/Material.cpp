/*
 * Keeps texture offsets and scales in a list with one entry per property name. Getters leave the
 * list alone and fall back to defaults, while setters add the entry they need.
 */
#include "engine/present/Material.h"

namespace engine {

const Material::Transform2D* Material::Find(std::string_view property) const {
    for (const Transform2D& t : textures_)
        if (t.property == property) return &t;
    return nullptr;
}

// The returned reference holds only until another property is added, which may move the list's
// storage.
Material::Transform2D& Material::At(std::string_view property) {
    for (Transform2D& t : textures_)
        if (t.property == property) return t;
    return textures_.emplace_back(Transform2D{std::string(property)});
}

Vec2 Material::GetTextureOffset(std::string_view property) const {
    const Transform2D* t = Find(property);
    return t ? t->offset : Vec2(0.f);
}

void Material::SetTextureOffset(std::string_view property, Vec2 offset) {
    At(property).offset = offset;
}

Vec2 Material::GetTextureScale(std::string_view property) const {
    const Transform2D* t = Find(property);
    return t ? t->scale : Vec2(1.f);
}

void Material::SetTextureScale(std::string_view property, Vec2 scale) {
    At(property).scale = scale;
}

}  // namespace engine
