#pragma once
// An offset preset for the race camera, applied each time its object becomes active.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace gameplay {

class CameraControls;

class SetCamOffset : public engine::Component {
public:
    static constexpr engine::Vec3 kPreset{0.f, 5.5f, -2.f};

    engine::Handle<CameraControls> ChangeOffset;  // scene value

    void OnEnable() override;

private:
    engine::Vec3 temp{0.f};
};

}  // namespace gameplay
