#pragma once
// A hidden developer switch: an invisible button in the bottom-right corner; five taps within the
// first 10 seconds of the scene turn verbose logging on. Main thread.
#include "engine/core/Component.h"
#include "engine/present/Color.h"
#include "engine/present/Rect.h"

namespace coinlume {

class MonetizationDebugger : public engine::Component {
public:
    static constexpr int kTapsToEnable = 5;
    static constexpr float kLifetimeSeconds = 10.f;  // game time

    MonetizationDebugger();

    int logsCount = 0;
    float width = 0.2f;  // fractions of the screen
    float height = 0.25f;
    engine::Rect bottomRight;  // immediate-mode GUI coordinates (top-left origin)
    engine::Color transparent = engine::Color::White().WithAlpha(0.f);

    void Start() override;
    void OnGUI() override;
};

}  // namespace coinlume
