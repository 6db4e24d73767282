#pragma once
// Draws what a person sees of the ad SDK stand-ins and the platform toast: banners and MRECs as
// labelled rectangles, the full-screen ad with its countdown and close button, the consent and
// debugger panels with their buttons, and the toast. Immediate-mode GUI on top of everything else;
// taps go back to the SDKs (banner click, panel button; the full-screen ad takes its own input,
// see sdk::FullScreenAdCover). Survives scene loads.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/present/Rect.h"
#include "sdk/common/AdOverlay.h"

namespace content {

class AdOverlayView : public engine::Component {
public:
    // The engine's one view, made on first use.
    static AdOverlayView& Ensure(engine::Engine& engine);

    void OnGUI() override;
    // The ads go on drawing while the game is suspended under a full-screen one.
    bool drawsOverScreenCover() const override { return true; }

private:
    void DrawFullScreen(sdk::OverlaySource& source, const engine::Rect& safe, float screenW, float screenH);

    // Each SDK's banners, refilled every frame into the same slots (one list per SDK, so that
    // none shrinks the list another fills).
    std::vector<std::vector<sdk::BannerOverlay>> banners_;
    // The full-screen ad and its lines, refilled in place while it is on screen.
    sdk::FullScreenOverlay fullScreen_;
    std::string title_, byline_, countdown_;
};

}  // namespace content
