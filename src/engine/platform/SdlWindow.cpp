/*
 * Brings up an SDL window with an OpenGL context, or gives nullptr so that the caller can go on
 * without one. Open runs in a fixed order: load SDL, start its video and event subsystems, set
 * hints and attributes, make the window, make the context, load the GL functions, then check which
 * kind and version of context came back. The destructor releases these in reverse.
 */
#include "engine/platform/SdlWindow.h"

#include "engine/core/Log.h"
#include "engine/platform/SdlLibrary.h"
#include "engine/render/GlLibrary.h"

namespace engine {

void SdlWindow::UseOffscreenDriver() {
    // SDL reads the driver hint when its video subsystem starts, so this has to run before Open.
    if (sdl_library::Load()) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
}

std::unique_ptr<SdlWindow> SdlWindow::Open(const WindowOptions& options) {
    if (!sdl_library::Load()) {
        Log::Warning("no window without SDL; running headless");
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Warning("no display available ({}); running headless", SDL_GetError());
        return nullptr;
    }
    if (options.gles) {
        // A phone's context; on a desktop, Mesa gives ES through EGL.
        SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
        SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
        // SDL uses these attributes while it makes the window and the context, so they must be set
        // before either exists.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    } else {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    }
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // Touch events stay touch events; the mouse is pointer 0 on its own.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // Touch only: SDL turns the mouse into a finger (the translator drops the mouse's own events).
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, options.touchOnly ? "1" : "0");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
    // From here on an early return destroys w, and its destructor frees whatever was made so far
    // and quits the subsystems started above.
    std::unique_ptr<SdlWindow> w(new SdlWindow);
    w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  options.width, options.height, flags);
    if (!w->window_) {
        Log::Warning("cannot open a window ({}); running headless", SDL_GetError());
        return nullptr;
    }
    const char* wanted = options.gles ? "OpenGL ES 3.0" : "OpenGL 3.3";
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) {
        Log::Warning("cannot create an {} context ({}); running headless", wanted, SDL_GetError());
        return nullptr;
    }
    if (!gl_library::Load()) {
        Log::Warning("no OpenGL functions without libepoxy; running headless");
        return nullptr;
    }
    w->gles_ = !epoxy_is_desktop_gl();
    // epoxy gives the version as ten times the major number plus the minor: 3.3 reads 33, and an
    // ES 3.2 context, read as 32, passes the test against 30. A driver may answer with another
    // kind or version than the one requested, so both are checked.
    if (w->gles_ != options.gles || epoxy_gl_version() < (options.gles ? 30 : 33)) {
        Log::Warning("asked for {} and got {} {}.{}; running headless", wanted,
                     w->gles_ ? "OpenGL ES" : "OpenGL", epoxy_gl_version() / 10, epoxy_gl_version() % 10);
        return nullptr;
    }
    if (options.touchOnly) SDL_ShowCursor(SDL_DISABLE);
    // vsync_ records what the driver accepted, not what was asked: if it refuses an interval of 1,
    // the flag stays false. A hidden window gets interval 0 whatever the options say.
    if (options.vsync && !options.hidden)
        w->vsync_ = SDL_GL_SetSwapInterval(1) == 0;
    else
        SDL_GL_SetSwapInterval(0);
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    w->glRenderer_ = renderer ? renderer : "unknown";
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    Log::Info("window {}x{} on {} ({}, {}), vsync {}", w->drawableWidth(), w->drawableHeight(),
              SDL_GetCurrentVideoDriver(), w->glRenderer_, version ? version : "?", w->vsync_ ? "on" : "off");
    return w;
}

SdlWindow::~SdlWindow() {
    // The context goes first, while its window still exists.
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

int SdlWindow::drawableWidth() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return w;
}

int SdlWindow::drawableHeight() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return h;
}

void SdlWindow::Swap() {
    SDL_GL_SwapWindow(window_);
}

}  // namespace engine
