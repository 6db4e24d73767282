#pragma once
// Texture ids by content texture name, and their GL textures. Id 0 is plain white. Assigning an
// id touches no GL (the scene collector does it headless too); Bind uploads a texture's pixels
// from the TextureLibrary the first time it is drawn, so it needs the GL context.
#include "engine/render/GlLibrary.h"

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/DrawList.h"

namespace engine {

class TextureLibrary;

class TextureCache {
public:
    TextureCache() = default;
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // Empty name: 0. A name the library lacks draws white (logged once, at upload).
    TextureId IdFor(const std::string& name);
    const std::string& NameOf(TextureId id) const;
    void SetLibrary(const TextureLibrary* library) { library_ = library; }
    // Binds the texture to unit 0.
    void Bind(TextureId id);

private:
    struct Entry {
        std::string name;
        GLuint gl = 0;
        bool tried = false;
    };
    GLuint Upload(Entry& e);
    std::vector<Entry> entries_;
    std::unordered_map<std::string, TextureId> byName_;
    const TextureLibrary* library_ = nullptr;
    GLuint white_ = 0;
};

}  // namespace engine
