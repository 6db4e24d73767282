/*
 * Copies the material on the first call, so edits through the reference leave other renderers'
 * shared one unchanged.
 */
#include "engine/present/Renderer.h"

namespace engine {

Material& Renderer::material() {
    if (!ownsMaterial_) {
        sharedMaterial =
            sharedMaterial ? std::make_shared<Material>(*sharedMaterial) : std::make_shared<Material>();
        ownsMaterial_ = true;
    }
    return *sharedMaterial;
}

}  // namespace engine
