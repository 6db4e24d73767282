/*
 * Handles a component's enabled state and passes its coroutine and delayed-call requests to the
 * engine, with the component itself as the key. The engine holds the schedules; only the enable
 * flags are changed here.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

// Anyone still sharing the lifeline then finds null instead of a destroyed component.
Component::~Component() {
    lifeline_->target = nullptr;
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Set before the early return, so a change on an inactive object is noted too.
    if (owner_) owner_->engine().startsMayBeDue_ = true;
    if (!owner_ || destroyPending_ || !owner_->activeInHierarchy()) return;
    if (enabled) {
        engine().ActivateComponent(*this);
    } else if (onEnableCalled_) {
        // OnDisable runs only to match an earlier OnEnable, and the flag is cleared first so the
        // callback already sees the new state.
        onEnableCalled_ = false;
        OnDisable();
    }
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyPending_ && owner_ && owner_->activeInHierarchy();
}

Coroutine Component::StartCoroutine(Routine routine) {
    return engine().StartRoutine(*this, std::move(routine));
}
void Component::StopCoroutine(Coroutine routine) {
    engine().StopRoutine(routine);
}
void Component::StopAllCoroutines() {
    engine().StopRoutinesOf(*this);
}

void Component::Invoke(std::string_view method, float delay) {
    // The negative repeat rate marks a single call.
    engine().ScheduleInvoke(*this, method, delay, -1.f);
}
void Component::InvokeRepeating(std::string_view method, float delay, float repeatRate) {
    engine().ScheduleInvoke(*this, method, delay, repeatRate);
}
void Component::CancelInvoke(std::string_view method) {
    engine().CancelInvokes(*this, method, false);
}
void Component::CancelInvoke() {
    // With true the method name is ignored and all of this component's calls match.
    engine().CancelInvokes(*this, {}, true);
}
bool Component::IsInvoking(std::string_view method) const {
    return engine().HasInvoke(*this, method, false);
}
bool Component::IsInvoking() const {
    return engine().HasInvoke(*this, {}, true);
}

}  // namespace engine
