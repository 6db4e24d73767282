#pragma once
// The connectivity checker the ads manager owns and ticks every frame: it tests the network on real
// time, so it keeps testing while the game is paused, and tells its one listener about changes only.
// Main thread.
#include <functional>

#include "monetization/ConnectivityHooks.h"

namespace coinlume {

class GR_CheckInternet final : public InternetCheck {
public:
    static constexpr float kPeriodSeconds = 2.f;  // real time between tests

    std::function<void(bool)> statusChanged;
    // Starts below zero so the first test comes about one period plus a second after the start.
    float timer = -1.f;
    bool status = true;  // the last reported state, true for connected

    void CheckInternet() override;
    void SetCallback(std::function<void(bool)> onStatusChange) override;
};

}  // namespace coinlume
