#pragma once
// The package's delayed calls: actions that run on the main thread after a delay of game time
// (scaled; stands still at time scale 0) or real time. The list is class-wide; instances only drive
// it. Main thread only; no lock.
#include <functional>
#include <vector>

namespace coinlume {

class MethodInvoker {
public:
    using Action = std::function<void()>;

    struct DelayedActionData {
        Action action;
        float delay = 0;               // seconds still to wait; may end below zero
        bool ignoreTimeScale = false;  // true: real (unscaled) frame time; false: game time

        // Subtracts this frame's time and runs the action when due. Returns whether it ran. The action
        // is moved out before it runs, so it may schedule more (which can move this entry).
        bool ExecuteAfterDelay();
    };

    // Appends an entry; it cannot be cancelled. A delay of 0 or less runs on the next tick.
    static void InvokeDelayed(Action action, float delay, bool ignoreTimeScale);
    // Once per frame: counts every entry down and runs the due ones in list order. Entries added by a
    // due action are counted down in the same pass. An entry whose action throws is removed, its
    // failure is written as an error line, and the pass goes on with the next entry.
    void ExecuteDelayedActions();

    static int Count() { return m_Count; }
    // Tests and a fresh run: drops every entry.
    static void Reset();

private:
    static std::vector<DelayedActionData> _delayedActions;
    static int m_Count;
};

}  // namespace coinlume
