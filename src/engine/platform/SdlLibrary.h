#pragma once
// libSDL2, opened when a window or the sound device is first wanted: a headless run never loads it
// (nor the X11, Wayland, PulseAudio and ALSA libraries it pulls in). Include this instead of
// <SDL2/SDL.h> where SDL is called, and call Load() before the first SDL function.
#include <SDL2/SDL.h>

namespace engine::sdl_library {

// The functions the game calls, bound from the library.
struct Functions {
    decltype(&::SDL_CloseAudioDevice) CloseAudioDevice = nullptr;
    decltype(&::SDL_ConvertSurfaceFormat) ConvertSurfaceFormat = nullptr;
    decltype(&::SDL_CreateWindow) CreateWindow = nullptr;
    decltype(&::SDL_DestroyWindow) DestroyWindow = nullptr;
    decltype(&::SDL_FreeSurface) FreeSurface = nullptr;
    decltype(&::SDL_GL_CreateContext) GL_CreateContext = nullptr;
    decltype(&::SDL_GL_DeleteContext) GL_DeleteContext = nullptr;
    decltype(&::SDL_GL_GetDrawableSize) GL_GetDrawableSize = nullptr;
    decltype(&::SDL_GL_SetAttribute) GL_SetAttribute = nullptr;
    decltype(&::SDL_GL_SetSwapInterval) GL_SetSwapInterval = nullptr;
    decltype(&::SDL_GL_SwapWindow) GL_SwapWindow = nullptr;
    decltype(&::SDL_GetCurrentAudioDriver) GetCurrentAudioDriver = nullptr;
    decltype(&::SDL_GetCurrentVideoDriver) GetCurrentVideoDriver = nullptr;
    decltype(&::SDL_GetError) GetError = nullptr;
    decltype(&::SDL_GetWindowSize) GetWindowSize = nullptr;
    decltype(&::SDL_InitSubSystem) InitSubSystem = nullptr;
    decltype(&::SDL_LockSurface) LockSurface = nullptr;
    decltype(&::SDL_OpenAudioDevice) OpenAudioDevice = nullptr;
    decltype(&::SDL_PauseAudioDevice) PauseAudioDevice = nullptr;
    decltype(&::SDL_PollEvent) PollEvent = nullptr;
    decltype(&::SDL_QuitSubSystem) QuitSubSystem = nullptr;
    decltype(&::SDL_SetHint) SetHint = nullptr;
    decltype(&::SDL_ShowCursor) ShowCursor = nullptr;
    decltype(&::SDL_UnlockSurface) UnlockSurface = nullptr;
};

// Opens the library on the first call (once per process, from any thread); false, with one log line
// saying why, when it cannot be opened or lacks a function.
bool Load();
// The bound functions: valid after Load() returned true.
const Functions& Get();

}  // namespace engine::sdl_library

// The browser build links the library in: its calls go to it directly.
#ifndef __EMSCRIPTEN__
// The calls below go through the table, so that nothing links the library itself.
#define SDL_CloseAudioDevice ::engine::sdl_library::Get().CloseAudioDevice
#define SDL_ConvertSurfaceFormat ::engine::sdl_library::Get().ConvertSurfaceFormat
#define SDL_CreateWindow ::engine::sdl_library::Get().CreateWindow
#define SDL_DestroyWindow ::engine::sdl_library::Get().DestroyWindow
#define SDL_FreeSurface ::engine::sdl_library::Get().FreeSurface
#define SDL_GL_CreateContext ::engine::sdl_library::Get().GL_CreateContext
#define SDL_GL_DeleteContext ::engine::sdl_library::Get().GL_DeleteContext
#define SDL_GL_GetDrawableSize ::engine::sdl_library::Get().GL_GetDrawableSize
#define SDL_GL_SetAttribute ::engine::sdl_library::Get().GL_SetAttribute
#define SDL_GL_SetSwapInterval ::engine::sdl_library::Get().GL_SetSwapInterval
#define SDL_GL_SwapWindow ::engine::sdl_library::Get().GL_SwapWindow
#define SDL_GetCurrentAudioDriver ::engine::sdl_library::Get().GetCurrentAudioDriver
#define SDL_GetCurrentVideoDriver ::engine::sdl_library::Get().GetCurrentVideoDriver
#define SDL_GetError ::engine::sdl_library::Get().GetError
#define SDL_GetWindowSize ::engine::sdl_library::Get().GetWindowSize
#define SDL_InitSubSystem ::engine::sdl_library::Get().InitSubSystem
#define SDL_LockSurface ::engine::sdl_library::Get().LockSurface
#define SDL_OpenAudioDevice ::engine::sdl_library::Get().OpenAudioDevice
#define SDL_PauseAudioDevice ::engine::sdl_library::Get().PauseAudioDevice
#define SDL_PollEvent ::engine::sdl_library::Get().PollEvent
#define SDL_QuitSubSystem ::engine::sdl_library::Get().QuitSubSystem
#define SDL_SetHint ::engine::sdl_library::Get().SetHint
#define SDL_ShowCursor ::engine::sdl_library::Get().ShowCursor
#define SDL_UnlockSurface ::engine::sdl_library::Get().UnlockSurface
#endif
