// A --remote-config file: any text either replaces the simulated server's values or is refused
// with the values left exactly as they were.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/core/Log.h"
#include "sdk/firebase/SimulatedServer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (engine::Log::SetConsole(false), true);
    (void)quiet;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    firebase::remote_config::SimulatedServer server;
    server.SetValue("AdsSettings", R"({"ShowAllAds":true})");
    const auto before = server.values();
    if (!server.LoadFromJsonText(text, "fuzz") && server.values() != before) std::abort();
    return 0;
}
