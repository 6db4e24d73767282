#pragma once
// A marker some scenery carries; it has no data and does nothing.
#include "engine/core/Component.h"

namespace gameplay {

class RotateToPlayerDirection : public engine::Component {};

}  // namespace gameplay
