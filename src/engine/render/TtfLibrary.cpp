/*
 * Binds the font library's functions into one table through a lazily opened shared library, which
 * Load and Get both reach through the same static object. In the browser build Load just reports
 * success.
 */
#include "engine/render/TtfLibrary.h"

#include "engine/platform/LazyLibrary.h"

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

// Stops at the first name that fails to bind. A new TTF function needs its field and macro in the
// header and a line here.
bool BindAll(engine::SharedLibrary& library, Functions& functions) {
    return library.Bind(functions.CloseFont, "TTF_CloseFont") &&
           library.Bind(functions.FontAscent, "TTF_FontAscent") &&
           library.Bind(functions.FontLineSkip, "TTF_FontLineSkip") &&
           library.Bind(functions.GetFontKerningSizeGlyphs32, "TTF_GetFontKerningSizeGlyphs32") &&
           library.Bind(functions.GlyphMetrics32, "TTF_GlyphMetrics32") &&
           library.Bind(functions.Init, "TTF_Init") && library.Bind(functions.OpenFont, "TTF_OpenFont") &&
           library.Bind(functions.Quit, "TTF_Quit") &&
           library.Bind(functions.RenderGlyph32_Blended, "TTF_RenderGlyph32_Blended") &&
           library.Bind(functions.SetFontHinting, "TTF_SetFontHinting");
}

// The function-local static is constructed once, on the first call, even when several threads
// arrive together.
const engine::LazyLibrary<Functions>& Library() {
    static const engine::LazyLibrary<Functions> library("fonts", {"libSDL2_ttf-2.0.so.0", "libSDL2_ttf.so"},
                                                        BindAll);
    return library;
}

}  // namespace

bool Load() {
    return Library().loaded();
}

// Call only after Load() has returned true, since the pointers start out null.
const Functions& Get() {
    return Library().functions();
}

}  // namespace engine::ttf_library
#endif
