#pragma once
// A celebration panel that hides itself 6.5 s after it shows, or a panel that keeps a companion
// panel shown while it is.
#include <span>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace play {

class DisableAfterSomeTime : public engine::Component {
public:
    static constexpr float kConfettiSeconds = 6.5f;

    bool confetiPanel = false;                        // scene value
    engine::Handle<engine::GameObject> otherPannels;  // may be empty

    void OnEnable() override;
    void OnDisable() override;
    void DisableGameObject();
    std::span<const engine::MethodEntry> InvokableMethods() const override;
};

}  // namespace play
