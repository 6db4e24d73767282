#pragma once
// The platform's shared preferences as the ad SDK reads them: where the consent SDK leaves the IAB
// TCF values. Reads the shared namespace of the engine's preference store. Main thread only (the
// store is not thread-safe; the consent SDK stand-in writes it on the main thread too).
#include <string>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/prefs/PreferenceStore.h"

namespace gma {

class SharedPreferences {
public:
    explicit SharedPreferences(engine::Engine& engine) : prefs_(engine.prefs()) {}

    bool Contains(std::string_view key) const { return prefs_.HasKey(key, engine::PrefNamespace::Shared); }
    // A key stored with another type reads as the default.
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const {
        return prefs_.GetString(key, defaultValue, engine::PrefNamespace::Shared);
    }
    int GetInt(std::string_view key, int defaultValue = 0) const {
        return prefs_.GetInt(key, defaultValue, engine::PrefNamespace::Shared);
    }

private:
    engine::PreferenceStore& prefs_;
};

}  // namespace gma
