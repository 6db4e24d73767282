#pragma once
// The game's remote configuration: local defaults, the one fetch per run, the application of the
// "AdsSettings" record to the ads manager, and typed lookups that fall back from the service to the
// local defaults and finally to the type's zero value. Main thread.
#include <any>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "sdk/firebase/Task.h"
#include "services/RemoteValue.h"

namespace coinlume {

class FirebaseRemote {
public:
    // Registers the defaults with the service and fetches (called by FirebaseInitializer on success).
    static void InitRemoteConfig();
    // Adds or replaces a local default. A string literal is kept as std::string. Defaults added
    // after InitRemoteConfig only serve the lookups' second step.
    static void AddOrUpdateValue(const std::string& key, std::any value);

    static RemoteValue<int> GetValueInteger(std::string_view key);
    static RemoteValue<bool> GetValueBoolean(std::string_view key);
    static RemoteValue<float> GetValueFloat(std::string_view key);
    static RemoteValue<std::string> GetValueString(std::string_view key);

    // Raised after a successful fetch has been activated and "AdsSettings" handled.
    static int AddFetchCompleteListener(std::function<void()> listener);
    static void RemoveFetchCompleteListener(int id);

    // Tests and a fresh run: no defaults, no listeners.
    static void Reset();

private:
    static firebase::Task<void> FetchDataAsync();
    static void FetchComplete(const firebase::Task<void>& fetchTask);
    static void ParseData(const std::string& info);

    template <class T>
    static RemoteValue<T> Lookup(std::string_view key);
    template <class T>
    static bool GetValueFromRemote(std::string_view key, T& value, FetchSource& source);
    template <class T>
    static bool GetValueFromDefaults(std::string_view key, T& value);

    static std::unordered_map<std::string, std::any> defaults;
    static std::vector<std::pair<int, std::function<void()>>> fetchCompleteListeners;
    static int nextListenerId;
};

}  // namespace coinlume
