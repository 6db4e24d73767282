#pragma once
// What an Animator plays, as a value built by content code: parameters with their defaults,
// layers of named states (the first state of a layer is its default), trigger transitions
// between states, and optional UI clips on states.
//
// A UI clip is a function of normalised time t in [0, 1] over `length` seconds that gives a pose
// for the animator's RectTransform: an offset added to the anchored position the panel had when
// its animator first posed it, a scale (the Transform's local x/y scale), and an alpha (the
// object's CanvasGroup, else its Graphic's colour). Only the channels a clip names are written.
// Entering a state without a clip puts the rest pose back (offset 0, scale 1, alpha 1).
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/present/Tween.h"

namespace engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorControllerParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    float defaultFloat = 0.f;
    int defaultInt = 0;
    bool defaultBool = false;
};

struct UiPose {
    Vec2 offset{0.f};
    Vec2 scale{1.f};
    float alpha = 1.f;
};

struct AnimationClip {
    enum Channel : unsigned { kPosition = 1, kScale = 2, kAlpha = 4 };

    std::string name;
    float length = 0.f;  // seconds; 0: a clip without duration (a pose held at t = 1)
    bool loop = false;
    unsigned channels = 0;
    std::function<UiPose(float t)> sample;

    bool empty() const { return !sample; }

    // Eases every named channel from `from` to `to`.
    static AnimationClip Tween(std::string name, float length, UiPose from, UiPose to, Ease ease,
                               unsigned channels);
};

struct AnimatorState {
    std::string name;
    AnimationClip clip;  // may be empty (a state that only marks where the controller is)
    float speed = 1.f;
    // Length in seconds of a state without a clip, for exitState and normalised time.
    float length = 1.f;
    // When set, the state moves on to this one once its normalised time reaches 1.
    std::string exitState;
};

struct AnimatorControllerLayer {
    std::string name;
    std::vector<AnimatorState> states;  // states[0] is the default state
};

struct AnimatorTransition {
    int layer = 0;
    std::string from;  // empty: from any state of the layer (re-entering the target restarts it)
    std::string trigger;
    std::string to;
};

struct UiPanelOptions {
    float inLength = 0.25f, outLength = 0.18f;
    float moveLength = 0.35f, slideLength = 0.3f;
    Vec2 moveOffset{-1920.f, 0.f};   // where MoveOut ends and MoveIn begins, in canvas units
    Vec2 slideOffset{0.f, -1080.f};  // where SlideOut ends and SlideIn begins
};

class AnimatorController {
public:
    std::string name;
    std::vector<AnimatorControllerParameter> parameters;
    std::vector<AnimatorControllerLayer> layers;
    std::vector<AnimatorTransition> transitions;

    AnimatorController() = default;
    explicit AnimatorController(std::string controllerName) : name(std::move(controllerName)) {}

    AnimatorController& AddFloat(std::string parameter, float defaultValue = 0.f);
    AnimatorController& AddInt(std::string parameter, int defaultValue = 0);
    AnimatorController& AddBool(std::string parameter, bool defaultValue = false);
    AnimatorController& AddTrigger(std::string parameter);
    // Adds a state to a layer (made, named "Layer N", when missing). The first state is the default.
    AnimatorController& AddState(AnimatorState state, int layer = 0);
    AnimatorController& AddState(std::string stateName, int layer = 0);
    // A trigger transition; the trigger parameter is added when missing. `from` empty: any state.
    AnimatorController& AddTransition(std::string trigger, std::string to, std::string from = {},
                                      int layer = 0);

    const AnimatorControllerParameter* FindParameter(std::string_view parameter) const;
    const AnimatorState* FindState(int layer, std::string_view state) const;
    // Problems that make parts of the controller unusable (transitions to unknown states, …).
    std::vector<std::string> Validate() const;

    // A UI panel: default state "Idle" (rest pose), and the states and same-named triggers "In"
    // (scale up with a back-out ease and fade in), "Out" (shrink and fade out), "MoveIn" and
    // "MoveOut" (slide from / to options.moveOffset), "SlideIn" and "SlideOut" (from / to
    // options.slideOffset). Each trigger enters its state from any state.
    static AnimatorController UiPanel(std::string controllerName = "UiPanel", UiPanelOptions options = {});
};

}  // namespace engine
