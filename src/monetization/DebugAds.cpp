/*
 * Funnels the tagged log calls through Write, which puts the tag's name in brackets and passes the
 * level to the engine log; both exception forms end up as error lines.
 */
#include "monetization/DebugAds.h"

#include "engine/core/Log.h"

namespace coinlume {
namespace {
void Write(engine::LogLevel level, DebugTag tag, std::string_view message) {
    engine::Log::Formatted(level, "[{}] {}", ToString(tag), message);
}
}  // namespace

void DebugAds::Log(DebugTag tag, std::string_view message) {
    Write(engine::LogLevel::Info, tag, message);
}

void DebugAds::LogWarning(DebugTag tag, std::string_view message) {
    Write(engine::LogLevel::Warning, tag, message);
}

void DebugAds::LogError(DebugTag tag, std::string_view message) {
    Write(engine::LogLevel::Error, tag, message);
}

void DebugAds::LogException(DebugTag tag, const std::exception& exception) {
    LogException(tag, exception.what());
}

void DebugAds::LogException(DebugTag tag, std::string_view message, std::string_view stackTrace) {
    // With DebugTag::Admob and "timeout" the line reads "[Admob] Exception > Message : timeout,
    // StackTrace : ".
    std::string text = "Exception > Message : ";
    text.append(message).append(", StackTrace : ").append(stackTrace);
    LogError(tag, text);
}

}  // namespace coinlume
