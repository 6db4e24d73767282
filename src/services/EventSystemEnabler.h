#pragma once
// Keeps exactly one UI event system routing when scenes that each bring one are combined: the
// scene's own event system and input module are enabled only when no other event system is current.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/present/EventSystem.h"

namespace coinlume {

class EventSystemEnabler : public engine::Component {
public:
    engine::Handle<engine::EventSystem> m_EventSystem;  // set in the scene
    engine::Handle<engine::Component> m_InputModule;    // set in the scene; may be empty

    void OnEnable() override;
};

}  // namespace coinlume
