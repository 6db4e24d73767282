#pragma once
// The SDL2 window and its OpenGL context: 3.3 core on the desktop, or OpenGL ES 3.0 as a phone
// gives it (`gles`). Opening fails softly: Open returns nullptr after one log line, and the caller
// runs headless instead.
#include <memory>
#include <string>

struct SDL_Window;

namespace engine {

struct WindowOptions {
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool hidden = false;  // offscreen rendering (screenshots, tests)
    bool vsync = true;
    bool gles = false;       // ask for OpenGL ES 3.0 (the shaders then compile as "#version 300 es")
    bool touchOnly = false;  // no mouse pointer; the mouse's clicks and drags become touches
    std::string title = "Parkour Rooftops";
};

class SdlWindow {
public:
    static std::unique_ptr<SdlWindow> Open(const WindowOptions& options);
    // Windows open on SDL's offscreen driver from now on (no display needed).
    static void UseOffscreenDriver();
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Drawable size in pixels (may differ from the window size on high-density screens).
    int drawableWidth() const;
    int drawableHeight() const;
    bool vsync() const { return vsync_; }
    void Swap();
    SDL_Window* handle() const { return window_; }
    const std::string& glRenderer() const { return glRenderer_; }
    bool gles() const { return gles_; }

private:
    SdlWindow() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool vsync_ = false;
    bool gles_ = false;
    std::string glRenderer_;
};

}  // namespace engine
