/*
 * Serves typed settings from Firebase Remote Config with local fallbacks, and applies the remote
 * ads settings. InitRemoteConfig hands the local defaults to the service, then fetches and
 * activates through main-thread continuations; the last one parses the ads record and notifies the
 * listeners. The typed getters share Lookup, which tries the service, then the defaults map, then
 * the type's zero value. Defaults must be registered before InitRemoteConfig if the service is to
 * receive them; later ones are found only in the local map.
 */
#include "services/FirebaseRemote.h"

#include <fmt/chrono.h>
#include <fmt/format.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "monetization/AdsManagerSettings.h"
#include "monetization/AdsRemoteSettings.h"
#include "monetization/DebugAds.h"
#include "sdk/firebase/RemoteConfig.h"
#include "services/FirebaseInitializer.h"

namespace coinlume {
namespace {

namespace rc = firebase::remote_config;

std::unordered_map<std::string, std::any> MakeDefaults() {
    std::unordered_map<std::string, std::any> d;
    d.reserve(16);
    return d;
}

// The remote text is echoed to the log; a huge value is cut so one line stays readable.
constexpr size_t kMaxEchoChars = 2000;

std::string ShowValue(bool v) {
    return v ? "True" : "False";
}
std::string ShowValue(int v) {
    return std::to_string(v);
}
std::string ShowValue(float v) {
    return fmt::format("{}", v);
}
std::string ShowValue(const std::string& v) {
    return v;
}

template <class T>
const char* TypeName() {
    if constexpr (std::is_same_v<T, bool>) return "bool";
    if constexpr (std::is_same_v<T, int>) return "int";
    if constexpr (std::is_same_v<T, float>) return "float";
    if constexpr (std::is_same_v<T, std::string>) return "string";
}

// Also names types that no getter reads, such as double, so the mismatch warning can show that a
// default was stored as 0.5 instead of 0.5f.
std::string StoredTypeName(const std::any& value) {
    const std::type_info& t = value.type();
    if (t == typeid(bool)) return "bool";
    if (t == typeid(int)) return "int";
    if (t == typeid(float)) return "float";
    if (t == typeid(double)) return "double";
    if (t == typeid(long)) return "long";
    if (t == typeid(long long)) return "long long";
    if (t == typeid(std::string)) return "string";
    if (!value.has_value()) return "empty";
    return t.name();
}

void LogLookup(const char* step, std::string_view key, const std::string& value, FetchSource source) {
    DebugAds::Log(
        DebugTag::Firebase,
        engine::format::Positional(std::string(step) + " RemoteValue of key '{0}' is '{1}' with source '{2}'",
                                   key, value, ToString(source)));
}

// The service's value converted by the requested type; throws when it cannot be.
template <class T>
T Convert(const rc::ConfigValue& v) {
    if constexpr (std::is_same_v<T, bool>) {
        return v.BooleanValue();
    } else if constexpr (std::is_same_v<T, int>) {
        int64_t wide = v.LongValue();
        // A plain cast would change a number that does not fit: 3000000000 is above 2147483647, so
        // it throws and the lookup goes on to the defaults.
        if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max())
            throw std::overflow_error(fmt::format("{} is outside the 32-bit integer range", wide));
        return static_cast<int>(wide);
    } else if constexpr (std::is_same_v<T, float>) {
        double d = v.DoubleValue();
        // A double such as 1e39 exceeds the float limit of about 3.4e38 and is refused before the
        // cast.
        if (std::fabs(d) > std::numeric_limits<float>::max())
            throw std::overflow_error(fmt::format("{} is outside the single-precision range", d));
        return static_cast<float>(d);
    } else {
        return v.StringValue();
    }
}

}  // namespace

std::unordered_map<std::string, std::any> FirebaseRemote::defaults = MakeDefaults();
std::vector<std::pair<int, std::function<void()>>> FirebaseRemote::fetchCompleteListeners;
int FirebaseRemote::nextListenerId = 1;

// nextListenerId is left running, so an id handed out before the reset cannot remove a listener
// added after it.
void FirebaseRemote::Reset() {
    defaults.clear();
    fetchCompleteListeners.clear();
}

void FirebaseRemote::InitRemoteConfig() {
    engine::Log::Info("Enabling firebase RemoteConfig");
    // The fetch waits for the defaults, but the continuation does not look at the task's outcome:
    // it starts even if setting them failed.
    rc::RemoteConfig::DefaultInstance().SetDefaultsAsync(defaults).ContinueWithOnMainThread(
        [](const firebase::Task<void>&) { FetchDataAsync(); });
}

firebase::Task<void> FirebaseRemote::FetchDataAsync() {
    engine::Log::Info("RemoteConfig Fetching remote data...");
    // A cache age of zero asks for fresh data instead of accepting an earlier fetch.
    firebase::Task<void> fetch = rc::RemoteConfig::DefaultInstance().FetchAsync(std::chrono::seconds(0));
    fetch.ContinueWithOnMainThread([](const firebase::Task<void>& task) { FetchComplete(task); });
    return fetch;
}

void FirebaseRemote::FetchComplete(const firebase::Task<void>& fetchTask) {
    if (!fetchTask.IsCompleted()) {
        engine::Log::Error("RemoteConfig Retrieval hasn't finished.");
        return;
    }
    rc::RemoteConfig& config = rc::RemoteConfig::DefaultInstance();
    rc::ConfigInfo info = config.Info();
    // A finished task is not yet a successful one, so the service's own status decides. After a
    // failure nothing is activated and no listener runs.
    if (info.LastFetchStatus != rc::FetchStatus::Success) {
        engine::Log::Error(engine::format::Positional(
            "RemoteConfig FetchComplete was unsuccessful info.LastFetchStatus : {0}",
            rc::ToString(info.LastFetchStatus)));
        return;
    }
    // Cut to whole seconds, since %S would otherwise print the clock's fraction too.
    auto fetchTime = std::chrono::time_point_cast<std::chrono::seconds>(info.FetchTime);
    // The activation flag is ignored: parsing and the listeners follow even when it brought
    // nothing new.
    config.ActivateAsync().ContinueWithOnMainThread([fetchTime](const firebase::Task<bool>&) {
        engine::Log::Info(fmt::format(
            "RemoteConfig data loaded and ready for use. Last fetch time {:%Y-%m-%d %H:%M:%S}.", fetchTime));
        rc::ConfigValue value = rc::RemoteConfig::DefaultInstance().GetValue(AdsRemoteSettings::RemoteKey);
        const std::string& text = value.StringValue();
        // StaticValue means that neither fetched data nor the service's defaults hold the key. The
        // listeners still run in that case.
        if (value.Source() == rc::ValueSource::StaticValue)
            DebugAds::LogError(DebugTag::Firebase,
                               "AdsSettings is missing from the remote configuration; the ads "
                               "settings stay unchanged");
        else
            ParseData(text);
        if (text.size() <= kMaxEchoChars)
            engine::Log::Info(text);
        else
            engine::Log::Info("{}... ({} characters)", std::string_view(text).substr(0, kMaxEchoChars),
                              text.size());
        auto listeners = fetchCompleteListeners;  // a listener may unsubscribe
        for (auto& [id, listener] : listeners)
            if (listener) listener();
    });
}

// An early return leaves the live settings alone; they change only in the last step, after a
// record was parsed and a manager found.
void FirebaseRemote::ParseData(const std::string& info) {
    if (info.empty()) {
        DebugAds::LogError(DebugTag::Firebase, "AdsSettings is empty; the ads settings stay unchanged");
        return;
    }
    ParsedAdsSettings parsed = AdsRemoteSettings::FromJson(info);
    if (!parsed.record) {
        DebugAds::LogError(DebugTag::Firebase,
                           fmt::format("AdsSettings is {}; the ads settings stay unchanged", parsed.error));
        return;
    }
    AdsManagerSettings* manager = AdsManagerSettings::live();
    if (!manager) {
        DebugAds::LogWarning(DebugTag::Firebase, "AdsSettings arrived with no ads manager to apply them to");
        return;
    }
    manager->ApplyRemote(*parsed.record);
}

void FirebaseRemote::AddOrUpdateValue(const std::string& key, std::any value) {
    // A literal arrives in the any as const char*, which GetValueString's exact cast to
    // std::string would not match; a null pointer becomes empty text. A view is converted for the
    // same reason, and so that the map owns its characters.
    if (auto* literal = std::any_cast<const char*>(&value)) value = std::string(*literal ? *literal : "");
    if (auto* view = std::any_cast<std::string_view>(&value)) value = std::string(*view);
    auto it = defaults.find(key);
    if (it != defaults.end()) {
        DebugAds::LogWarning(DebugTag::Firebase, "RemoteKey Updated : " + key);
        it->second = std::move(value);
    } else {
        DebugAds::Log(DebugTag::Firebase, "RemoteKey Added : " + key);
        defaults.emplace(key, std::move(value));
    }
}

template <class T>
bool FirebaseRemote::GetValueFromRemote(std::string_view key, T& value, FetchSource& source) {
    // In the editor or before the Firebase start the service is not asked, and lookups rest on the
    // local defaults.
    if (engine::Engine::Current().application().isEditor || !FirebaseInitializer::hasInitialized)
        return false;
    try {
        rc::ConfigValue remote = rc::RemoteConfig::DefaultInstance().GetValue(key);
        // Converted into a local first: if this throws, the caller's value and source are
        // untouched.
        T converted = Convert<T>(remote);
        value = std::move(converted);
        // The enums are matched by number, so their values must stay in step. Success depends on
        // the conversion alone, whatever source the service names.
        source = static_cast<FetchSource>(static_cast<int>(remote.Source()));
        LogLookup("1st", key, ShowValue(value), source);
        return true;
    } catch (const std::exception& e) {
        DebugAds::LogError(DebugTag::Firebase, "1st RemoteValue of key '" + std::string(key) + "' failed!");
        DebugAds::LogException(DebugTag::Firebase, e);
        return false;
    }
}

template <class T>
bool FirebaseRemote::GetValueFromDefaults(std::string_view key, T& value) {
    auto it = defaults.find(std::string(key));
    if (it == defaults.end()) return false;
    // The pointer form of any_cast gives null on a mismatch instead of throwing. The match is
    // exact: an int default of 25 is refused when a float is asked for.
    const T* stored = std::any_cast<T>(&it->second);
    if (!stored) {
        DebugAds::LogWarning(DebugTag::Firebase,
                             fmt::format("RemoteKey '{}' has a {} default, not the {} that was "
                                         "asked for; the default is not used",
                                         key, StoredTypeName(it->second), TypeName<T>()));
        return false;
    }
    value = *stored;
    LogLookup("2nd", key, ShowValue(value), FetchSource::DefaultValue);
    return true;
}

// The first step that succeeds ends the search. When both refuse the key, the result is 0, false
// or empty text.
template <class T>
RemoteValue<T> FirebaseRemote::Lookup(std::string_view key) {
    T value{};
    FetchSource source = FetchSource::RemoteValue;
    if (GetValueFromRemote(key, value, source)) return RemoteValue<T>(std::move(value), source);
    if (GetValueFromDefaults(key, value)) return RemoteValue<T>(std::move(value), FetchSource::DefaultValue);
    value = T{};
    LogLookup("3rd", key, ShowValue(value), FetchSource::RemoteValue);
    return RemoteValue<T>(std::move(value), FetchSource::RemoteValue);
}

RemoteValue<int> FirebaseRemote::GetValueInteger(std::string_view key) {
    return Lookup<int>(key);
}
RemoteValue<bool> FirebaseRemote::GetValueBoolean(std::string_view key) {
    return Lookup<bool>(key);
}
RemoteValue<float> FirebaseRemote::GetValueFloat(std::string_view key) {
    return Lookup<float>(key);
}
RemoteValue<std::string> FirebaseRemote::GetValueString(std::string_view key) {
    return Lookup<std::string>(key);
}

// The id is needed to remove the listener; the same function added twice gets two ids and runs
// twice.
int FirebaseRemote::AddFetchCompleteListener(std::function<void()> listener) {
    int id = nextListenerId++;
    fetchCompleteListeners.emplace_back(id, std::move(listener));
    return id;
}

// An unknown id changes nothing. A listener removed during a notification round still runs in that
// round, which walks a copy of the list.
void FirebaseRemote::RemoveFetchCompleteListener(int id) {
    std::erase_if(fetchCompleteListeners, [id](const auto& entry) { return entry.first == id; });
}

}  // namespace coinlume
