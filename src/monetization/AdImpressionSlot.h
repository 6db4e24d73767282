#pragma once
// One ad slot's impression data, shared between the adapter (main thread: set when a request is made,
// format changed when a collapsible banner settles) and the paid handlers that report revenue on the
// SDK's thread. Copies share the same slot. Any thread.
#include <memory>
#include <mutex>
#include <string_view>

#include "monetization/AdImpressionData.h"

namespace coinlume {

class AdImpressionSlot {
public:
    AdImpressionData Get() const {
        std::lock_guard lock(state_->mutex);
        return state_->data;
    }
    void Set(AdImpressionData data) {
        std::lock_guard lock(state_->mutex);
        state_->data = std::move(data);
    }
    // In place: the unit's text reuses the slot's room, made when the slot was.
    void Set(std::string_view adUnit, AnalyticsManager::AdFormatX format) {
        std::lock_guard lock(state_->mutex);
        state_->data.AdUnit.assign(adUnit);
        state_->data.Format = format;
    }
    void SetFormat(AnalyticsManager::AdFormatX format) {
        std::lock_guard lock(state_->mutex);
        state_->data.Format = format;
    }
    AnalyticsManager::AdFormatX Format() const { return Get().Format; }

private:
    struct State {
        State() { data.AdUnit.reserve(kUnitRoom); }
        mutable std::mutex mutex;
        AdImpressionData data;
    };
    static constexpr std::size_t kUnitRoom = 64;
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace coinlume
