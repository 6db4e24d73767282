#pragma once
// The platform's Wi-Fi network picker (an intent started from the current activity). On this
// platform it is a stand-in that logs one line and counts the opens; a test or a development run can
// make it fail as a phone without the picker would. Main thread.
#include "engine/core/Engine.h"

namespace coinlume {

class WifiSettings final : public engine::EngineSystem {
public:
    static constexpr const char* kAction = "android.net.wifi.PICK_WIFI_NETWORK";

    explicit WifiSettings(engine::Engine& /*engine*/) {}
    static WifiSettings& Of(engine::Engine& engine);

    // Starts the picker. Throws when no activity can take the intent.
    static void OpenPicker();

    bool available = true;
    int opens = 0;
};

}  // namespace coinlume
