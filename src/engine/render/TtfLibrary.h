#pragma once
// libSDL2_ttf (with FreeType and HarfBuzz), opened when the first font is: only a window draws
// text. Include this instead of <SDL2/SDL_ttf.h>, and call Load() before the first TTF function.
#include <SDL2/SDL_ttf.h>

#include "engine/platform/SdlLibrary.h"

namespace engine::ttf_library {

// The functions the game calls, bound from the library.
struct Functions {
    decltype(&::TTF_CloseFont) CloseFont = nullptr;
    decltype(&::TTF_FontAscent) FontAscent = nullptr;
    decltype(&::TTF_FontLineSkip) FontLineSkip = nullptr;
    decltype(&::TTF_GetFontKerningSizeGlyphs32) GetFontKerningSizeGlyphs32 = nullptr;
    decltype(&::TTF_GlyphMetrics32) GlyphMetrics32 = nullptr;
    decltype(&::TTF_Init) Init = nullptr;
    decltype(&::TTF_OpenFont) OpenFont = nullptr;
    decltype(&::TTF_Quit) Quit = nullptr;
    decltype(&::TTF_RenderGlyph32_Blended) RenderGlyph32_Blended = nullptr;
    decltype(&::TTF_SetFontHinting) SetFontHinting = nullptr;
};

// Opens the library on the first call (once per process, from any thread); false, with one log line
// saying why, when it cannot be opened or lacks a function.
bool Load();
// The bound functions: valid after Load() returned true.
const Functions& Get();

}  // namespace engine::ttf_library

// The browser build links the library in: its calls go to it directly.
#ifndef __EMSCRIPTEN__
// The calls below go through the table, so that nothing links the library itself.
#define TTF_CloseFont ::engine::ttf_library::Get().CloseFont
#define TTF_FontAscent ::engine::ttf_library::Get().FontAscent
#define TTF_FontLineSkip ::engine::ttf_library::Get().FontLineSkip
#define TTF_GetFontKerningSizeGlyphs32 ::engine::ttf_library::Get().GetFontKerningSizeGlyphs32
#define TTF_GlyphMetrics32 ::engine::ttf_library::Get().GlyphMetrics32
#define TTF_Init ::engine::ttf_library::Get().Init
#define TTF_OpenFont ::engine::ttf_library::Get().OpenFont
#define TTF_Quit ::engine::ttf_library::Get().Quit
#define TTF_RenderGlyph32_Blended ::engine::ttf_library::Get().RenderGlyph32_Blended
#define TTF_SetFontHinting ::engine::ttf_library::Get().SetFontHinting
#endif
