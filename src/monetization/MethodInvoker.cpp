/*
 * Keeps a shared list of pending actions that InvokeDelayed appends to and a per-frame
 * ExecuteDelayedActions counts down. m_Count mirrors the list's size and is refreshed after each
 * change. The loop reads it anew at every step, which is how entries added during a pass join it.
 */
#include "monetization/MethodInvoker.h"

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "monetization/DebugAds.h"

namespace coinlume {
namespace {
std::vector<MethodInvoker::DelayedActionData> MakeList() {
    std::vector<MethodInvoker::DelayedActionData> list;
    list.reserve(8);
    return list;
}
}  // namespace

std::vector<MethodInvoker::DelayedActionData> MethodInvoker::_delayedActions = MakeList();
int MethodInvoker::m_Count = 0;

bool MethodInvoker::DelayedActionData::ExecuteAfterDelay() {
    engine::Engine& e = engine::Engine::Current();
    // A delay of 0.05 with frames of 0.02 goes 0.03, 0.01, -0.01 and runs on the third frame.
    delay -= ignoreTimeScale ? e.unscaledDeltaTime() : e.deltaTime();
    if (delay > 0.f) return false;
    // Running may grow the vector and move this entry, so no member is touched after the call.
    Action run = std::move(action);
    if (run) run();
    return true;
}

void MethodInvoker::InvokeDelayed(Action action, float delay, bool ignoreTimeScale) {
    _delayedActions.push_back(DelayedActionData{std::move(action), delay, ignoreTimeScale});
    m_Count = static_cast<int>(_delayedActions.size());
}

void MethodInvoker::ExecuteDelayedActions() {
    if (m_Count <= 0) return;
    for (int i = 0; i < m_Count; ++i) {
        bool done;
        try {
            done = _delayedActions[static_cast<size_t>(i)].ExecuteAfterDelay();
        } catch (const std::exception& e) {
            DebugAds::LogError(DebugTag::Dispatcher,
                               fmt::format("Delayed action failed and was removed: {}", e.what()));
            done = true;
        } catch (...) {
            DebugAds::LogError(DebugTag::Dispatcher,
                               "Delayed action failed and was removed: unknown exception");
            done = true;
        }
        if (done) {
            _delayedActions.erase(_delayedActions.begin() + i);
            m_Count = static_cast<int>(_delayedActions.size());
            // Erasing shifts the next entry into slot i; stepping back keeps it from being
            // skipped.
            --i;
        }
    }
}

void MethodInvoker::Reset() {
    _delayedActions.clear();
    m_Count = 0;
}

}  // namespace coinlume
