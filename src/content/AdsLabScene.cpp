/*
 * Builds a scene for trying the ad package's operations by hand. BuildAdsLab first makes sure the
 * package is running, then adds the component that initializes it, the ad overlay and the
 * debugger, and finally a canvas panel with a grid of buttons. A press travels from a button's
 * listener through a handle to a TestAds method, or to ConsentSettings for the privacy options.
 * The helpers create the rectangles, labels and buttons, and name each button object after its
 * label, which is how AdsLabTour finds it.
 */
#include "content/AdsLabScene.h"

#include <functional>
#include <string>

#include "content/AdOverlayView.h"
#include "content/AdsLabStarter.h"
#include "content/AdsPackage.h"
#include "engine/present/Button.h"
#include "engine/present/Canvas.h"
#include "engine/present/EventSystem.h"
#include "engine/present/Image.h"
#include "engine/present/RectTransform.h"
#include "engine/present/Text.h"
#include "monetization/MonetizationDebugger.h"
#include "monetization/TestAds.h"
#include "services/ConsentSettings.h"

namespace content {
namespace {

using engine::GameObject;
using engine::Vec2;

// Two columns take 2 * 360 + 12 = 732 units, which fits the panel's width of 780.
constexpr float kButtonWidth = 360.f;
constexpr float kButtonHeight = 72.f;
constexpr float kGap = 12.f;

GameObject& MakeRect(engine::Engine& e, std::string name, GameObject& parent, Vec2 anchor, Vec2 position,
                     Vec2 size) {
    GameObject& o = e.CreateObject(std::move(name), &parent.transform());
    auto& rt = o.AddComponent<engine::RectTransform>();
    // Both anchors on one point keep the rectangle from stretching with its parent, so sizeDelta
    // is its actual size and the position is the offset of its centre from that point.
    rt.anchorMin = rt.anchorMax = anchor;
    rt.pivot = {0.5f, 0.5f};
    rt.anchoredPosition = position;
    rt.sizeDelta = size;
    return o;
}

engine::Text& AddLabel(engine::Engine& e, GameObject& parent, const std::string& text, int fontSize) {
    GameObject& label = e.CreateObject("Label", &parent.transform());
    label.AddComponent<engine::RectTransform>().Stretch();
    auto& t = label.AddComponent<engine::Text>();
    t.text = text;
    t.fontSize = fontSize;
    t.alignment = engine::TextAnchor::MiddleCenter;
    t.color = engine::Color::White();
    // The label covers its whole parent, so on a button it must not catch the tap meant for the
    // image beneath it.
    t.raycastTarget = false;
    return t;
}

engine::Button& AddButton(engine::Engine& e, GameObject& panel, const std::string& label, int column, int row,
                          std::function<void()> onClick) {
    // Offsets from the panel's top centre: column 1, row 2 gives x = 0.5 * 372 = 186 and y = -2 *
    // 84 = -168. The extra -110 below leaves room for the counter, so that button's centre lands
    // at y = -278.
    Vec2 position{(column == 0 ? -0.5f : 0.5f) * (kButtonWidth + kGap), -row * (kButtonHeight + kGap)};
    GameObject& o = MakeRect(e, "Button " + label, panel, {0.5f, 1.f}, position + Vec2{0.f, -110.f},
                             {kButtonWidth, kButtonHeight});
    o.AddComponent<engine::Image>().color = {0.12f, 0.32f, 0.62f, 0.92f};
    auto& button = o.AddComponent<engine::Button>();
    button.onClick.AddListener(std::move(onClick));
    AddLabel(e, o, label, 26);
    return button;
}

}  // namespace

void BuildAdsLab(engine::Engine& e) {
    EnsureAdsPackage(e, Attribution::AtOnce);

    e.CreateObject("AdsLab").AddComponent<AdsLabStarter>();
    AdOverlayView::Ensure(e);
    e.CreateObject("MonetizationDebugger").AddComponent<coinlume::MonetizationDebugger>();

    e.CreateObject("EventSystem").AddComponent<engine::EventSystem>();
    GameObject& canvasObject = e.CreateObject("TestAdsCanvas");
    canvasObject.AddComponent<engine::Canvas>().sortingOrder = 10;
    GameObject& panel = MakeRect(e, "TestAdsPanel", canvasObject, {0.f, 0.5f}, {420.f, 0.f}, {780.f, 1000.f});
    panel.AddComponent<engine::Image>().color = {0.f, 0.f, 0.f, 0.55f};
    auto& tests = panel.AddComponent<coinlume::TestAds>();

    GameObject& counter = MakeRect(e, "RewardCounter", panel, {0.5f, 1.f}, {0.f, -20.f}, {740.f, 48.f});
    engine::Text& counterText = AddLabel(e, counter, "Reward Count : 0", 30);
    tests.RewardCounter = &counterText;

    engine::Handle<coinlume::TestAds> t(&tests);
    // Each listener looks the panel up through the handle when pressed, so a press after the panel
    // is gone does nothing.
    auto call = [t](void (coinlume::TestAds::*operation)()) {
        return [t, operation] {
            if (coinlume::TestAds* panelAds = t.get()) (panelAds->*operation)();
        };
    };
    using coinlume::TestAds;
    AddButton(e, panel, "Interstitial", 0, 0, call(&TestAds::ShowInterstitial));
    AddButton(e, panel, "Rewarded", 1, 0, call(&TestAds::ShowRewarded));
    AddButton(e, panel, "App Open", 0, 1, call(&TestAds::ShowAppOpen));
    AddButton(e, panel, "Privacy Policy", 1, 1, call(&TestAds::ShowPrivacyPolicy));
    AddButton(e, panel, "Banner Show", 0, 2, call(&TestAds::BannerShow));
    AddButton(e, panel, "MREC Show", 1, 2, call(&TestAds::MrecShow));
    AddButton(e, panel, "Banner Hide", 0, 3, call(&TestAds::BannerHide));
    AddButton(e, panel, "MREC Hide", 1, 3, call(&TestAds::MrecHide));
    AddButton(e, panel, "Banner Destroy", 0, 4, call(&TestAds::BannerDestroy));
    AddButton(e, panel, "MREC Destroy", 1, 4, call(&TestAds::MrecDestroy));
    AddButton(e, panel, "Reload Scene", 0, 5, call(&TestAds::ReloadScene));

    // The settings and their button need each other: the click handler holds the settings' handle,
    // so the settings are made first and get the button afterwards.
    auto& settings = panel.AddComponent<coinlume::ConsentSettings>();
    engine::Handle<coinlume::ConsentSettings> s(&settings);
    engine::Button& privacyOptions = AddButton(e, panel, "Privacy Options", 1, 5, [s] {
        if (coinlume::ConsentSettings* cs = s.get()) cs->OpenSettings();
    });
    settings.SettingsBtn = &privacyOptions.gameObject();
}

}  // namespace content
