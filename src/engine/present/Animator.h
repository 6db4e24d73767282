#pragma once
// Plays an AnimatorController on an object: parameters (bool, float, int, trigger) by name or by
// precomputed hash, a current state per layer, trigger transitions, and the UI clips of states.
//
// The animator is evaluated in LateUpdate, after Update, the delayed calls and the routines, so
// a trigger set anywhere in those takes effect in the same frame. A trigger stays set until a
// transition consumes it (or ResetTrigger), even across frames in which no transition can use
// it; each layer takes at most one transition per frame, the first listed whose trigger is set.
// Play switches state at once. Swapping the controller, and enabling the animator (again),
// resets every layer to its default state and every parameter to its default (triggers off).
// Reading or writing a parameter the controller lacks, or of another type, logs one warning per
// parameter and reads 0 / false.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/present/AnimatorController.h"

namespace engine {

enum class AnimatorUpdateMode { Normal, UnscaledTime };

struct AnimatorParameterValue {
    std::string name;
    int hash = 0;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    float floatValue = 0.f;
    int intValue = 0;
    bool boolValue = false;  // also a trigger's "set"
};

struct AnimatorStateInfo {
    std::string_view name;
    int nameHash = 0;
    float normalizedTime = 0.f;  // 1 at the end of one play of the clip; grows on for loops
    float length = 0.f;          // seconds
    bool IsName(std::string_view n) const { return n == name; }
};

class Animator : public Component {
public:
    // FNV-1a (32 bits) of the name: stable across runs and builds, usable in constant expressions.
    static constexpr int StringToHash(std::string_view name) {
        uint32_t h = 2166136261u;
        for (char c : name) {
            h ^= static_cast<uint8_t>(c);
            h *= 16777619u;
        }
        return static_cast<int>(h);
    }

    // Playback speed; 0 freezes time (transitions still happen), negative counts as 0.
    float speed = 1.f;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;

    const std::shared_ptr<const AnimatorController>& runtimeAnimatorController() const { return controller_; }
    void SetController(std::shared_ptr<const AnimatorController> controller);
    void SetController(AnimatorController controller) {
        SetController(std::make_shared<const AnimatorController>(std::move(controller)));
    }
    bool hasController() const { return controller_ != nullptr; }

    void SetBool(std::string_view name, bool value);
    void SetBool(int hash, bool value);
    bool GetBool(std::string_view name) const;
    bool GetBool(int hash) const;
    void SetFloat(std::string_view name, float value);
    void SetFloat(int hash, float value);
    float GetFloat(std::string_view name) const;
    float GetFloat(int hash) const;
    void SetInteger(std::string_view name, int value);
    void SetInteger(int hash, int value);
    int GetInteger(std::string_view name) const;
    int GetInteger(int hash) const;
    void SetTrigger(std::string_view name);
    void SetTrigger(int hash);
    void ResetTrigger(std::string_view name);
    void ResetTrigger(int hash);
    // A set trigger not yet consumed.
    bool IsTriggerSet(std::string_view name) const;
    bool HasParameter(std::string_view name) const;
    bool HasParameter(int hash) const;  // by StringToHash of the name, for per-frame readers
    const std::vector<AnimatorParameterValue>& parameters() const { return params_; }

    int layerCount() const { return static_cast<int>(layers_.size()); }
    std::string_view GetLayerName(int layer) const;
    int GetLayerIndex(std::string_view layerName) const;  // -1 when unknown
    bool IsInState(int layer, std::string_view state) const;
    std::string_view GetCurrentStateName(int layer) const;
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;

    // Enters a state now. layer -1: the first layer that has it. Unknown states log a warning.
    void Play(std::string_view state, int layer = -1, float normalizedTime = 0.f);
    // No blending here: the same as Play.
    void CrossFade(std::string_view state, float /*transitionSeconds*/, int layer = -1) {
        Play(state, layer);
    }
    // Back to the default states and parameter values.
    void Rebind();

    // One step of the state machine by `seconds` of animation time (LateUpdate calls it with the
    // frame time × speed).
    void Evaluate(float seconds);

    void OnEnable() override;
    void LateUpdate() override;

private:
    struct Transition {
        int from = -1;  // -1: any state
        int param = -1;
        int to = -1;
    };
    struct Layer {
        int state = 0;
        float time = 0.f;        // seconds in the current state
        std::vector<int> exits;  // per state: the exit state index or -1
        std::vector<Transition> transitions;
    };

    const AnimatorParameterValue* Find(int hash, std::string_view name, AnimatorParameterType type,
                                       bool forWrite) const;
    AnimatorParameterValue* FindMutable(int hash, std::string_view name, AnimatorParameterType type);
    void WarnOnce(int key, const std::string& message) const;
    const AnimatorState& StateAt(int layer, int state) const;
    float StateLength(const AnimatorState& s) const;
    void Enter(int layer, int state, float normalizedTime);
    void Pose(const AnimatorState& state, float normalizedTime);
    void CaptureRest();
    void WriteRest();

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<AnimatorParameterValue> params_;
    std::vector<Layer> layers_;
    mutable std::vector<int> warned_;
    bool restCaptured_ = false;
    Vec2 restPosition_{0.f};
    Vec3 restScale_{1.f};
    float restAlpha_ = 1.f;
};

}  // namespace engine
