#include "engine/render/TextureCache.h"

namespace engine {

TextureCache::~TextureCache() {
    for (Entry& e : entries_)
        if (e.gl) glDeleteTextures(1, &e.gl);
    if (white_) glDeleteTextures(1, &white_);
}

TextureId TextureCache::Register(const std::string& key, int width, int height, std::vector<uint8_t> rgba,
                                 bool repeat) {
    if (auto it = byKey_.find(key); it != byKey_.end()) return it->second;
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
        return 0;
    entries_.push_back({width, height, std::move(rgba), repeat, 0});
    auto id = static_cast<TextureId>(entries_.size());
    byKey_.emplace(key, id);
    return id;
}

TextureId TextureCache::Find(const std::string& key) const {
    auto it = byKey_.find(key);
    return it == byKey_.end() ? 0 : it->second;
}

GLuint TextureCache::Upload(Entry& e) {
    glGenTextures(1, &e.gl);
    glBindTexture(GL_TEXTURE_2D, e.gl);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, e.width, e.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, e.pixels.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    GLint wrap = e.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    e.pixels.clear();
    e.pixels.shrink_to_fit();
    return e.gl;
}

void TextureCache::Bind(TextureId id) {
    glActiveTexture(GL_TEXTURE0);
    if (id > 0 && id <= entries_.size()) {
        Entry& e = entries_[id - 1];
        glBindTexture(GL_TEXTURE_2D, e.gl ? e.gl : Upload(e));
        return;
    }
    if (!white_) {
        const uint8_t pixel[4] = {255, 255, 255, 255};
        glGenTextures(1, &white_);
        glBindTexture(GL_TEXTURE_2D, white_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    glBindTexture(GL_TEXTURE_2D, white_);
}

}  // namespace engine
