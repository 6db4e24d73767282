#pragma once
// Stand-in for Firebase Remote Config's default instance: defaults, fetch with a cache age, the
// fetch info, activation and values. Asynchronous calls complete on the SDK's worker thread; their
// continuations reach the main thread through Task::ContinueWithOnMainThread.
#include <any>
#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "sdk/firebase/ConfigValue.h"
#include "sdk/firebase/Task.h"

namespace firebase {
class Simulation;
}

namespace firebase::remote_config {

// Pending: no fetch has ended yet.
enum class FetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { Invalid, Throttled, Error };
std::string_view ToString(FetchStatus status);
std::string_view ToString(FetchFailureReason reason);

struct ConfigInfo {
    std::chrono::system_clock::time_point FetchTime{};  // of the last successful fetch
    FetchStatus LastFetchStatus = FetchStatus::Pending;
    FetchFailureReason LastFetchFailureReason = FetchFailureReason::Invalid;
    std::chrono::system_clock::time_point ThrottledEndTime{};
};

class RemoteConfig {
public:
    explicit RemoteConfig(Simulation& simulation) : sim_(simulation) {}

    // Main thread.
    static RemoteConfig& DefaultInstance();

    // Main thread. Replaces the defaults. Values are bool, integers, float, double, std::string or
    // const char*; a value of another type is skipped with a warning.
    Task<void> SetDefaultsAsync(const std::unordered_map<std::string, std::any>& defaults);
    // Main thread. Asks the server unless the last successful fetch is younger than `maxCacheAge`.
    // Fails (faulted task) when the server fails or throttles; the fetch info tells which.
    Task<void> FetchAsync(std::chrono::duration<double> maxCacheAge);
    // Main thread. Makes the last fetched values the active ones; true when there were new ones.
    Task<bool> ActivateAsync();
    // Any thread.
    ConfigInfo Info() const;
    ConfigValue GetValue(std::string_view key) const;

    // Simulation knobs (main thread): real time the two local operations take.
    double setDefaultsSeconds = 0.0;
    double activateSeconds = 0.0;

    // The text a default is registered as; none for an unsupported type.
    static std::optional<std::string> DefaultText(const std::any& value);

private:
    Simulation& sim_;
    mutable std::mutex mutex_;
    std::map<std::string, std::string, std::less<>> defaults_, fetched_, active_;
    bool fetchedNotActivated_ = false;
    ConfigInfo info_;
    double lastSuccess_ = -1.0;     // real time of the last successful fetch; < 0: none
    double throttledUntil_ = -1.0;  // real time before which the server refuses fetches
};

}  // namespace firebase::remote_config
