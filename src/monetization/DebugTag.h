/*
 * Defines the log tags and turns each into the text shown between the brackets of a log line.
 */
#pragma once
// The tags of the package's tagged log. Only a tag's name reaches the log.
#include <string_view>

namespace coinlume {

enum class DebugTag {
    Admob,
    Applovin,
    Consent,
    Firebase,
    Dispatcher,
    AppCycle,
    Adjust,
    Appmetrica,
    GameAnalytics,
    CustomEvent,
    InAppReview,
};

// The views point at string literals, so they stay valid for the whole run. A new tag needs a case
// here, or it is logged as "?".
constexpr std::string_view ToString(DebugTag tag) {
    switch (tag) {
        case DebugTag::Admob:
            return "Admob";
        case DebugTag::Applovin:
            return "Applovin";
        case DebugTag::Consent:
            return "Consent";
        case DebugTag::Firebase:
            return "Firebase";
        case DebugTag::Dispatcher:
            return "Dispatcher";
        case DebugTag::AppCycle:
            return "AppCycle";
        case DebugTag::Adjust:
            return "Adjust";
        case DebugTag::Appmetrica:
            return "Appmetrica";
        case DebugTag::GameAnalytics:
            return "GameAnalytics";
        case DebugTag::CustomEvent:
            return "CustomEvent";
        case DebugTag::InAppReview:
            return "InAppReview";
    }
    // Also the answer for a number cast to DebugTag that no enumerator has, such as 99.
    return "?";
}

}  // namespace coinlume
