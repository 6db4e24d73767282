/*
 * Runs a state machine per layer and writes the current state's UI clip onto the game object.
 * SetController turns the controller's names into indices, so Evaluate compares integers rather
 * than strings. A step either takes a triggered transition, or advances the state's time and then
 * follows its exit or poses the object. Enter is the way into a state for Rebind, Play and
 * Evaluate alike. Poses are absolute writes built on a rest pose that CaptureRest saves before the
 * first one. Layers run in index order, so a later layer overwrites a channel that an earlier one
 * wrote.
 */
#include "engine/present/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/present/CanvasGroup.h"
#include "engine/present/Graphic.h"
#include "engine/present/RectTransform.h"

namespace engine {
namespace {

const char* TypeName(AnimatorParameterType t) {
    switch (t) {
        case AnimatorParameterType::Float:
            return "float";
        case AnimatorParameterType::Int:
            return "int";
        case AnimatorParameterType::Bool:
            return "bool";
        case AnimatorParameterType::Trigger:
            return "trigger";
    }
    return "?";
}

bool TypeFits(AnimatorParameterType have, AnimatorParameterType want) {
    // Bool reads and writes also reach triggers, as a trigger is a self-resetting bool.
    return have == want || (want == AnimatorParameterType::Bool && have == AnimatorParameterType::Trigger);
}

// Shares warned_ with the parameter hashes, so the text begins with a control character to differ
// from ordinary parameter names.
constexpr int kNoControllerKey = Animator::StringToHash("\x01no controller");

}  // namespace

// Logs the first message for a key and drops the rest until SetController clears warned_. A
// missing parameter and a wrong type both use the parameter's hash as key. The list is mutable so
// that const getters can report too.
void Animator::WarnOnce(int key, const std::string& message) const {
    if (std::find(warned_.begin(), warned_.end(), key) != warned_.end()) return;
    warned_.push_back(key);
    Log::Warning("Animator on '{}': {}", gameObject().name, message);
}

// Rebuilds params_ and layers_ from the new controller. A null controller leaves both empty and
// the object in the pose it last had. Parameters come before layers, because each transition looks
// up its trigger's index in params_.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    warned_.clear();
    params_.clear();
    layers_.clear();  // the rest pose stays: the object may be mid-clip right now
    if (!controller_) return;
    const AnimatorController& c = *controller_;
    for (const std::string& problem : c.Validate())
        Log::Warning("Animator on '{}': controller '{}': {}", gameObject().name, c.name, problem);
    // One entry per controller parameter, in the same order: Rebind pairs the two lists by index.
    for (const auto& p : c.parameters) {
        AnimatorParameterValue v;
        v.name = p.name;
        v.hash = StringToHash(p.name);
        v.type = p.type;
        params_.push_back(std::move(v));
    }
    auto stateIndex = [&](size_t layer, std::string_view name) {
        const auto& states = c.layers[layer].states;
        for (size_t i = 0; i < states.size(); ++i)
            if (states[i].name == name) return static_cast<int>(i);
        return -1;
    };
    for (size_t l = 0; l < c.layers.size(); ++l) {
        Layer layer;
        // An unknown exit state also becomes -1, so such a state stays current instead of exiting.
        for (const auto& s : c.layers[l].states)
            layer.exits.push_back(s.exitState.empty() ? -1 : stateIndex(l, s.exitState));
        // The controller's order is kept, because Evaluate takes the first transition that can
        // fire.
        for (const auto& t : c.transitions) {
            if (t.layer != static_cast<int>(l)) continue;
            Transition r;
            r.from = t.from.empty() ? -1 : stateIndex(l, t.from);
            r.to = stateIndex(l, t.to);
            int hash = StringToHash(t.trigger);
            for (size_t i = 0; i < params_.size(); ++i)
                if (params_[i].hash == hash && params_[i].type == AnimatorParameterType::Trigger)
                    r.param = static_cast<int>(i);
            // An empty source and an unknown one both give r.from -1. Without this check, a
            // transition with a misspelt source would fire from any state.
            bool fromOk = t.from.empty() || r.from >= 0;
            if (r.to >= 0 && r.param >= 0 && fromOk)
                layer.transitions.push_back(r);  // Validate logged the rest
        }
        layers_.push_back(std::move(layer));
    }
    Rebind();
}

void Animator::Rebind() {
    if (!controller_) return;
    const auto& defs = controller_->parameters;
    for (size_t i = 0; i < params_.size() && i < defs.size(); ++i) {
        params_[i].floatValue = defs[i].defaultFloat;
        params_[i].intValue = defs[i].defaultInt;
        // A trigger starts off even if its definition has defaultBool set.
        params_[i].boolValue = defs[i].type == AnimatorParameterType::Bool && defs[i].defaultBool;
    }
    // A layer without states has no state 0 to enter, and StateAt does no bounds check.
    for (size_t l = 0; l < layers_.size(); ++l)
        if (!controller_->layers[l].states.empty()) Enter(static_cast<int>(l), 0, 0.f);
}

// Matches on the hash alone; the name only improves the message, so the int overloads pass an
// empty one. A null result means the warning has been dealt with, and callers just skip the write
// or return 0 or false.
const AnimatorParameterValue* Animator::Find(int hash, std::string_view name, AnimatorParameterType type,
                                             bool forWrite) const {
    if (!controller_) {
        WarnOnce(kNoControllerKey, "no controller is set");
        return nullptr;
    }
    for (const AnimatorParameterValue& p : params_) {
        if (p.hash != hash) continue;
        if (!TypeFits(p.type, type)) {
            WarnOnce(hash, fmt::format("parameter '{}' is a {}, not a {} ({} ignored)", p.name,
                                       TypeName(p.type), TypeName(type), forWrite ? "write" : "read"));
            return nullptr;
        }
        return &p;
    }
    WarnOnce(hash, name.empty() ? fmt::format("parameter with hash {} does not exist", hash)
                                : fmt::format("parameter '{}' does not exist", name));
    return nullptr;
}

// The cast is valid because this method is not const and the elements of params_ are not const
// objects.
AnimatorParameterValue* Animator::FindMutable(int hash, std::string_view name, AnimatorParameterType type) {
    return const_cast<AnimatorParameterValue*>(Find(hash, name, type, true));
}

// Through TypeFits this also works on a trigger: true arms it as SetTrigger does, and false
// disarms it.
void Animator::SetBool(std::string_view name, bool value) {
    if (auto* p = FindMutable(StringToHash(name), name, AnimatorParameterType::Bool)) p->boolValue = value;
}
void Animator::SetBool(int hash, bool value) {
    if (auto* p = FindMutable(hash, {}, AnimatorParameterType::Bool)) p->boolValue = value;
}
bool Animator::GetBool(std::string_view name) const {
    auto* p = Find(StringToHash(name), name, AnimatorParameterType::Bool, false);
    return p && p->boolValue;
}
bool Animator::GetBool(int hash) const {
    auto* p = Find(hash, {}, AnimatorParameterType::Bool, false);
    return p && p->boolValue;
}
void Animator::SetFloat(std::string_view name, float value) {
    if (auto* p = FindMutable(StringToHash(name), name, AnimatorParameterType::Float)) p->floatValue = value;
}
void Animator::SetFloat(int hash, float value) {
    if (auto* p = FindMutable(hash, {}, AnimatorParameterType::Float)) p->floatValue = value;
}
float Animator::GetFloat(std::string_view name) const {
    auto* p = Find(StringToHash(name), name, AnimatorParameterType::Float, false);
    return p ? p->floatValue : 0.f;
}
float Animator::GetFloat(int hash) const {
    auto* p = Find(hash, {}, AnimatorParameterType::Float, false);
    return p ? p->floatValue : 0.f;
}
void Animator::SetInteger(std::string_view name, int value) {
    if (auto* p = FindMutable(StringToHash(name), name, AnimatorParameterType::Int)) p->intValue = value;
}
void Animator::SetInteger(int hash, int value) {
    if (auto* p = FindMutable(hash, {}, AnimatorParameterType::Int)) p->intValue = value;
}
int Animator::GetInteger(std::string_view name) const {
    auto* p = Find(StringToHash(name), name, AnimatorParameterType::Int, false);
    return p ? p->intValue : 0;
}
int Animator::GetInteger(int hash) const {
    auto* p = Find(hash, {}, AnimatorParameterType::Int, false);
    return p ? p->intValue : 0;
}
// A plain bool parameter is refused here, as TypeFits lets bool requests reach triggers but not
// the reverse.
void Animator::SetTrigger(std::string_view name) {
    if (auto* p = FindMutable(StringToHash(name), name, AnimatorParameterType::Trigger)) p->boolValue = true;
}
void Animator::SetTrigger(int hash) {
    if (auto* p = FindMutable(hash, {}, AnimatorParameterType::Trigger)) p->boolValue = true;
}
void Animator::ResetTrigger(std::string_view name) {
    if (auto* p = FindMutable(StringToHash(name), name, AnimatorParameterType::Trigger)) p->boolValue = false;
}
void Animator::ResetTrigger(int hash) {
    if (auto* p = FindMutable(hash, {}, AnimatorParameterType::Trigger)) p->boolValue = false;
}
bool Animator::IsTriggerSet(std::string_view name) const {
    auto* p = Find(StringToHash(name), name, AnimatorParameterType::Trigger, false);
    return p && p->boolValue;
}

bool Animator::HasParameter(std::string_view name) const {
    return HasParameter(StringToHash(name));
}

// Ignores the type and logs nothing, so a caller can probe for an optional parameter without using
// up its warning.
bool Animator::HasParameter(int hash) const {
    return std::any_of(params_.begin(), params_.end(), [&](const auto& p) { return p.hash == hash; });
}

// The view points into the controller's own string, so it must not outlive that controller.
std::string_view Animator::GetLayerName(int layer) const {
    if (!controller_ || layer < 0 || layer >= layerCount()) return {};
    return controller_->layers[static_cast<size_t>(layer)].name;
}

int Animator::GetLayerIndex(std::string_view layerName) const {
    for (int l = 0; l < layerCount(); ++l)
        if (GetLayerName(l) == layerName) return l;
    return -1;
}

// Indices are not checked: callers must pass an existing layer and state, and a controller must be
// set.
const AnimatorState& Animator::StateAt(int layer, int state) const {
    return controller_->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(state)];
}

// A clip's own length wins over the state's length field, which counts only when there is no clip.
float Animator::StateLength(const AnimatorState& s) const {
    if (!s.clip.empty()) return s.clip.length;
    return s.length;
}

std::string_view Animator::GetCurrentStateName(int layer) const {
    if (!controller_ || layer < 0 || layer >= layerCount()) return {};
    if (controller_->layers[static_cast<size_t>(layer)].states.empty()) return {};
    return StateAt(layer, layers_[static_cast<size_t>(layer)].state).name;
}

bool Animator::IsInState(int layer, std::string_view state) const {
    // An invalid layer yields an empty name, which would otherwise compare equal to an empty
    // query.
    return !state.empty() && GetCurrentStateName(layer) == state;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    AnimatorStateInfo info;
    info.name = GetCurrentStateName(layer);
    // An empty name also stands for a bad layer or one without states, so this return guards the
    // indexing below.
    if (info.name.empty()) return info;
    const Layer& l = layers_[static_cast<size_t>(layer)];
    const AnimatorState& s = StateAt(layer, l.state);
    info.nameHash = StringToHash(s.name);
    info.length = StateLength(s);
    // Not wrapped or capped: 0.75 seconds into a 0.25 second clip gives 3. A state without
    // duration counts as finished.
    info.normalizedTime = info.length > 0.f ? l.time / info.length : 1.f;
    return info;
}

// Searches the layers in order and enters the first match. Triggers are left alone, so one that is
// already set can still move the layer on at the next Evaluate.
void Animator::Play(std::string_view state, int layer, float normalizedTime) {
    if (!controller_) {
        WarnOnce(kNoControllerKey, "no controller is set");
        return;
    }
    for (int l = 0; l < layerCount(); ++l) {
        if (layer >= 0 && l != layer) continue;
        const auto& states = controller_->layers[static_cast<size_t>(l)].states;
        for (size_t i = 0; i < states.size(); ++i) {
            if (states[i].name != state) continue;
            // NaN and infinity start the state at 0, as do negative times; values above 1 are
            // kept.
            Enter(l, static_cast<int>(i),
                  std::isfinite(normalizedTime) ? std::max(0.f, normalizedTime) : 0.f);
            return;
        }
    }
    // The XOR gives a state a different key from a parameter of the same name, so a warning about
    // one does not silence the other.
    WarnOnce(StringToHash(state) ^ 0x5bd1e995,
             fmt::format("state '{}' could not be found (layer {})", state, layer));
}

// Poses the object at once instead of waiting for the next Evaluate. Time is stored in seconds:
// entering a 0.25 second clip at 0.5 sets l.time to 0.125. A state without a clip restores
// position, scale and alpha together.
void Animator::Enter(int layer, int state, float normalizedTime) {
    Layer& l = layers_[static_cast<size_t>(layer)];
    l.state = state;
    const AnimatorState& s = StateAt(layer, state);
    l.time = normalizedTime * StateLength(s);
    if (s.clip.empty())
        WriteRest();
    else
        Pose(s, normalizedTime);
}

void Animator::Evaluate(float seconds) {
    if (!controller_) return;
    // Written as a negated comparison so that NaN becomes 0 along with negative values.
    if (!(seconds > 0.f)) seconds = 0.f;
    for (int li = 0; li < layerCount(); ++li) {
        Layer& l = layers_[static_cast<size_t>(li)];
        if (controller_->layers[static_cast<size_t>(li)].states.empty()) continue;
        bool moved = false;
        for (const Transition& t : l.transitions) {
            if (t.from >= 0 && t.from != l.state) continue;
            AnimatorParameterValue& trigger = params_[static_cast<size_t>(t.param)];
            if (!trigger.boolValue) continue;
            // Consumed before later layers are evaluated, so one trigger moves at most one layer.
            trigger.boolValue = false;
            Enter(li, t.to, 0.f);
            moved = true;
            break;
        }
        // The new state was posed at time 0 by Enter, and its clock starts with the next step.
        if (moved) continue;
        const AnimatorState& s = StateAt(li, l.state);
        l.time += seconds * std::max(0.f, s.speed);
        float length = StateLength(s);
        float normalized = length > 0.f ? l.time / length : 1.f;
        int exit = l.exits[static_cast<size_t>(l.state)];
        // Time beyond the end is dropped: 0.24 s plus a 0.02 s step in a 0.25 s state gives 1.04,
        // and the exit state starts at 0. This applies to looping clips too.
        if (exit >= 0 && normalized >= 1.f) {
            Enter(li, exit, 0.f);
            continue;
        }
        if (!s.clip.empty()) Pose(s, normalized);
    }
}

void Animator::OnEnable() {
    Rebind();
}

void Animator::LateUpdate() {
    float dt =
        updateMode == AnimatorUpdateMode::UnscaledTime ? engine().unscaledDeltaTime() : engine().deltaTime();
    // This speed multiplies with the state's own speed in Evaluate: 2 here and 0.5 there play at
    // the normal rate.
    Evaluate(dt * std::max(0.f, speed));
}

// Runs once in the animator's life. Capturing again later would take a half-played pose as the
// rest and let offsets and scales pile up.
void Animator::CaptureRest() {
    if (restCaptured_) return;
    restCaptured_ = true;
    if (auto* rt = gameObject().GetComponent<RectTransform>()) restPosition_ = rt->anchoredPosition;
    restScale_ = transform().localScale();
    // Pose and WriteRest choose between CanvasGroup and Graphic in this same order, so the alpha
    // goes back to where it was read.
    if (auto* group = gameObject().GetComponent<CanvasGroup>())
        restAlpha_ = group->alpha;
    else if (auto* g = gameObject().GetComponent<Graphic>())
        restAlpha_ = g->color.a;
}

// Channels the clip does not name keep whatever was last written to them, even by another state.
void Animator::Pose(const AnimatorState& state, float normalizedTime) {
    const AnimationClip& clip = state.clip;
    if (clip.empty() || clip.channels == 0) return;
    CaptureRest();
    // At normalised time 1.25 a loop samples 0.25, while a one-shot clip holds its end at 1.
    float t = clip.length <= 0.f ? 1.f
              : clip.loop        ? normalizedTime - std::floor(normalizedTime)
                                 : std::min(1.f, normalizedTime);
    UiPose pose = clip.sample(t);
    if (clip.channels & AnimationClip::kPosition)
        if (auto* rt = gameObject().GetComponent<RectTransform>())
            rt->anchoredPosition = restPosition_ + pose.offset;
    // Scale multiplies the rest scale: rest 2 and pose 0.6 give 1.2. The z value stays at rest, as
    // a UiPose has none.
    if (clip.channels & AnimationClip::kScale)
        transform().SetLocalScale({restScale_.x * pose.scale.x, restScale_.y * pose.scale.y, restScale_.z});
    if (clip.channels & AnimationClip::kAlpha) {
        // An overshooting ease can carry alpha past 1, so the product is clamped.
        float alpha = std::clamp(restAlpha_ * pose.alpha, 0.f, 1.f);
        if (auto* group = gameObject().GetComponent<CanvasGroup>())
            group->alpha = alpha;
        else if (auto* g = gameObject().GetComponent<Graphic>())
            g->color.a = alpha;
    }
}

// Before the first capture nothing has been posed, and writing would replace the object's real
// values with the member defaults.
void Animator::WriteRest() {
    if (!restCaptured_) return;
    if (auto* rt = gameObject().GetComponent<RectTransform>()) rt->anchoredPosition = restPosition_;
    transform().SetLocalScale(restScale_);
    if (auto* group = gameObject().GetComponent<CanvasGroup>())
        group->alpha = restAlpha_;
    else if (auto* g = gameObject().GetComponent<Graphic>())
        g->color.a = restAlpha_;
}

}  // namespace engine
