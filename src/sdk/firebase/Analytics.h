#pragma once
// Stand-in for Firebase Analytics: the collection switch, the consent map and events. Events are
// recorded in memory and, when a data directory is set, appended to <dir>/analytics.jsonl as one
// JSON object per line: {"time": <real seconds>, "name": "...", "params": {...}}.
#include <cstdint>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {
class RealtimeClock;
}

namespace firebase::analytics {

enum class ConsentType { AdStorage, AdUserData, AdPersonalization, AnalyticsStorage };
enum class ConsentStatus { Granted, Denied };
std::string_view ToString(ConsentType type);
std::string_view ToString(ConsentStatus status);

struct Parameter {
    using Value = std::variant<std::string, double, int64_t>;
    Parameter(std::string name, std::string value) : name(std::move(name)), value(std::move(value)) {}
    Parameter(std::string name, const char* value) : name(std::move(name)), value(std::string(value)) {}
    Parameter(std::string name, double value) : name(std::move(name)), value(value) {}
    Parameter(std::string name, int64_t value) : name(std::move(name)), value(value) {}
    std::string name;
    Value value;
    bool operator==(const Parameter&) const = default;
};

struct LoggedEvent {
    double realtime = 0;  // seconds on the engine's real-time clock
    std::string name;
    std::vector<Parameter> parameters;  // in the order given
};

// Main thread.
void SetAnalyticsCollectionEnabled(bool enabled);
void SetConsent(const std::map<ConsentType, ConsentStatus>& consent);
// Any thread. Names follow Firebase's rules (a letter, then letters, digits and '_', at most 40
// characters, no reserved prefix); an event or parameter that breaks them is dropped with a warning.
void LogEvent(std::string_view name, std::vector<Parameter> parameters = {});

// The recording side, shared with whoever reads it (tests, tools). Thread-safe.
class EventRecorder {
public:
    // Makes room for kEventRoom events and their names, so that recording one allocates nothing
    // until that many have been kept.
    EventRecorder();

    // Empty: memory only. A directory that cannot be written is logged once and memory only is kept.
    void SetDataDir(const std::string& dir);
    std::string filePath() const;

    void SetCollectionEnabled(bool enabled);
    bool collectionEnabled() const;
    void SetConsent(const std::map<ConsentType, ConsentStatus>& consent);
    std::map<ConsentType, ConsentStatus> consent() const;
    // How many SetConsent calls were made (a call that repeats the same map counts too).
    int consentUpdates() const;

    // The clock that stamps events; null stamps 0. The simulation attaches the engine's clock and
    // detaches it before the engine goes, so an SDK thread still holding the recorder stays safe.
    void AttachClock(const engine::RealtimeClock* clock);

    // Drops the event (with a warning) when its names are invalid; ignores it while collection is off.
    // Offline, a valid event is kept on the device and sent (listed in events()) once online again,
    // stamped with the time it was logged.
    void Record(std::string_view name, std::vector<Parameter> parameters);
    // The simulated device's connection; going online sends what was kept.
    void SetOnline(bool online);
    // Events kept on the device while offline, not sent yet.
    std::vector<LoggedEvent> queuedEvents() const;
    std::vector<LoggedEvent> events() const;
    std::vector<LoggedEvent> events(std::string_view name) const;
    void ClearEvents();

    static constexpr std::size_t kMaxNameLength = 40;
    static constexpr std::size_t kEventRoom = 128;
    static bool IsValidName(std::string_view name);

private:
    void Append(const LoggedEvent& event);  // with mutex_ held

    mutable std::mutex mutex_;
    const engine::RealtimeClock* clock_ = nullptr;
    bool collectionEnabled_ = false;  // the app's manifest keeps collection off until it is switched on
    std::map<ConsentType, ConsentStatus> consent_;
    int consentUpdates_ = 0;
    std::vector<LoggedEvent> events_;
    bool online_ = true;
    std::vector<LoggedEvent> queued_;      // logged while offline
    std::vector<std::string> spareNames_;  // each with room for kMaxNameLength characters
    std::string filePath_;
    std::ofstream file_;
    bool fileFailed_ = false;
};

}  // namespace firebase::analytics
