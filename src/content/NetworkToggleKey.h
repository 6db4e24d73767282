#pragma once
// A desktop session's stand-in for walking out of Wi-Fi range: the NetworkToggle key (F9) switches
// the simulated network off and on, so the connectivity watch and the no-internet popup can be seen
// at work. Development runs show the key and the network's state in a corner. Survives scene loads.
#include "engine/core/Component.h"

namespace content {

class NetworkToggleKey : public engine::Component {
public:
    // The engine's one toggle, made on first use.
    static NetworkToggleKey& Ensure(engine::Engine& engine);

    // Flips the network the engine reports.
    void Toggle();

    void Update() override;
    void OnGUI() override;
};

}  // namespace content
