#pragma once
// The volume at a zipline's foot: while the player's runner stands in it the zipline button is
// shown and bound to this volume's ride.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace gameplay {

class ZiplineMovement;

class ZipMovement : public engine::Component {
public:
    engine::Handle<ZiplineMovement> ziplineMovement;  // scene value

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};

}  // namespace gameplay
