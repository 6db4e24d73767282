#pragma once
// The studio's settings that every build shares, each named once: a studio changes them here.
#include <string_view>

namespace content {

// The privacy policy's page: the splash's "Read the policy", the menu's PRIVACY POLICY and the ads
// package's VisitPrivacyPolicy open it.
inline constexpr std::string_view kPrivacyPolicyUrl = "https://parkourrooftops.games/privacy-policy";

}  // namespace content
