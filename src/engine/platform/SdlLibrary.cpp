#include "engine/platform/SdlLibrary.h"

#include "engine/core/Log.h"
#include "engine/platform/SharedLibrary.h"

#ifdef __EMSCRIPTEN__
// The browser build links the library in: nothing to open.
namespace engine::sdl_library {
bool Load() {
    return true;
}
}  // namespace engine::sdl_library
#else
namespace engine::sdl_library {

namespace {

struct Loaded {
    Loaded() {
        ok = library.loaded() && library.Bind(bound.CloseAudioDevice, "SDL_CloseAudioDevice") &&
             library.Bind(bound.ConvertSurfaceFormat, "SDL_ConvertSurfaceFormat") &&
             library.Bind(bound.CreateWindow, "SDL_CreateWindow") &&
             library.Bind(bound.DestroyWindow, "SDL_DestroyWindow") &&
             library.Bind(bound.FreeSurface, "SDL_FreeSurface") &&
             library.Bind(bound.GL_CreateContext, "SDL_GL_CreateContext") &&
             library.Bind(bound.GL_DeleteContext, "SDL_GL_DeleteContext") &&
             library.Bind(bound.GL_GetDrawableSize, "SDL_GL_GetDrawableSize") &&
             library.Bind(bound.GL_SetAttribute, "SDL_GL_SetAttribute") &&
             library.Bind(bound.GL_SetSwapInterval, "SDL_GL_SetSwapInterval") &&
             library.Bind(bound.GL_SwapWindow, "SDL_GL_SwapWindow") &&
             library.Bind(bound.GetCurrentAudioDriver, "SDL_GetCurrentAudioDriver") &&
             library.Bind(bound.GetCurrentVideoDriver, "SDL_GetCurrentVideoDriver") &&
             library.Bind(bound.GetError, "SDL_GetError") &&
             library.Bind(bound.GetWindowSize, "SDL_GetWindowSize") &&
             library.Bind(bound.InitSubSystem, "SDL_InitSubSystem") &&
             library.Bind(bound.LockSurface, "SDL_LockSurface") &&
             library.Bind(bound.OpenAudioDevice, "SDL_OpenAudioDevice") &&
             library.Bind(bound.PauseAudioDevice, "SDL_PauseAudioDevice") &&
             library.Bind(bound.PollEvent, "SDL_PollEvent") &&
             library.Bind(bound.QuitSubSystem, "SDL_QuitSubSystem") &&
             library.Bind(bound.SetHint, "SDL_SetHint") && library.Bind(bound.ShowCursor, "SDL_ShowCursor") &&
             library.Bind(bound.UnlockSurface, "SDL_UnlockSurface");
        if (ok)
            functions = bound;
        else
            engine::Log::Warning("window: cannot load libSDL2-2.0.so.0 ({})", library.error());
    }
    engine::SharedLibrary library{"libSDL2-2.0.so.0", "libSDL2.so"};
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

}  // namespace engine::sdl_library
#endif
