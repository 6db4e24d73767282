/*
 * Switches the shade only when its state differs from whether some live window is active.
 */
#include "content/WindowShade.h"

namespace content {

void WindowShade::LateUpdate() {
    bool any = false;
    for (const engine::Handle<engine::GameObject>& w : windows) any = any || (w && w->activeSelf());
    if (shade && shade->activeSelf() != any) shade->SetActive(any);
}

}  // namespace content
