#pragma once
// Scene-wide lighting settings of an engine: ambient light and fog. Scene builders set them.
#include "engine/core/Engine.h"
#include "engine/present/Color.h"

namespace engine {

class RenderSettings : public EngineSystem {
public:
    static RenderSettings& Of(Engine& engine);

    float ambientIntensity = 1.f;
    Color ambientLight{0.4f, 0.4f, 0.45f, 1.f};
    bool fog = false;
    Color fogColor = Color::Gray();
    float fogDensity = 0.01f;  // exponential fog
    float fogStartDistance = 0.f, fogEndDistance = 300.f;

private:
    RenderSettings() = default;
};

}  // namespace engine
