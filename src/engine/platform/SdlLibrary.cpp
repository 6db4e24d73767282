/*
 * Finds the SDL functions that the macros in SdlLibrary.h redirect to. Outside the browser build,
 * one static LazyLibrary stands behind both Load() and Get(), so a Load() that returned true is
 * what makes the table's pointers usable. The browser build needs only a Load() that reports
 * success, since its SDL calls are ordinary linked ones.
 */
#include "engine/platform/SdlLibrary.h"

#include "engine/platform/LazyLibrary.h"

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

// The && chain stops at the first symbol the library lacks, so true means that every pointer in
// Functions is set. A function added to the table needs a line here as well as its macro: left
// out, its pointer stays null and the first call through the macro crashes.
bool BindAll(engine::SharedLibrary& library, Functions& functions) {
    return library.Bind(functions.CloseAudioDevice, "SDL_CloseAudioDevice") &&
           library.Bind(functions.ConvertSurfaceFormat, "SDL_ConvertSurfaceFormat") &&
           library.Bind(functions.CreateWindow, "SDL_CreateWindow") &&
           library.Bind(functions.DestroyWindow, "SDL_DestroyWindow") &&
           library.Bind(functions.FreeSurface, "SDL_FreeSurface") &&
           library.Bind(functions.GL_CreateContext, "SDL_GL_CreateContext") &&
           library.Bind(functions.GL_DeleteContext, "SDL_GL_DeleteContext") &&
           library.Bind(functions.GL_GetDrawableSize, "SDL_GL_GetDrawableSize") &&
           library.Bind(functions.GL_SetAttribute, "SDL_GL_SetAttribute") &&
           library.Bind(functions.GL_SetSwapInterval, "SDL_GL_SetSwapInterval") &&
           library.Bind(functions.GL_SwapWindow, "SDL_GL_SwapWindow") &&
           library.Bind(functions.GetCurrentAudioDriver, "SDL_GetCurrentAudioDriver") &&
           library.Bind(functions.GetCurrentVideoDriver, "SDL_GetCurrentVideoDriver") &&
           library.Bind(functions.GetError, "SDL_GetError") &&
           library.Bind(functions.GetWindowSize, "SDL_GetWindowSize") &&
           library.Bind(functions.InitSubSystem, "SDL_InitSubSystem") &&
           library.Bind(functions.LockSurface, "SDL_LockSurface") &&
           library.Bind(functions.OpenAudioDevice, "SDL_OpenAudioDevice") &&
           library.Bind(functions.PauseAudioDevice, "SDL_PauseAudioDevice") &&
           library.Bind(functions.PollEvent, "SDL_PollEvent") &&
           library.Bind(functions.QuitSubSystem, "SDL_QuitSubSystem") &&
           library.Bind(functions.SetHint, "SDL_SetHint") &&
           library.Bind(functions.ShowCursor, "SDL_ShowCursor") &&
           library.Bind(functions.UnlockSurface, "SDL_UnlockSurface");
}

// The static is built on the first call, and C++ makes other threads that arrive meanwhile wait
// for it.
const engine::LazyLibrary<Functions>& Library() {
    static const engine::LazyLibrary<Functions> library("window", {"libSDL2-2.0.so.0", "libSDL2.so"},
                                                        BindAll);
    return library;
}

}  // namespace

bool Load() {
    return Library().loaded();
}

const Functions& Get() {
    return Library().functions();
}

}  // namespace engine::sdl_library
#endif
