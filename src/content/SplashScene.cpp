/*
 * Builds the splash scene in one pass. BuildSplash first ensures the service panels, the ads
 * package and its overlay view, then creates the event system, the canvas with its backdrop and
 * loading bar, and last the object that runs the loading. The widgets come before the loader
 * because it is handed pointers to the bar and the percent text. Both objects that carry behaviour
 * are switched off while their fields are filled in and switched on afterwards, an order that
 * later edits must keep.
 */
#include "content/SplashScene.h"

#include <array>

#include "content/AdOverlayView.h"
#include "content/AdsPackage.h"
#include "content/ServicePanels.h"
#include "content/SplashUi.h"
#include "engine/present/EventSystem.h"
#include "services/DemoLoading.h"
#include "services/EventSystemEnabler.h"
#include "services/SplashManager.h"

namespace content {
namespace {

using engine::Color;
using engine::Vec2;
using namespace splashui;

constexpr Color kSkyTop{0.09f, 0.11f, 0.24f, 1.f};
constexpr Color kSkyLow{0.55f, 0.3f, 0.32f, 1.f};
constexpr Color kRoofs{0.05f, 0.06f, 0.1f, 1.f};
constexpr Color kGold{1.f, 0.84f, 0.25f, 1.f};
constexpr Color kBarBack{0.04f, 0.05f, 0.09f, 0.85f};
constexpr Color kBarFill{0.35f, 0.85f, 0.45f, 1.f};

// A dusk sky over a row of rooftops.
void Backdrop(engine::Engine& e, engine::Transform& canvas) {
    Fill(e, "Sky", canvas, kSkyTop);
    // The position is the panel's centre, so a height of 520 centred at 260 covers exactly the
    // lowest 520 units of the canvas.
    Panel(e, "Glow", canvas, {0.5f, 0.f}, {0.f, 260.f}, {1920.f, 520.f}, kSkyLow.WithAlpha(0.55f), "");
    constexpr std::array<Vec2, 12> kRoofSizes{{{170, 330},
                                               {140, 250},
                                               {210, 410},
                                               {120, 290},
                                               {190, 360},
                                               {160, 230},
                                               {230, 450},
                                               {130, 300},
                                               {180, 380},
                                               {150, 260},
                                               {200, 340},
                                               {140, 280}}};
    // x is the left edge of the next roof. With the 4-unit gaps the first eleven roofs end at
    // 1920, the canvas width, and the twelfth runs from 1924 to 2064.
    float x = 0.f;
    for (const Vec2& size : kRoofSizes) {
        // Anchored at the lower left corner, a roof needs its centre at half its size to stand on
        // the bottom edge: the first sits at (85, 165), the second starts at 174 and sits at (244,
        // 125).
        Panel(e, "Roof", canvas, {0.f, 0.f}, {x + size.x * 0.5f, size.y * 0.5f}, size, kRoofs, "");
        x += size.x + 4.f;
    }
}

}  // namespace

void BuildSplash(engine::Engine& e) {
    EnsureServicePanels(e);
    EnsureAdsPackage(e, Attribution::AfterPolicy);
    AdOverlayView::Ensure(e);

    // Set up inactive, so the guard sees its own event system when it first runs.
    engine::GameObject& events = e.CreateObject("EventSystem");
    events.SetActive(false);
    auto& eventSystem = events.AddComponent<engine::EventSystem>();
    auto& guard = events.AddComponent<coinlume::EventSystemEnabler>();
    guard.m_EventSystem = &eventSystem;
    events.SetActive(true);

    engine::GameObject& canvasObject = CanvasObject(e, "SplashCanvas", 0);
    engine::Transform& canvas = canvasObject.transform();
    Backdrop(e, canvas);
    Label(e, "Title", canvas, "PARKOUR ROOFTOPS", 120, kGold, {0.5f, 0.5f}, {0.f, 190.f}, {1600.f, 150.f});
    Label(e, "Subtitle", canvas, "Run. Jump. Climb. Win the race over the city.", 44, Color::White(),
          {0.5f, 0.5f}, {0.f, 70.f}, {1600.f, 60.f});

    Panel(e, "LoadingBack", canvas, {0.5f, 0.f}, {0.f, 150.f}, {1120.f, 64.f}, kBarBack);
    // Shares anchor and centre with the back panel, so the smaller size leaves an even rim of 12
    // units at the sides and 11 above and below. Change both together.
    engine::Image& bar =
        Panel(e, "LoadingBar", canvas, {0.5f, 0.f}, {0.f, 150.f}, {1096.f, 42.f}, kBarFill, "bar_fill");
    bar.fillMethod = engine::FillMethod::Horizontal;
    // Starts empty to agree with the "0%" text below until the loader updates them.
    bar.SetFillAmount(0.f);
    engine::Text& percent =
        Label(e, "LoadingText", canvas, "0%", 40, Color::White(), {0.5f, 0.f}, {0.f, 222.f}, {400.f, 56.f});
    Label(e, "LoadingLabel", canvas, "Loading", 32, Color::White().WithAlpha(0.8f), {0.5f, 0.f}, {0.f, 84.f},
          {400.f, 44.f});

    // Made inactive so the loader's scene values are in place when it first becomes active.
    engine::GameObject& splash = e.CreateObject("Splash");
    splash.SetActive(false);
    auto& loading = splash.AddComponent<coinlume::DemoLoading>();
    loading.LoadingBar = &bar;
    loading.LoadingText = &percent;
    loading.LoadingDuration = kSplashLoadingSeconds;
    loading.Scenename = "MainMenu";
    auto& manager = splash.AddComponent<coinlume::SplashManager>();
    // The manager reaches the loader through this pointer, so it is set before the object is
    // activated.
    manager.Callback = &loading;
    splash.SetActive(true);
}

}  // namespace content
