#pragma once
// The browser owns the frame loop: it calls the game once per animation frame. RunMainLoop hands
// it the frame and never returns; the caller's locals stay alive, since main's stack is left in
// place (the loop is entered by unwinding to the browser, not by returning).
#include <functional>

namespace engine::web {

// frame returns false to end the loop (the game quit); then atExit runs and the runtime exits.
[[noreturn]] void RunMainLoop(std::function<bool()> frame, std::function<int()> atExit);

}  // namespace engine::web
