#pragma once
// The package's tagged log: one engine log line "[<tag>] <message>" per call. The calls never look
// at the "UseLogs" switch; callers decide. Any thread.
#include <exception>
#include <string_view>

#include "monetization/DebugTag.h"

namespace coinlume {

class DebugAds {
public:
    static void Log(DebugTag tag, std::string_view message);
    static void LogWarning(DebugTag tag, std::string_view message);
    static void LogError(DebugTag tag, std::string_view message);
    // An error line "Exception > Message : <message>, StackTrace : <trace>". C++ exceptions carry no
    // stack trace, so the trace is empty unless one is given.
    static void LogException(DebugTag tag, const std::exception& exception);
    static void LogException(DebugTag tag, std::string_view message, std::string_view stackTrace = {});
};

}  // namespace coinlume
