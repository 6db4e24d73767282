#pragma once
// Draws what a person sees of the ad SDK stand-ins and the platform toast: banners and MRECs as
// labelled rectangles, the full-screen ad with its countdown and close button, the consent and
// debugger panels with their buttons, and the toast. Immediate-mode GUI on top of everything else;
// taps go back to the SDKs (close, banner click, panel button). Survives scene loads.
#include "engine/core/Component.h"

namespace content {

class AdOverlayView : public engine::Component {
public:
    // The engine's one view, made on first use.
    static AdOverlayView& Ensure(engine::Engine& engine);

    void OnGUI() override;
};

}  // namespace content
