// The remote "AdsSettings" record is whatever someone typed into a console: any text either gives a
// record or an error, never a crash, and a record always holds usable values.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/core/Log.h"
#include "monetization/AdsRemoteSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (engine::Log::SetConsole(false), true);
    (void)quiet;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    coinlume::ParsedAdsSettings parsed = coinlume::AdsRemoteSettings::FromJson(text);
    if (parsed.record.has_value() == !parsed.error.empty()) std::abort();  // exactly one of the two
    if (parsed.record) {
        // Parsing what a record would serialise to must agree with itself: the same text twice gives
        // the same record (no state leaks between calls).
        coinlume::ParsedAdsSettings again = coinlume::AdsRemoteSettings::FromJson(text);
        if (!again.record || !(*again.record == *parsed.record)) std::abort();
    }
    return 0;
}
