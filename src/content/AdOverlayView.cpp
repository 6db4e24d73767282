#include "content/AdOverlayView.h"

#include <fmt/format.h>

#include <cmath>
#include <iterator>

#include "engine/core/Engine.h"
#include "engine/present/Gui.h"
#include "engine/present/SafeArea.h"
#include "monetization/AdSdkHost.h"
#include "services/MobileToast.h"

namespace content {
namespace {

using engine::Color;
using engine::GUIStyle;
using engine::Rect;
using engine::GUI::Box;

// Overlay rectangles are bottom-left screen pixels; the GUI is top-left.
Rect ToGui(const sdk::ScreenRect& r, float screenHeight) {
    // On a 1080-pixel screen a banner at y 0 with height 150 gets a GUI y of 1080 - 0 - 150 = 930,
    // its top edge.
    return Rect{r.x, screenHeight - r.y - r.height, r.width, r.height};
}

GUIStyle Style(int size, Color color = Color::White()) {
    GUIStyle s;
    s.fontSize = size;
    s.textColor = color;
    return s;
}

void DrawBanners(sdk::OverlaySource& source, std::vector<sdk::BannerOverlay>& banners, float h) {
    source.VisibleBanners(banners);
    for (const sdk::BannerOverlay& banner : banners) {
        Rect r = ToGui(banner.rect, h);
        // An opaque plate under the translucent button skin: the game's texts under a banner (a
        // hint sliding past) must not print through the ad's.
        engine::GUI::SetColor(Color::White());
        Box(r);
        engine::GUI::SetColor(banner.format == "MREC" ? Color{0.95f, 0.7f, 0.2f, 1.f}
                                                      : Color{0.25f, 0.6f, 0.95f, 1.f});
        if (engine::GUI::Button(r, banner.label,
                                Style(static_cast<int>(std::clamp(r.height * 0.3f, 12.f, 22.f)))))
            source.ClickBanner(banner.overlayId);
    }
}

// Lays `args` out into `out` in place, keeping its room.
template <class... Args>
void FormatInto(std::string& out, fmt::format_string<Args...> format, Args&&... args) {
    out.clear();
    fmt::format_to(std::back_inserter(out), format, std::forward<Args>(args)...);
}

}  // namespace

// The ad's backdrop covers the whole screen; its texts and close button keep to the safe area
// (`safe`, in GUI coordinates), out of a notch.
void AdOverlayView::DrawFullScreen(sdk::OverlaySource& source, const Rect& safe, float screenW,
                                   float screenH) {
    if (!source.CurrentFullScreen(fullScreen_)) return;
    const sdk::FullScreenOverlay* ad = &fullScreen_;
    // Opaque: nothing of the game (the gold counter under the close button, a window's texts)
    // shows through the ad.
    engine::GUI::SetColor({0.06f, 0.07f, 0.12f, 1.f});
    Box(Rect{0, 0, screenW, screenH});
    float w = safe.width, h = safe.height;
    auto At = [&safe](Rect r) { return Rect{r.x + safe.x, r.y + safe.y, r.width, r.height}; };
    engine::GUI::SetColor(Color::White());
    FormatInto(title_, "{} ad", ad->format);
    engine::GUI::Label(At(Rect{0, h * 0.30f, w, h * 0.12f}), title_, Style(static_cast<int>(h * 0.07f)));
    FormatInto(byline_, "{} · {}", ad->network, ad->unitId);
    engine::GUI::Label(At(Rect{0, h * 0.44f, w, h * 0.08f}), byline_,
                       Style(static_cast<int>(h * 0.035f), Color{0.7f, 0.75f, 0.85f, 1.f}));
    if (ad->countdownSeconds > 0)
        FormatInto(countdown_, "{:.0f}{}", std::ceil(ad->countdownSeconds),
                   ad->closingForfeitsReward ? " · closing now gives no reward" : "");
    else
        countdown_.assign("done");
    engine::GUI::Label(At(Rect{0, h * 0.56f, w, h * 0.08f}), countdown_,
                       Style(static_cast<int>(h * 0.04f), Color{1.f, 0.8f, 0.3f, 1.f}));
    // The ad takes its own taps and Back while it covers the game (sdk::FullScreenAdCover): the X
    // is only drawn here, where the ad says it is.
    if (ad->closeButton) {
        Rect x = ToGui(ad->closeRect, screenH);
        engine::GUI::SetColor({0.85f, 0.25f, 0.25f, 1.f});
        engine::GUI::Box(x, "X", Style(static_cast<int>(x.height * 0.5f)));
    }
}

namespace {

void DrawPanel(sdk::OverlaySource& source, const Rect& safe) {
    auto panel = source.CurrentPanel();
    if (!panel) return;
    float w = safe.width, h = safe.height;
    float pw = w * 0.6f, ph = h * 0.7f, x = safe.x + (w - pw) / 2, y = safe.y + (h - ph) / 2;
    engine::GUI::SetColor({0.1f, 0.1f, 0.16f, 0.97f});
    Box(Rect{x, y, pw, ph});
    engine::GUI::SetColor(Color::White());
    float line = h * 0.05f;
    engine::GUI::Label(Rect{x, y + line * 0.5f, pw, line * 1.2f}, panel->title,
                       Style(static_cast<int>(line * 0.8f)));
    float ty = y + line * 2.f;
    for (const std::string& text : panel->lines) {
        // Keeps the text clear of the buttons, which start two lines above the bottom. At a safe
        // height of 1000 a line is 50 and the panel 700: text starts 100 down, the last line
        // allowed starts at 550, so ten fit and the rest are dropped.
        if (ty > y + ph - line * 3.f) break;
        engine::GUI::Label(Rect{x + line, ty, pw - 2 * line, line}, text,
                           Style(static_cast<int>(line * 0.5f), Color{0.8f, 0.85f, 0.95f, 1.f}));
        ty += line;
    }
    size_t n = panel->buttons.size();
    if (n == 0) return;
    // Shares the width left after n + 1 gaps of one line each: a 1200-wide panel with 50-high
    // lines and two buttons gives (1200 - 150) / 2 = 525. The return above keeps n from being zero
    // here.
    float bw = (pw - line * (static_cast<float>(n) + 1)) / static_cast<float>(n);
    for (size_t i = 0; i < n; ++i) {
        engine::GUI::SetColor(i == 0 ? Color{0.2f, 0.55f, 0.3f, 1.f} : Color{0.35f, 0.35f, 0.45f, 1.f});
        Rect r{x + line + static_cast<float>(i) * (bw + line), y + ph - line * 2.f, bw, line * 1.4f};
        if (engine::GUI::Button(r, panel->buttons[i], Style(static_cast<int>(line * 0.55f))))
            source.PressPanelButton(static_cast<int>(i));
    }
}

void DrawToast(engine::Engine& e, float w, float h) {
    auto* overlay = e.GetSystem<coinlume::ToastOverlay>();
    if (!overlay) return;
    const coinlume::Toast* toast = overlay->current();
    if (!toast) return;
    // The width is estimated, not measured: at a height of 1000 the toast is 70 high, and 20
    // characters give 22.4 * 20 + 70 = 518, capped at 80% of the screen. size() counts bytes, so
    // non-ASCII UTF-8 text gets a wider box.
    float th = h * 0.07f,
          tw = std::min(w * 0.8f, th * 0.32f * static_cast<float>(toast->message.size()) + th);
    engine::GUI::SetColor({0.15f, 0.15f, 0.15f, 0.9f});
    engine::GUI::Box(Rect{(w - tw) / 2, h * 0.82f, tw, th}, toast->message,
                     Style(static_cast<int>(th * 0.42f)));
}

}  // namespace

// Reuses a view that is already there, because a second one would draw each overlay twice. The
// object is kept across scene loads, so one call is enough for later scenes too.
AdOverlayView& AdOverlayView::Ensure(engine::Engine& engine) {
    if (auto* view = engine.FindObjectOfType<AdOverlayView>(true)) return *view;
    engine::GameObject& object = engine.CreateObject("Ad Overlays");
    engine.DontDestroyOnLoad(object);
    return object.AddComponent<AdOverlayView>();
}

void AdOverlayView::OnGUI() {
    engine::Engine& e = engine();
    float w = static_cast<float>(e.application().screenWidth);
    float h = static_cast<float>(e.application().screenHeight);
    Rect safe = engine::SafeArea::ScreenSafeRect(e.application());
    safe.y = h - safe.y - safe.height;  // the GUI counts from the top
    // The GUI colour is shared state that the drawing functions below overwrite; it is put back at
    // the end so that later GUI code is not tinted.
    engine::Color previous = engine::GUI::color();
    if (auto* host = e.GetSystem<coinlume::AdSdkHost>()) {
        auto sources = host->overlays();
        // One list per source, matched by index; resizing keeps the lists already there, so their
        // storage can be reused.
        banners_.resize(sources.size());
        for (size_t i = 0; i < sources.size(); ++i) DrawBanners(*sources[i], banners_[i], h);
        // A loop of its own, not merged with the banners': otherwise a later source's banners
        // would be drawn over an earlier source's full-screen ad.
        for (sdk::OverlaySource* s : sources) DrawFullScreen(*s, safe, w, h);
        for (sdk::OverlaySource* s : sources) DrawPanel(*s, safe);
    }
    DrawToast(e, w, h);
    engine::GUI::SetColor(previous);
}

}  // namespace content
