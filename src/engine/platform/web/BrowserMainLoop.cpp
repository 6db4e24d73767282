#include "engine/platform/web/BrowserMainLoop.h"

#include <emscripten/emscripten.h>

#include <cstdlib>
#include <utility>

namespace engine::web {
namespace {

struct Loop {
    std::function<bool()> frame;
    std::function<int()> atExit;
};

void Step(void* arg) {
    auto* loop = static_cast<Loop*>(arg);
    if (loop->frame()) return;
    emscripten_cancel_main_loop();
    int code = loop->atExit ? loop->atExit() : 0;
    delete loop;
    emscripten_force_exit(code);
}

}  // namespace

void RunMainLoop(std::function<bool()> frame, std::function<int()> atExit) {
    auto* loop = new Loop{std::move(frame), std::move(atExit)};
    // 0 frames per second: requestAnimationFrame paces it (the display's rate).
    emscripten_set_main_loop_arg(Step, loop, 0, EM_TRUE);
    std::abort();  // not reached: the call above unwinds to the browser
}

}  // namespace engine::web
