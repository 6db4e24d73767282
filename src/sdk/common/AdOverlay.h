#pragma once
// What a person sees of the SDK stand-ins, as plain state a renderer can draw later: banners and
// MRECs as labelled rectangles at their positions, the full-screen ad on screen, and panels (the
// consent forms, the MAX debuggers). All rectangles are in screen pixels with the origin at the
// bottom-left corner, as the engine's pointer positions.
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Application;
}

namespace sdk {

struct ScreenRect {
    float x = 0, y = 0, width = 0, height = 0;
    bool Contains(float px, float py) const {
        return px >= x && px < x + width && py >= y && py < y + height;
    }
};

struct BannerOverlay {
    int overlayId = 0;  // stable while the view lives; pass it back to ClickBanner
    ScreenRect rect;
    std::string network;  // who filled it
    std::string format;   // "Banner", "MREC"
    std::string unitId;
    std::string label;         // "network | format | unit"
    bool collapsible = false;  // an expanded collapsible banner (AdMob)
};

struct FullScreenOverlay {
    std::string network;
    std::string format;  // "Interstitial", "Rewarded", "App Open"
    std::string unitId;
    double countdownSeconds = 0;  // left of the show; 0 once it has run to the end
    // The close button shows (from closeButtonDelaySeconds into the show, or once the countdown
    // has run out) at closeRect; a person may close the ad with it, or with Back, from then on.
    bool closeButton = true;
    ScreenRect closeRect;
    bool closingForfeitsReward = false;  // a rewarded ad closed before its countdown ends pays nothing
};

struct PanelOverlay {
    std::string title;
    std::vector<std::string> lines;
    std::vector<std::string> buttons;
};

// Implemented by each SDK owner. Main thread.
class OverlaySource {
public:
    virtual ~OverlaySource() = default;
    // Fills `out` with the banners on screen. A vector kept from call to call is refilled in place
    // (its strings keep their room), so a renderer asking every frame allocates nothing once warm.
    virtual void VisibleBanners(std::vector<BannerOverlay>& out) const = 0;
    std::vector<BannerOverlay> VisibleBanners() const {
        std::vector<BannerOverlay> out;
        VisibleBanners(out);
        return out;
    }
    // Fills `out` and returns true while a full-screen ad is on screen; false leaves `out` as it
    // was. A kept `out` is refilled in place, as the banners.
    virtual bool CurrentFullScreen(FullScreenOverlay& out) const = 0;
    std::optional<FullScreenOverlay> CurrentFullScreen() const {
        FullScreenOverlay out;
        if (!CurrentFullScreen(out)) return std::nullopt;
        return out;
    }
    virtual std::optional<PanelOverlay> CurrentPanel() const = 0;
    // The person's close button on the full-screen ad; false when none is showing.
    virtual bool CloseFullScreenAd() = 0;
    // The person's tap on a visible banner; false when no visible banner has that id.
    virtual bool ClickBanner(int overlayId) = 0;
    // The person's tap on a button of the current panel, by its index in `buttons`; false when
    // there is no such button.
    virtual bool PressPanelButton(int /*index*/) { return false; }
};

// For VisibleBanners: the slot after the `used` filled ones, made when the vector has none left.
// The caller sets every field, then trims the vector to `used`.
inline BannerOverlay& NextBannerSlot(std::vector<BannerOverlay>& out, size_t& used) {
    if (used == out.size()) out.emplace_back();
    return out[used++];
}

// Screen facts the layout needs, read on the main thread.
struct ScreenMetrics {
    int widthPx = 0;
    int heightPx = 0;
    float dpi = 160.f;
    float PxPerDp() const { return dpi > 0.f ? dpi / 160.f : 1.f; }
    float WidthDp() const { return widthPx / PxPerDp(); }
    float HeightDp() const { return heightPx / PxPerDp(); }
};

// Where a full-screen ad's close button sits: a square in the top-right corner of the screen's safe
// area (out of a notch), 9 % of the safe height on a side.
ScreenRect FullScreenCloseRect(const engine::Application& app);

// Anchored adaptive banner height for a width, in dp: proportional to the width (50 at 320),
// at least 50, at most 90 and at most 15% of the screen height.
int AnchoredAdaptiveHeightDp(float widthDp, float screenHeightDp);

// Horizontal and vertical anchors of a position: -1 left/bottom, 0 centre, 1 right/top.
struct Anchor {
    int horizontal = 0;
    int vertical = 0;
};
ScreenRect PlaceRect(Anchor anchor, float widthPx, float heightPx, const ScreenMetrics& screen);

}  // namespace sdk
