#include "engine/render/TtfLibrary.h"

#include "engine/core/Log.h"
#include "engine/platform/SharedLibrary.h"

#ifdef __EMSCRIPTEN__
// The browser build links the library in: nothing to open.
namespace engine::ttf_library {
bool Load() {
    return true;
}
}  // namespace engine::ttf_library
#else
namespace engine::ttf_library {

namespace {

struct Loaded {
    Loaded() {
        ok = library.loaded() && library.Bind(bound.CloseFont, "TTF_CloseFont") &&
             library.Bind(bound.FontAscent, "TTF_FontAscent") &&
             library.Bind(bound.FontLineSkip, "TTF_FontLineSkip") &&
             library.Bind(bound.GetFontKerningSizeGlyphs32, "TTF_GetFontKerningSizeGlyphs32") &&
             library.Bind(bound.GlyphMetrics32, "TTF_GlyphMetrics32") &&
             library.Bind(bound.Init, "TTF_Init") && library.Bind(bound.OpenFont, "TTF_OpenFont") &&
             library.Bind(bound.Quit, "TTF_Quit") &&
             library.Bind(bound.RenderGlyph32_Blended, "TTF_RenderGlyph32_Blended") &&
             library.Bind(bound.SetFontHinting, "TTF_SetFontHinting");
        if (ok)
            functions = bound;
        else
            engine::Log::Warning("fonts: cannot load libSDL2_ttf-2.0.so.0 ({})", library.error());
    }
    engine::SharedLibrary library{"libSDL2_ttf-2.0.so.0", "libSDL2_ttf.so"};
    Functions bound{}, functions{};
    bool ok = false;
};

const Loaded& Instance() {
    static const Loaded loaded;
    return loaded;
}

}  // namespace

bool Load() {
    return Instance().ok;
}

const Functions& Get() {
    return Instance().functions;
}

}  // namespace engine::ttf_library
#endif
