#pragma once
// The 32 object layers by name. Names belong to the current engine's physics world: the built-in
// ones are "Default" (0), "TransparentFX" (1), "Ignore Raycast" (2), "Water" (4) and "UI" (5); the
// game names the others with SetLayerName (e.g. "environment", "trigger").
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

struct LayerMask {
    int value = 0;  // one bit per layer

    constexpr LayerMask() = default;
    constexpr LayerMask(int bits) : value(bits) {}
    constexpr operator int() const { return value; }

    // -1 for a name no layer carries.
    static int NameToLayer(std::string_view name);
    // "" for an unnamed or out-of-range layer.
    static std::string LayerToName(int layer);
    // The mask of the named layers; unknown names add nothing and are logged.
    static int GetMask(std::initializer_list<std::string_view> names);
    static void SetLayerName(int layer, std::string name);
};

inline constexpr int kAllLayers = ~0;
// Every layer but "Ignore Raycast".
inline constexpr int kDefaultRaycastLayers = ~(1 << 2);

}  // namespace engine
