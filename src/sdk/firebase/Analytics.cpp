/*
 * Records analytics events in memory and, when a path is set, as JSON lines in a file. The free
 * functions forward to the simulation's EventRecorder; LogEvent drops the event with a warning
 * when there is no live recorder. Record checks names, stamps the time and then puts the event
 * either in the sent list or, while offline, in a queue that SetOnline later empties into that
 * list and the file. One mutex guards all recorder state, so calls may come from several threads.
 */
#include "sdk/firebase/Analytics.h"

#include <nlohmann/json.hpp>

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/RealtimeClock.h"
#include "sdk/firebase/Simulation.h"

namespace firebase::analytics {

std::string_view ToString(ConsentType type) {
    switch (type) {
        case ConsentType::AdStorage:
            return "AdStorage";
        case ConsentType::AdUserData:
            return "AdUserData";
        case ConsentType::AdPersonalization:
            return "AdPersonalization";
        case ConsentType::AnalyticsStorage:
            return "AnalyticsStorage";
    }
    return "?";
}

std::string_view ToString(ConsentStatus status) {
    return status == ConsentStatus::Granted ? "Granted" : "Denied";
}

void SetAnalyticsCollectionEnabled(bool enabled) {
    Simulation& sim = Simulation::Current();
    sim.analytics().SetCollectionEnabled(enabled);
    sim.SdkLog(LogLevel::Info, fmt::format("analytics collection {}", enabled ? "enabled" : "disabled"));
}

void SetConsent(const std::map<ConsentType, ConsentStatus>& consent) {
    Simulation::Current().analytics().SetConsent(consent);
}

void LogEvent(std::string_view name, std::vector<Parameter> parameters) {
    auto recorder = Simulation::LiveAnalytics();
    if (!recorder) {
        engine::Log::Warning("Firebase SDK: event '{}' dropped: Firebase is not running", name);
        return;
    }
    recorder->Record(name, std::move(parameters));
}

EventRecorder::EventRecorder() {
    // Later Record calls move events into this room and take a prepared name from spareNames_,
    // which keeps allocation out of the first kEventRoom recordings.
    events_.reserve(kEventRoom);
    spareNames_.resize(kEventRoom);
    for (std::string& name : spareNames_) name.reserve(kMaxNameLength);
}

// The check is by ASCII range, not locale, and is case-sensitive. "level_up" passes; "2nd" and
// "_level" fail on the first character, "level-up" on the hyphen and "ga_x" on the reserved
// prefix, whereas "GA_x" passes.
bool EventRecorder::IsValidName(std::string_view name) {
    if (name.empty() || name.size() > kMaxNameLength) return false;
    auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    if (!letter(name[0])) return false;
    for (char c : name)
        if (!letter(c) && !(c >= '0' && c <= '9') && c != '_') return false;
    for (std::string_view reserved : {"firebase_", "google_", "ga_"})
        if (name.substr(0, reserved.size()) == reserved) return false;
    return true;
}

void EventRecorder::SetDataDir(const std::string& dir) {
    std::lock_guard lock(mutex_);
    // Append opens the file only when it is closed, so without this close new events would still
    // go to the old path. Clearing fileFailed_ gives the new directory its own attempt. Events
    // already recorded are not written again to the new file.
    if (file_.is_open()) file_.close();
    fileFailed_ = false;
    filePath_ = dir.empty() ? std::string() : (std::filesystem::path(dir) / "analytics.jsonl").string();
}

std::string EventRecorder::filePath() const {
    std::lock_guard lock(mutex_);
    return filePath_;
}

void EventRecorder::SetCollectionEnabled(bool enabled) {
    std::lock_guard lock(mutex_);
    collectionEnabled_ = enabled;
}

bool EventRecorder::collectionEnabled() const {
    std::lock_guard lock(mutex_);
    return collectionEnabled_;
}

void EventRecorder::SetConsent(const std::map<ConsentType, ConsentStatus>& consent) {
    std::lock_guard lock(mutex_);
    // Merges into the stored map: a consent type absent from this call keeps its earlier status.
    for (auto [type, status] : consent) consent_[type] = status;
    ++consentUpdates_;
}

std::map<ConsentType, ConsentStatus> EventRecorder::consent() const {
    std::lock_guard lock(mutex_);
    return consent_;
}

int EventRecorder::consentUpdates() const {
    std::lock_guard lock(mutex_);
    return consentUpdates_;
}

void EventRecorder::AttachClock(const engine::RealtimeClock* clock) {
    std::lock_guard lock(mutex_);
    clock_ = clock;
}

void EventRecorder::Record(std::string_view name, std::vector<Parameter> parameters) {
    // Names are checked before the lock is taken and before the collection switch is read, so an
    // invalid name is warned about even while collection is off.
    if (!IsValidName(name)) {
        // The service itself drops such an event without an error to the caller.
        if (name.size() > kMaxNameLength)
            engine::Log::Warning(
                "Firebase SDK: event name '{}' is longer than {} characters; the event is dropped", name,
                kMaxNameLength);
        else
            engine::Log::Warning("Firebase SDK: event name '{}' is not valid; the event is dropped", name);
        return;
    }
    // One bad parameter name drops the whole event, not just that parameter.
    for (const Parameter& p : parameters)
        if (!IsValidName(p.name)) {
            engine::Log::Warning(
                "Firebase SDK: parameter name '{}' of event '{}' is not valid; the event is dropped", p.name,
                name);
            return;
        }
    std::lock_guard lock(mutex_);
    if (!collectionEnabled_) return;
    // Stamped before the offline test, so a queued event carries the time it was logged and not
    // the time it was sent.
    double realtime = clock_ ? clock_->Now() : 0.0;
    std::string kept;
    // Once the spares are used up, kept starts as an ordinary empty string and the assignment
    // below allocates if it needs to. Spares are not refilled, not even by ClearEvents.
    if (!spareNames_.empty()) {
        kept = std::move(spareNames_.back());
        spareNames_.pop_back();
    }
    kept.assign(name);  // valid names fit the room made for them
    if (!online_) {
        // Queued events are in neither events() nor the file until SetOnline(true) moves them
        // there.
        queued_.push_back(LoggedEvent{realtime, std::move(kept), std::move(parameters)});
        return;
    }
    events_.push_back(LoggedEvent{realtime, std::move(kept), std::move(parameters)});
    if (!filePath_.empty() && !fileFailed_) Append(events_.back());
}

void EventRecorder::SetOnline(bool online) {
    std::lock_guard lock(mutex_);
    online_ = online;
    if (!online || queued_.empty()) return;
    engine::Log::Info("Firebase SDK: {} analytics events kept while offline are sent", queued_.size());
    // Sent in the order logged. The event is moved first and then appended from events_.back(),
    // because the queue's element is empty of content after the move.
    for (LoggedEvent& event : queued_) {
        events_.push_back(std::move(event));
        if (!filePath_.empty() && !fileFailed_) Append(events_.back());
    }
    queued_.clear();
}

std::vector<LoggedEvent> EventRecorder::queuedEvents() const {
    std::lock_guard lock(mutex_);
    return queued_;
}

// Writes one event as one JSON line, opening the file on first use. A failed open sets
// fileFailed_, which makes the callers skip the file until SetDataDir is called again; the event
// itself is already in events_.
void EventRecorder::Append(const LoggedEvent& event) {
    if (!file_.is_open()) {
        std::error_code ec;
        // The error code overload keeps a failure from throwing; a directory that could not be
        // made shows up as the failed open just below.
        std::filesystem::create_directories(std::filesystem::path(filePath_).parent_path(), ec);
        // Append mode keeps the lines left by earlier runs in the same directory.
        file_.open(filePath_, std::ios::app);
        if (!file_) {
            fileFailed_ = true;
            engine::Log::Error("Firebase SDK: cannot write {}; analytics events are kept in memory only",
                               filePath_);
            return;
        }
    }
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    // Parameters are written in the order given. If a name occurs twice, the JSON keeps only the
    // later value, while the event in memory keeps both.
    for (const Parameter& p : event.parameters)
        std::visit([&](const auto& v) { params[p.name] = v; }, p.value);
    nlohmann::ordered_json line = {
        {"time", event.realtime}, {"name", event.name}, {"params", std::move(params)}};
    // Invalid UTF-8 in a value is replaced rather than failing the line.
    file_ << line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
    // Flushed per line so that a reader of the file sees each event at once and a crash of the
    // program does not lose buffered lines.
    file_.flush();
}

std::vector<LoggedEvent> EventRecorder::events() const {
    std::lock_guard lock(mutex_);
    return events_;
}

std::vector<LoggedEvent> EventRecorder::events(std::string_view name) const {
    std::lock_guard lock(mutex_);
    std::vector<LoggedEvent> out;
    for (const auto& e : events_)
        if (e.name == name) out.push_back(e);
    return out;
}

void EventRecorder::ClearEvents() {
    std::lock_guard lock(mutex_);
    // Clears only the sent list: queued offline events, the file and the consent state stay, and
    // the vector keeps its capacity for further events.
    events_.clear();
}

}  // namespace firebase::analytics
