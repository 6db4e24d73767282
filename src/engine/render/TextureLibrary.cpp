/*
 * Keeps named pixel images in a map owned by an engine system. The system is created on the first
 * request for it, and images are checked for size before they are stored.
 */
#include "engine/render/TextureLibrary.h"

#include <memory>

#include "engine/core/Log.h"

namespace engine {

TextureLibrary& TextureLibrary::Of(Engine& engine) {
    if (auto* library = engine.GetSystem<TextureLibrary>()) return *library;
    auto library = std::unique_ptr<TextureLibrary>(new TextureLibrary());
    TextureLibrary& ref = *library;
    engine.AddSystem(std::move(library));
    return ref;
}

bool TextureLibrary::Add(std::string name, TexturePixels pixels) {
    // Negative sides count as 0, as a cast to size_t would make them huge. A 2x2 image needs 16
    // bytes.
    size_t expected =
        static_cast<size_t>(std::max(pixels.width, 0)) * static_cast<size_t>(std::max(pixels.height, 0)) * 4;
    if (pixels.width <= 0 || pixels.height <= 0 || pixels.rgba.size() != expected) {
        Log::Error("texture '{}': {}x{} does not match {} bytes of pixels; not added", name, pixels.width,
                   pixels.height, pixels.rgba.size());
        return false;
    }
    // Replacing a name reuses its map element, so a pointer from an earlier Find then sees the new
    // pixels.
    textures_[std::move(name)] = std::move(pixels);
    return true;
}

const TexturePixels* TextureLibrary::Find(std::string_view name) const {
    auto it = textures_.find(std::string(name));
    return it == textures_.end() ? nullptr : &it->second;
}

}  // namespace engine
