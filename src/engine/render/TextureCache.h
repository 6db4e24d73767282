#pragma once
// GL textures by id. Id 0 is plain white; others are registered from RGBA8 pixels (procedural
// textures of materials, sprite sheets) and uploaded on first use.
#include <epoxy/gl.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/DrawList.h"

namespace engine {

class TextureCache {
  public:
    TextureCache() = default;
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // Same key, same id (the pixels of a known key are not replaced).
    TextureId Register(const std::string& key, int width, int height, std::vector<uint8_t> rgba, bool repeat = true);
    TextureId Find(const std::string& key) const;
    // Binds the texture to unit 0 (white for an unknown id).
    void Bind(TextureId id);

  private:
    struct Entry {
        int width = 0, height = 0;
        std::vector<uint8_t> pixels;
        bool repeat = true;
        GLuint gl = 0;
    };
    GLuint Upload(Entry& e);
    std::vector<Entry> entries_;
    std::unordered_map<std::string, TextureId> byKey_;
    GLuint white_ = 0;
};

}  // namespace engine
