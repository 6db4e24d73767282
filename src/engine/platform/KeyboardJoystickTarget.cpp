/*
 * Subtracts the negative key from the positive one on each axis, so Left and Up held together give
 * (-1, 1), unnormalised.
 */
#include "engine/platform/KeyboardJoystickTarget.h"

#include "engine/core/Input.h"

namespace engine {

Vec2 KeyboardJoystickTarget::HeldDirection(const Input& input) {
    auto axis = [&input](Key negative, Key positive) {
        return (input.GetKey(positive) ? 1.f : 0.f) - (input.GetKey(negative) ? 1.f : 0.f);
    };
    return {axis(Key::Left, Key::Right), axis(Key::Down, Key::Up)};
}

}  // namespace engine
