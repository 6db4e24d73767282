/*
 * Builds the controller value that an Animator plays, and checks the names in it. The Add methods
 * append to plain vectors and return the controller, so calls can be chained. Transitions and
 * exits refer to states by name, so they may be added before those states; the names are looked up
 * only when Validate or the animator needs them. UiPanel combines these pieces, with clips from
 * Tween, into a ready-made controller.
 */
#include "engine/present/AnimatorController.h"

#include <fmt/format.h>

namespace engine {

AnimationClip AnimationClip::Tween(std::string name, float length, UiPose from, UiPose to, Ease ease,
                                   unsigned channels) {
    AnimationClip clip;
    clip.name = std::move(name);
    clip.length = length;
    clip.channels = channels;
    // Captures both poses and the ease by value, so the clip does not depend on the caller's
    // variables. The factor k may leave the range 0 to 1 with an overshooting ease: scale 0.6 to 1
    // at k = 1.1 gives 1.04.
    clip.sample = [from, to, ease](float t) {
        float k = Evaluate(ease, t);
        UiPose p;
        p.offset = from.offset + (to.offset - from.offset) * k;
        p.scale = from.scale + (to.scale - from.scale) * k;
        p.alpha = from.alpha + (to.alpha - from.alpha) * k;
        return p;
    };
    return clip;
}

AnimatorController& AnimatorController::AddFloat(std::string parameter, float defaultValue) {
    AnimatorControllerParameter p{std::move(parameter), AnimatorParameterType::Float};
    p.defaultFloat = defaultValue;
    parameters.push_back(std::move(p));
    return *this;
}

AnimatorController& AnimatorController::AddInt(std::string parameter, int defaultValue) {
    AnimatorControllerParameter p{std::move(parameter), AnimatorParameterType::Int};
    p.defaultInt = defaultValue;
    parameters.push_back(std::move(p));
    return *this;
}

AnimatorController& AnimatorController::AddBool(std::string parameter, bool defaultValue) {
    AnimatorControllerParameter p{std::move(parameter), AnimatorParameterType::Bool};
    p.defaultBool = defaultValue;
    parameters.push_back(std::move(p));
    return *this;
}

AnimatorController& AnimatorController::AddTrigger(std::string parameter) {
    parameters.push_back({std::move(parameter), AnimatorParameterType::Trigger});
    return *this;
}

// A negative layer counts as 0. Adding to layer 2 of an empty controller first makes "Base Layer",
// "Layer 1" and "Layer 2", and the first two stay without states until some are added.
AnimatorController& AnimatorController::AddState(AnimatorState state, int layer) {
    if (layer < 0) layer = 0;
    while (static_cast<int>(layers.size()) <= layer)
        layers.push_back({layers.empty() ? "Base Layer" : fmt::format("Layer {}", layers.size())});
    layers[static_cast<size_t>(layer)].states.push_back(std::move(state));
    return *this;
}

AnimatorController& AnimatorController::AddState(std::string stateName, int layer) {
    AnimatorState s;
    s.name = std::move(stateName);
    return AddState(std::move(s), layer);
}

// A parameter that already has this name is kept whatever its type; Validate reports it if it is
// not a trigger. The layer is not created here.
AnimatorController& AnimatorController::AddTransition(std::string trigger, std::string to, std::string from,
                                                      int layer) {
    // Must come before the next line, which moves the trigger string away.
    if (!FindParameter(trigger)) AddTrigger(trigger);
    transitions.push_back({layer, std::move(from), std::move(trigger), std::move(to)});
    return *this;
}

// The pointer refers into the vector, so adding another parameter may invalidate it.
const AnimatorControllerParameter* AnimatorController::FindParameter(std::string_view parameter) const {
    for (const auto& p : parameters)
        if (p.name == parameter) return &p;
    return nullptr;
}

const AnimatorState* AnimatorController::FindState(int layer, std::string_view state) const {
    if (layer < 0 || layer >= static_cast<int>(layers.size())) return nullptr;
    for (const auto& s : layers[static_cast<size_t>(layer)].states)
        if (s.name == state) return &s;
    return nullptr;
}

// Only reports and changes nothing; the animator leaves out bad transitions itself. One transition
// can give up to three messages, and a layer out of range shows up as an unknown state because
// FindState returns null for it.
std::vector<std::string> AnimatorController::Validate() const {
    std::vector<std::string> problems;
    for (const auto& t : transitions) {
        if (!FindState(t.layer, t.to))
            problems.push_back(fmt::format("transition on '{}' goes to unknown state '{}' (layer {})",
                                           t.trigger, t.to, t.layer));
        if (!t.from.empty() && !FindState(t.layer, t.from))
            problems.push_back(fmt::format("transition on '{}' leaves unknown state '{}' (layer {})",
                                           t.trigger, t.from, t.layer));
        const auto* p = FindParameter(t.trigger);
        if (!p || p->type != AnimatorParameterType::Trigger)
            problems.push_back(
                fmt::format("transition condition '{}' is not a trigger parameter", t.trigger));
    }
    for (size_t l = 0; l < layers.size(); ++l)
        for (const auto& s : layers[l].states)
            if (!s.exitState.empty() && !FindState(static_cast<int>(l), s.exitState))
                problems.push_back(
                    fmt::format("state '{}' exits to unknown state '{}'", s.name, s.exitState));
    // Compares each pair once, so a name listed three times gives three messages.
    for (size_t i = 0; i < parameters.size(); ++i)
        for (size_t j = i + 1; j < parameters.size(); ++j)
            if (parameters[i].name == parameters[j].name)
                problems.push_back(fmt::format("parameter '{}' is listed twice", parameters[i].name));
    return problems;
}

// Clips do not loop and no state has an exit, so a panel holds its last pose, such as alpha 0
// after "Out", until another trigger or Play moves it on.
AnimatorController AnimatorController::UiPanel(std::string controllerName, UiPanelOptions o) {
    using C = AnimationClip;
    const UiPose rest;
    UiPose small = rest;
    small.scale = Vec2(0.6f);
    small.alpha = 0.f;
    UiPose moved = rest, slid = rest;
    moved.offset = o.moveOffset;
    slid.offset = o.slideOffset;

    AnimatorController c(std::move(controllerName));
    // Added first because the first state of a layer is the default.
    c.AddState("Idle");
    // The state name doubles as the trigger name, and the empty source means any state, so setting
    // "In" again during "In" restarts it.
    auto add = [&](const char* state, C clip) {
        AnimatorState s;
        s.name = state;
        s.clip = std::move(clip);
        c.AddState(std::move(s));
        c.AddTransition(state, state);
    };
    add("In", C::Tween("In", o.inLength, small, rest, Ease::OutBack, C::kScale | C::kAlpha));
    add("Out", C::Tween("Out", o.outLength, rest, small, Ease::InQuad, C::kScale | C::kAlpha));
    add("MoveIn", C::Tween("MoveIn", o.moveLength, moved, rest, Ease::OutCubic, C::kPosition));
    add("MoveOut", C::Tween("MoveOut", o.moveLength, rest, moved, Ease::InCubic, C::kPosition));
    add("SlideIn", C::Tween("SlideIn", o.slideLength, slid, rest, Ease::OutCubic, C::kPosition));
    add("SlideOut", C::Tween("SlideOut", o.slideLength, rest, slid, Ease::InCubic, C::kPosition));
    return c;
}

}  // namespace engine
