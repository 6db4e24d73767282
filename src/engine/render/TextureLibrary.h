#pragma once
// The content textures of an engine by name (the names that materials and sprites give), as
// RGBA8 pixels made by content code at start-up. Plain data: headless runs keep it too, and the
// GL renderer uploads a texture the first time something draws with it.
#include <cstdint>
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

class TextureLibrary : public EngineSystem {
public:
    static TextureLibrary& Of(Engine& engine);

    // Replaces a texture of the same name. Pixels of the wrong size are refused with a log line.
    bool Add(std::string name, TexturePixels pixels);
    const TexturePixels* Find(std::string_view name) const;
    size_t size() const { return textures_.size(); }

private:
    TextureLibrary() = default;
    std::unordered_map<std::string, TexturePixels> textures_;
};

}  // namespace engine
