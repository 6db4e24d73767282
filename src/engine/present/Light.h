#pragma once
// A light source; the component's enabled flag switches it.
#include "engine/core/Component.h"
#include "engine/present/Color.h"

namespace engine {

enum class LightType { Directional, Point, Spot };

class Light : public Component {
public:
    LightType type = LightType::Directional;
    float intensity = 1.f;
    Color color = Color::White();
    float range = 10.f;      // point and spot
    float spotAngle = 30.f;  // degrees
    bool shadows = false;
};

}  // namespace engine
