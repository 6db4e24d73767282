#pragma once
// Where the connectivity watch plugs into the ads manager: the checker that the manager ticks every
// frame after its queues, and the no-internet popup manager that it starts and tells to show or
// remove the popup. Both are main-thread objects.
#include <functional>

namespace coinlume {

class InternetCheck {
public:
    virtual ~InternetCheck() = default;
    // Every frame, after the delayed calls and the queued SDK events.
    virtual void CheckInternet() = 0;
    // The one listener of status changes (true: connected); a new one replaces the old.
    virtual void SetCallback(std::function<void(bool)> onStatusChange) = 0;
};

// Implemented by the popup manager component that the ads manager's InternetPanel refers to.
class InternetPopupControl {
public:
    virtual ~InternetPopupControl() = default;
    virtual void Initialize() = 0;
    // true removes the popup, false shows it (when the settings allow).
    virtual void Hide(bool internetStatus) = 0;
};

}  // namespace coinlume
