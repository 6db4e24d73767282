/*
 * Hands out small numeric ids for texture names and turns them into GL textures on demand. IdFor
 * only records a name; the first Bind of that id looks up its pixels and uploads them, and later
 * ones reuse the result. Ids that are 0, out of range or without pixels fall back to a shared
 * white texel, so vertex colours show unchanged.
 */
#include "engine/render/TextureCache.h"

#include "engine/core/Log.h"
#include "engine/render/TextureLibrary.h"

namespace engine {

// The GL context must still be current here if anything was uploaded.
TextureCache::~TextureCache() {
    for (Entry& e : entries_)
        if (e.gl) glDeleteTextures(1, &e.gl);
    if (white_) glDeleteTextures(1, &white_);
}

TextureId TextureCache::IdFor(const std::string& name) {
    if (name.empty()) return 0;
    if (auto it = byName_.find(name); it != byName_.end()) return it->second;
    entries_.push_back({name, 0, false});
    // Taken after the push, so an id is the index plus one: the first name gets 1 and sits in
    // entries_[0], leaving 0 free for white.
    auto id = static_cast<TextureId>(entries_.size());
    byName_.emplace(name, id);
    return id;
}

const std::string& TextureCache::NameOf(TextureId id) const {
    static const std::string none;
    return id > 0 && id <= entries_.size() ? entries_[id - 1].name : none;
}

GLuint TextureCache::Upload(Entry& e) {
    // Set before the lookup, so a missing name is searched and logged once and not on every draw.
    // A texture added to the library after that is not picked up.
    e.tried = true;
    const TexturePixels* pixels = library_ ? library_->Find(e.name) : nullptr;
    if (!pixels) {
        Log::Warning("texture '{}' is not in the texture library; drawn plain", e.name);
        return 0;
    }
    glGenTextures(1, &e.gl);
    glBindTexture(GL_TEXTURE_2D, e.gl);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, pixels->width, pixels->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 pixels->rgba.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    GLint wrap = pixels->repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    return e.gl;
}

void TextureCache::Bind(TextureId id) {
    glActiveTexture(GL_TEXTURE0);
    if (id > 0 && id <= entries_.size()) {
        Entry& e = entries_[id - 1];
        if (e.gl || (!e.tried && Upload(e))) {
            glBindTexture(GL_TEXTURE_2D, e.gl);
            return;
        }
    }
    if (!white_) {
        const uint8_t pixel[4] = {255, 255, 255, 255};
        glGenTextures(1, &white_);
        glBindTexture(GL_TEXTURE_2D, white_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        // The default minifying filter expects mipmaps, and this texture has none; without this
        // line it would be incomplete and not sample white.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    glBindTexture(GL_TEXTURE_2D, white_);
}

}  // namespace engine
