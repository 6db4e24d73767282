// Downloaded promotion images are whatever a server sends: any bytes either decode into an image
// within the caps or fail with a reason, never a crash and never a decode past the pixel cap.
// scripts/fuzz runs it with a malloc limit, so that a file which makes the decoder reserve far more
// than its picture needs is a finding too.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/core/Log.h"
#include "promotion/PromoDownloader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (engine::Log::SetConsole(false), true);
    (void)quiet;
    promotion::DownloadLimits limits;
    limits.maxImageSide = 512;  // small caps keep each run fast; the checks are the same
    limits.maxImagePixels = 256LL * 256LL;
    promotion::PromoImageBudget budget(limits.maxImagePixels * 4);
    promotion::DownloadResult r =
        promotion::DecodeImage(std::string_view(reinterpret_cast<const char*>(data), size), limits, &budget);
    if (r.ok) {
        const auto& p = r.pixels;
        if (p.width <= 0 || p.height <= 0 || p.width > limits.maxImageSide ||
            p.height > limits.maxImageSide ||
            static_cast<long long>(p.width) * p.height > limits.maxImagePixels ||
            p.rgba.size() != static_cast<size_t>(p.width) * p.height * 4)
            std::abort();
    } else if (r.error.empty()) {
        std::abort();  // a failure always says why
    }
    return 0;
}
