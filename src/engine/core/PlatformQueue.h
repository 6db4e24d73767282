#pragma once
// The engine's thread-safe queue for continuations that platform SDKs post to the main thread.
// Any thread may Post; the engine drains it on the main thread at the start of each frame.
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class PlatformQueue {
public:
    // Called from any thread.
    void Post(std::function<void()> action);
    // Main thread: runs everything posted so far, in posting order. Actions posted while draining
    // run in the next drain.
    void Drain();
    bool Empty() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> pending_;
    std::vector<std::function<void()>> running_;
};

// A platform service that works on its own thread and takes its latencies from the engine's
// real-time clock. On a headless run the engine calls SettleUntil at the end of every frame.
class RealtimeService {
public:
    virtual ~RealtimeService() = default;
    // Main thread. Returns only once the service's own thread has raised every event due at or
    // before `realtime` (seconds on Engine::realtimeClock()).
    virtual void SettleUntil(double realtime) = 0;
};

}  // namespace engine
