#pragma once
// The content textures of an engine by name (the names that materials and sprites give), as
// RGBA8 pixels made by content code at start-up. Plain data: headless runs keep it too, and the
// GL renderer uploads a texture the first time something draws with it. A texture painted by a
// recipe is painted the first time it is looked up: a headless run, which draws nothing, never
// spends its start-up painting.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Engine.h"

namespace engine {

struct TexturePixels {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // rows bottom-up, like GL textures
    bool repeat = true;
};

// Pixels painted one at a time: paint(x, y, rgba) fills the four bytes of pixel (x, y).
struct TextureRecipe {
    using Paint = std::function<void(int x, int y, uint8_t* rgba)>;
    int width = 0, height = 0;
    Paint paint;
    bool repeat = true;
};

class TextureLibrary : public EngineSystem {
public:
    static TextureLibrary& Of(Engine& engine);

    // Replaces a texture of the same name. Pixels of the wrong size are refused with a log line.
    bool Add(std::string name, TexturePixels pixels);
    // Painted on the first Find. A recipe without a size or a brush is refused with a log line.
    bool Add(std::string name, TextureRecipe recipe);
    const TexturePixels* Find(std::string_view name) const;
    bool Has(std::string_view name) const { return textures_.count(std::string(name)) > 0; }
    size_t size() const { return textures_.size(); }

private:
    TextureLibrary() = default;
    struct Entry {
        TexturePixels pixels;
        TextureRecipe recipe;  // until painted
    };
    mutable std::unordered_map<std::string, Entry> textures_;
};

}  // namespace engine
