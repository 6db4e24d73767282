#pragma once
// The popups the platform services make at run time: the privacy-policy panel of the first start
// ("Prefabs/PolicyPanel (Landscape)") and the no-internet popup ("Prefabs/InternetPanel").
#include "engine/core/Engine.h"

namespace content {

inline constexpr const char* kPolicyPanelPath = "Prefabs/PolicyPanel (Landscape)";
inline constexpr const char* kInternetPanelPath = "Prefabs/InternetPanel";

// Registers both prefabs unless they are registered already.
void EnsureServicePanels(engine::Engine& e);

}  // namespace content
