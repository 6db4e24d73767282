/*
 * Adds up unscaled frame time and, once the period has passed, compares a fresh network test with
 * the last reported state, calling the stored listener only when the two differ.
 */
#include "services/GR_CheckInternet.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "monetization/AdConstants.h"

namespace coinlume {

void GR_CheckInternet::CheckInternet() {
    timer += engine::Engine::Current().unscaledDeltaTime();
    if (!(timer > kPeriodSeconds)) return;
    timer = 0.f;
    bool available = AdConstants::InternetAvailable();
    if (available == status) return;
    // Stored before the listener runs, so code called from it already reads the new state.
    status = available;
    engine::Log::Info(available ? "Internet: connected" : "Internet: connection lost");
    // A listener may install another in its place: call a copy.
    if (std::function<void(bool)> listener = statusChanged) listener(available);
}

void GR_CheckInternet::SetCallback(std::function<void(bool)> onStatusChange) {
    statusChanged = std::move(onStatusChange);
}

}  // namespace coinlume
