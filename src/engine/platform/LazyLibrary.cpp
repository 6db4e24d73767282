/*
 * Logs the failed load outside the template, so the header needs no logging include.
 */
#include "engine/platform/LazyLibrary.h"

#include "engine/core/Log.h"

namespace engine::lazy_library_detail {

void ReportUnavailable(const char* area, const char* fileName, const std::string& error) {
    Log::Warning("{}: cannot load {} ({})", area, fileName, error);
}

}  // namespace engine::lazy_library_detail
