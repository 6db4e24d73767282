#pragma once
// Helpers for the SDK stand-in tests: a thread-safe event log and a focus/pause recorder.
#include <algorithm>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"

namespace sdktest {

// Records events from any thread with the thread and the frame they arrived in.
class EventLog {
public:
    struct Entry {
        std::string name;
        std::thread::id thread;
        long long frame;
    };
    explicit EventLog(engine::Engine& engine) : engine_(engine) {}

    // Any thread. Headless, worker threads call it only while the main thread waits for them in
    // the frame's settle, so reading the frame counter is ordered.
    void Add(std::string name) {
        std::lock_guard lock(mutex_);
        entries_.push_back({std::move(name), std::this_thread::get_id(), engine_.frameCount()});
    }
    std::vector<Entry> entries() const {
        std::lock_guard lock(mutex_);
        return entries_;
    }
    std::vector<std::string> names() const {
        std::lock_guard lock(mutex_);
        std::vector<std::string> out;
        for (const auto& e : entries_) out.push_back(e.name);
        return out;
    }
    int Count(const std::string& name) const {
        std::lock_guard lock(mutex_);
        return static_cast<int>(
            std::count_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.name == name; }));
    }
    // Frame of the first entry with that name, or -1.
    long long FrameOf(const std::string& name, int occurrence = 0) const {
        std::lock_guard lock(mutex_);
        for (const auto& e : entries_)
            if (e.name == name && occurrence-- == 0) return e.frame;
        return -1;
    }
    void Clear() {
        std::lock_guard lock(mutex_);
        entries_.clear();
    }

private:
    engine::Engine& engine_;
    mutable std::mutex mutex_;
    std::vector<Entry> entries_;
};

// Records the application's focus and pause changes as the components see them.
class FocusRecorder : public engine::Component {
public:
    std::vector<std::string> changes;
    void OnApplicationFocus(bool focused) override { changes.push_back(focused ? "focus" : "blur"); }
    void OnApplicationPause(bool paused) override { changes.push_back(paused ? "pause" : "resume"); }
};

inline FocusRecorder& AddFocusRecorder(engine::Engine& e) {
    return e.CreateObject("FocusRecorder").AddComponent<FocusRecorder>();
}

// Runs frames until `done()` holds; returns false if it never did within `maxFrames`.
template <class Pred>
bool RunUntil(engine::Engine& e, Pred done, int maxFrames = 60 * 120) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        e.Tick();
    }
    return done();
}

// Frames that cover `seconds` of real time at the headless frame time.
inline int FramesFor(const engine::Engine& e, double seconds) {
    return static_cast<int>(seconds / e.options().frameDt + 0.999);
}

}  // namespace sdktest
