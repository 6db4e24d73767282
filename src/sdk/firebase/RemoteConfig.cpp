/*
 * Keeps three maps of configuration text: defaults, fetched and active. A fetch fills only the
 * fetched map, ActivateAsync copies it to the active one, and GetValue reads active first and then
 * defaults, so fetched values stay invisible until activated. Each asynchronous call schedules its
 * work on the simulation's worker and returns a task that the work completes. The mutex guards the
 * maps, the fetch info and the timing fields; it is released before a worker job logs or completes
 * its task.
 */
#include "sdk/firebase/RemoteConfig.h"

#include <fmt/format.h>

#include <cstdint>

#include "engine/core/Log.h"
#include "sdk/firebase/Simulation.h"

namespace firebase::remote_config {

std::string_view ToString(FetchStatus status) {
    switch (status) {
        case FetchStatus::Success:
            return "Success";
        case FetchStatus::Failure:
            return "Failure";
        case FetchStatus::Pending:
            return "Pending";
    }
    return "Pending";
}

std::string_view ToString(FetchFailureReason reason) {
    switch (reason) {
        case FetchFailureReason::Invalid:
            return "Invalid";
        case FetchFailureReason::Throttled:
            return "Throttled";
        case FetchFailureReason::Error:
            return "Error";
    }
    return "Invalid";
}

RemoteConfig& RemoteConfig::DefaultInstance() {
    return Simulation::Current().remoteConfig();
}

// The pointer form of any_cast matches the exact type and gives null otherwise, so each type needs
// its own line. int64_t is long on some platforms and long long on others, hence both. A type not
// listed, such as short, gives no text. Floats use the shortest text that reads back the same, so
// 0.1f becomes "0.1", and a null const char* becomes an empty string.
std::optional<std::string> RemoteConfig::DefaultText(const std::any& value) {
    if (auto* b = std::any_cast<bool>(&value)) return std::string(*b ? "true" : "false");
    if (auto* i = std::any_cast<int>(&value)) return std::to_string(*i);
    if (auto* l = std::any_cast<long>(&value)) return std::to_string(*l);
    if (auto* ll = std::any_cast<long long>(&value)) return std::to_string(*ll);
    if (auto* u = std::any_cast<unsigned>(&value)) return std::to_string(*u);
    if (auto* f = std::any_cast<float>(&value)) return fmt::format("{}", *f);
    if (auto* d = std::any_cast<double>(&value)) return fmt::format("{}", *d);
    if (auto* s = std::any_cast<std::string>(&value)) return *s;
    if (auto* c = std::any_cast<const char*>(&value)) return *c ? std::string(*c) : std::string();
    if (auto* v = std::any_cast<std::string_view>(&value)) return std::string(*v);
    return std::nullopt;
}

Task<void> RemoteConfig::SetDefaultsAsync(const std::unordered_map<std::string, std::any>& defaults) {
    // Converted on the calling thread, so the job owns plain strings and does not depend on the
    // caller's map staying alive.
    std::map<std::string, std::string, std::less<>> texts;
    for (const auto& [key, value] : defaults) {
        if (auto text = DefaultText(value))
            texts[key] = std::move(*text);
        else
            engine::Log::Warning("Firebase SDK: default '{}' has an unsupported type ({}) and is skipped",
                                 key, value.has_value() ? value.type().name() : "empty");
    }
    TaskCompletionSource<void> source(sim_.mainThread());
    sim_.worker().Schedule(setDefaultsSeconds, [this, source, texts = std::move(texts)]() mutable {
        // Counted before the move below, which leaves texts without its entries.
        size_t count = texts.size();
        {
            std::lock_guard lock(mutex_);
            // Replaces the whole map: a key set by an earlier call and absent from this one no
            // longer has a default.
            defaults_ = std::move(texts);
        }
        sim_.SdkLog(LogLevel::Info, fmt::format("remote config: {} defaults set", count));
        source.SetResult();
    });
    return source.task();
}

Task<void> RemoteConfig::FetchAsync(std::chrono::duration<double> maxCacheAge) {
    TaskCompletionSource<void> source(sim_.mainThread());
    double now = sim_.worker().Now();
    {
        std::lock_guard lock(mutex_);
        // With a last success at 100 s and a maximum age of 60 s, a call at 130 s is answered from
        // the cache and one at 170 s asks the server. An age of zero or less always asks, and a
        // negative lastSuccess_ means there is nothing to reuse.
        if (maxCacheAge.count() > 0 && lastSuccess_ >= 0 && now - lastSuccess_ < maxCacheAge.count()) {
            // The cached answer also goes through the worker, so the task completes the same way
            // as after a real fetch. The fetch info is left as it was.
            sim_.worker().Schedule(0.0, [this, source] {
                sim_.SdkLog(LogLevel::Info, "remote config: fetch answered from the cache");
                source.SetResult();
            });
            return source.task();
        }
    }
    SimulatedServer& server = sim_.server();
    // Offline the fetch never reaches the server: it fails with the network error a phone gives.
    bool offline = !sim_.online();
    if (!offline) server.CountRequest();
    // Outcome, throttle time and values are taken now, when the request is made; changing the
    // server during the delay does not affect this fetch.
    FetchOutcome outcome = offline ? FetchOutcome::Failure : server.outcome;
    double throttleSeconds = server.throttleSeconds;
    auto values = server.values();
    sim_.worker().Schedule(
        server.fetchSeconds, [this, source, outcome, offline, throttleSeconds, values = std::move(values)] {
            // Read again on completion, because the throttle window and the cache age count from
            // the end of the fetch, not its start.
            double at = sim_.worker().Now();
            std::string failure;
            {
                std::lock_guard lock(mutex_);
                // A Throttled outcome at 100 s with throttleSeconds 60 closes the window until 160
                // s. A fetch ending at 130 s is then refused even if its own outcome is a success,
                // but it does not extend the window; one ending at 160 s is judged by its outcome
                // again.
                if (outcome == FetchOutcome::Throttled || at < throttledUntil_) {
                    if (outcome == FetchOutcome::Throttled) throttledUntil_ = at + throttleSeconds;
                    info_.LastFetchStatus = FetchStatus::Failure;
                    info_.LastFetchFailureReason = FetchFailureReason::Throttled;
                    info_.ThrottledEndTime = sim_.WallTime(throttledUntil_);
                    failure = "fetch throttled by the server";
                } else if (outcome == FetchOutcome::Failure) {
                    info_.LastFetchStatus = FetchStatus::Failure;
                    info_.LastFetchFailureReason = FetchFailureReason::Error;
                    failure = offline ? "fetch failed: network error (no internet connection)"
                                      : "fetch failed: the server could not be reached";
                } else {
                    // The new values replace the old ones completely, so a key the server no
                    // longer sends disappears from the active map at the next activation.
                    fetched_.clear();
                    for (const auto& [key, text] : values) fetched_[key] = text;
                    fetchedNotActivated_ = true;
                    // LastFetchFailureReason is not reset here and may still hold an earlier
                    // failure's reason, so it has meaning only while the status is Failure.
                    info_.LastFetchStatus = FetchStatus::Success;
                    info_.FetchTime = sim_.WallTime(at);
                    lastSuccess_ = at;
                }
            }
            // An empty failure text is the mark of success, so every failing branch above has to
            // set one.
            if (failure.empty()) {
                sim_.SdkLog(LogLevel::Info, fmt::format("remote config: fetched {} values", values.size()));
                source.SetResult();
            } else {
                sim_.SdkLog(LogLevel::Warning, "remote config: " + failure);
                source.SetException(failure);
            }
        });
    return source.task();
}

Task<bool> RemoteConfig::ActivateAsync() {
    TaskCompletionSource<bool> source(sim_.mainThread());
    sim_.worker().Schedule(activateSeconds, [this, source] {
        bool changed = false;
        {
            std::lock_guard lock(mutex_);
            // The flag, not a comparison of the maps, decides the result: a fetch that brought
            // identical values still gives true, and a second activation without a new successful
            // fetch gives false.
            if (fetchedNotActivated_) {
                active_ = fetched_;
                fetchedNotActivated_ = false;
                changed = true;
            }
        }
        source.SetResult(changed);
    });
    return source.task();
}

ConfigInfo RemoteConfig::Info() const {
    std::lock_guard lock(mutex_);
    return info_;
}

// Returns a copy, so the result stays valid when a later activation replaces the map. An active
// key hides the default even when its text is empty, and a key in neither map gives an empty
// StaticValue rather than an error.
ConfigValue RemoteConfig::GetValue(std::string_view key) const {
    std::lock_guard lock(mutex_);
    if (auto it = active_.find(key); it != active_.end())
        return ConfigValue(it->second, ValueSource::RemoteValue);
    if (auto it = defaults_.find(key); it != defaults_.end())
        return ConfigValue(it->second, ValueSource::DefaultValue);
    return ConfigValue({}, ValueSource::StaticValue);
}

}  // namespace firebase::remote_config
