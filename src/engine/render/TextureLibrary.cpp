/*
 * Keeps one entry per texture name, holding either finished pixels or a recipe still to be
 * painted. Both Add overloads check their input before storing, so Find can size and fill the
 * buffer without checking again. Find turns a recipe into pixels in place, which is why the map is
 * mutable.
 */
#include "engine/render/TextureLibrary.h"

#include <memory>

#include "engine/core/Log.h"

namespace engine {

TextureLibrary& TextureLibrary::Of(Engine& engine) {
    if (auto* library = engine.GetSystem<TextureLibrary>()) return *library;
    auto library = std::unique_ptr<TextureLibrary>(new TextureLibrary());
    // Taken before the move, which leaves the unique_ptr empty.
    TextureLibrary& ref = *library;
    engine.AddSystem(std::move(library));
    return ref;
}

bool TextureLibrary::Add(std::string name, TexturePixels pixels) {
    // Negative sizes are clamped to 0 before the cast, which would otherwise wrap them to huge
    // values; a 2x3 texture needs 24 bytes.
    size_t expected =
        static_cast<size_t>(std::max(pixels.width, 0)) * static_cast<size_t>(std::max(pixels.height, 0)) * 4;
    if (pixels.width <= 0 || pixels.height <= 0 || pixels.rgba.size() != expected) {
        Log::Error("texture '{}': {}x{} does not match {} bytes of pixels; not added", name, pixels.width,
                   pixels.height, pixels.rgba.size());
        return false;
    }
    textures_[std::move(name)] = Entry{std::move(pixels), {}};
    return true;
}

bool TextureLibrary::Add(std::string name, TextureRecipe recipe) {
    if (recipe.width <= 0 || recipe.height <= 0 || !recipe.paint) {
        Log::Error("texture '{}': a {}x{} recipe{} is not a texture; not added", name, recipe.width,
                   recipe.height, recipe.paint ? "" : " without a brush");
        return false;
    }
    textures_[std::move(name)] = Entry{{}, std::move(recipe)};
    return true;
}

// Null for an unknown name. The pointer refers into the map's entry, so adding the same name again
// changes what it points to.
const TexturePixels* TextureLibrary::Find(std::string_view name) const {
    auto it = textures_.find(std::string(name));
    if (it == textures_.end()) return nullptr;
    Entry& entry = it->second;
    if (TextureRecipe& recipe = entry.recipe; recipe.paint) {
        TexturePixels& t = entry.pixels;
        t.width = recipe.width;
        t.height = recipe.height;
        t.repeat = recipe.repeat;
        t.rgba.resize(static_cast<size_t>(t.width) * static_cast<size_t>(t.height) * 4);
        for (int y = 0; y < t.height; ++y)
            for (int x = 0; x < t.width; ++x)
                recipe.paint(x, y, &t.rgba[(static_cast<size_t>(y) * static_cast<size_t>(t.width) + x) * 4]);
        // An empty paint marks the entry as painted, so later lookups skip the loop.
        recipe = {};
    }
    return &entry.pixels;
}

}  // namespace engine
