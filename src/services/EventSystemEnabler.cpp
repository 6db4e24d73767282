#include "services/EventSystemEnabler.h"

#include "engine/core/Engine.h"

namespace coinlume {

void EventSystemEnabler::OnEnable() {
    engine::EventSystem* current = engine::EventSystem::current(engine());
    // Its own system may already be the current one (enabled before this guard): it stays on, or the
    // UI would have no event system at all.
    bool enable = !current || current == m_EventSystem.get();
    if (engine::EventSystem* own = m_EventSystem.get()) own->SetEnabled(enable);
    if (engine::Component* module = m_InputModule.get()) module->SetEnabled(enable);
}

}  // namespace coinlume
