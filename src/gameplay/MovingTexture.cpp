/*
 * Scrolls the base map of the object's renderer by adding moveDirection to its offset on each
 * update, so the speed follows the frame rate; without a renderer, or with framesUnseen set,
 * nothing moves.
 */
#include "gameplay/MovingTexture.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/present/Material.h"
#include "engine/present/Renderer.h"

namespace gameplay {

void MovingTexture::Start() {
    rendererer = gameObject().GetComponent<engine::Renderer>();
}

void MovingTexture::Update() {
    if (!rendererer || engine().options().framesUnseen) return;
    engine::Material& material = rendererer->material();
    material.SetTextureOffset(engine::Material::kBaseMap,
                              material.GetTextureOffset(engine::Material::kBaseMap) + moveDirection);
}

}  // namespace gameplay
