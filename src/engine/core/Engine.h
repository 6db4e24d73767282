#pragma once
// The runtime: owns the scene's objects, runs the frame in a fixed order, keeps time, routines,
// delayed calls, scenes, prefabs and the platform services. One instance at a time
// (Engine::Current()); tests make their own.
//
// Frame order (Tick):
//  1. platform events: input, focus and pause changes, the platform queue's continuations
//  2. fixed steps: while enough scaled time has accumulated, FixedUpdate on every component, then
//     each system's fixed step (physics: one step of fixedDeltaTime, then trigger/contact callbacks)
//  3. Update
//  4. due delayed calls by name, then due routines
//  5. LateUpdate, then OnGUI
//  6. rendering (systems; nothing headless)
//  7. deferred destroys; a requested scene load or an allowed asynchronous activation
//  Headless: real-time services settle to the frame's real time.
//
// Suspended frames. While a screen cover (ScreenCover.h: a full-screen ad) is on screen the game
// is suspended, as a phone pauses the game's activity under the ad's own: a frame then runs only
// step 1's input, which goes to the cover alone (Input::BeginCoveredFrame), each system's
// CoveredFrame, and the application's pause and focus changes in their order; then the OnGUI of
// the components that draw over a cover (the ad overlays) and step 6, which presents the frozen
// picture under the ad. No fixed step, Update, delayed call, routine or LateUpdate runs, the
// platform queue is not drained (what the SDK threads post waits for the resume), no destroy or
// scene change takes effect; game time, frame times and the frame count stand still. Real time
// goes on: the real-time clock, the unscaled time and the real-time services (the SDK threads).
// The first frame after the cover has gone is an ordinary frame (its frame time clamped to
// maximumDeltaTime as any other); before it, every system's Resumed runs.
#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/PlatformQueue.h"
#include "engine/core/Random.h"
#include "engine/core/RealtimeClock.h"
#include "engine/core/Routine.h"
#include "engine/core/ScreenCover.h"

namespace engine {

class PreferenceStore;

// Something stepped by the frame besides components (physics, renderer, input backend).
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void PollInput() {}              // step 1, before the frame takes the queued input
    virtual void PlatformEvents() {}         // step 1, after it
    virtual void CoveredFrame() {}           // step 1 of a suspended frame, in place of PlatformEvents
    virtual void Resumed() {}                // the first frame after a suspension, before PollInput
    virtual void FixedStep(float /*dt*/) {}  // step 2, after every FixedUpdate
    virtual void Render() {}                 // step 6
    virtual void FrameEnd() {}               // after step 7
};

struct SceneInfo {
    int buildIndex = -1;
    std::string name;
    bool operator==(const SceneInfo&) const = default;
};

// Builds a scene's objects into the engine.
using SceneBuilder = std::function<void(Engine&)>;
// Makes an object (with children and components) under an optional parent.
using Prefab = std::function<GameObject&(Engine&, Transform* parent)>;

// A prefab built ahead of time and kept out of the scene, so that showing it mid-race costs no
// allocation: no list holds its objects, none of its components wakes, no lookup finds it.
// Engine::Adopt hands it to the scene as Instantiate would have made it at that moment: its
// objects and components join every list at the end, in the order the prefab made them, and
// only then do they get Awake and OnEnable (after all of the prefab's own set-up, in hierarchy
// order). Dropped unadopted, it frees itself without a callback. Main thread only.
class StagedPrefab {
public:
    StagedPrefab();
    StagedPrefab(StagedPrefab&&) noexcept;
    StagedPrefab& operator=(StagedPrefab&&) noexcept;
    ~StagedPrefab();
    bool empty() const { return root_ == nullptr; }

private:
    friend class Engine;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> components_;
    GameObject* root_ = nullptr;
};

class AsyncOperation {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool allowSceneActivation = true;

private:
    friend class Engine;
    float progress_ = 0.f;
    bool done_ = false;
    SceneInfo target;
};

struct EngineOptions {
    bool headless = true;
    double frameDt = 1.0 / 60.0;  // real frame time of headless runs
    uint64_t seed = 1;
    std::string prefsPath;           // empty: in memory
    float asyncLoadSeconds = 0.25f;  // real time an asynchronous load takes to reach 0.9
    // Nothing draws the frames or reads their looks back (a run without a window): effects that
    // only show skip that work (particles do not move, trails sample nothing, textures do not
    // scroll); what game code reads of them stays as it is (a particle system plays for as long as
    // its particles live).
    bool framesUnseen = false;
};

class Engine {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static bool HasCurrent();

    // --- Frame -----------------------------------------------------------------------------
    // Runs one frame. realDt is the real frame time (headless: options.frameDt).
    void Tick();
    void Tick(double realDt);
    void RunFrames(int frames);
    // Runs frames until `seconds` of game time have passed (or the app quits).
    void RunSeconds(float seconds);

    // --- Time ------------------------------------------------------------------------------
    float deltaTime() const { return inFixedStep_ ? fixedDeltaTime : deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 0.3333333f;
    float timeScale() const { return timeScale_; }
    void SetTimeScale(float scale);
    double time() const { return time_; }
    double unscaledTime() const { return unscaledTime_; }
    double realtimeSinceStartup() const { return realtimeClock_.Now(); }
    long long frameCount() const { return frameCount_; }
    bool inFixedStep() const { return inFixedStep_; }
    const RealtimeClock& realtimeClock() const { return realtimeClock_; }

    // --- Objects ---------------------------------------------------------------------------
    GameObject& CreateObject(std::string name, Transform* parent = nullptr);
    GameObject& Instantiate(const Prefab& prefab, Transform* parent = nullptr);
    // Builds `prefab` out of the scene (see StagedPrefab) and makes room for it in the lists it will
    // join, `parent`'s children included. The prefab must touch only the objects it makes.
    StagedPrefab Stage(const Prefab& prefab, Transform* parent = nullptr);
    // Puts a staged prefab under `parent` and wakes it; the staged prefab is empty afterwards.
    // nullptr (logged) when it is empty.
    GameObject* Adopt(StagedPrefab& staged, Transform* parent = nullptr);
    // By registered path ("Prefabs/InternetPanel"); nullptr and a log line when unknown.
    GameObject* Instantiate(std::string_view prefabPath, Transform* parent = nullptr);
    void RegisterPrefab(std::string path, Prefab prefab);
    const Prefab* LoadResource(std::string_view path) const;
    // Deferred to the end of the frame (or after `delay` seconds of game time).
    void Destroy(GameObject& object, float delay = 0.f);
    void Destroy(Component& component);
    void DontDestroyOnLoad(GameObject& object);

    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (Component* c : components_)
            if (c && !c->destroyed() && (includeInactive || c->gameObject().activeInHierarchy()))
                if (auto* t = ComponentAs<T>(c)) return t;
        return nullptr;
    }
    // The first active object of type T that `accept(T&)` takes.
    template <class T, class Accept>
    T* FindObjectOfType(Accept&& accept) const {
        for (Component* c : components_)
            if (c && !c->destroyed() && c->gameObject().activeInHierarchy())
                if (auto* t = ComponentAs<T>(c); t && accept(*t)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        FindObjectsOfType(out, includeInactive);
        return out;
    }
    // The same into out (cleared first), which keeps its capacity.
    template <class T>
    void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const {
        out.clear();
        for (Component* c : components_)
            if (c && !c->destroyed() && (includeInactive || c->gameObject().activeInHierarchy()))
                if (auto* t = ComponentAs<T>(c)) out.push_back(t);
    }
    GameObject* Find(std::string_view name) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    size_t objectCount() const { return objects_.size(); }

    // --- Scenes ----------------------------------------------------------------------------
    void RegisterScene(int buildIndex, std::string name, SceneBuilder builder);
    bool HasScene(std::string_view name) const;
    bool HasScene(int buildIndex) const;
    // Replaces the scene at the end of the frame. Unknown scenes log an error and change nothing.
    bool LoadScene(int buildIndex);
    bool LoadScene(std::string_view name);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
    // Builds a scene now (start-up and tests): same as a load taking effect.
    void LoadSceneImmediate(std::string_view name);
    void LoadSceneImmediate(int buildIndex);
    const SceneInfo& activeScene() const { return activeScene_; }
    int sceneCountInBuildSettings() const;
    // Fires after every scene change with the previous and the new scene.
    int OnActiveSceneChanged(std::function<void(const SceneInfo&, const SceneInfo&)> listener);
    void RemoveSceneListener(int id);
    std::vector<SceneInfo> registeredScenes() const;

    // --- Platform --------------------------------------------------------------------------
    Application& application() { return application_; }
    Input& input() { return input_; }
    Random& random() { return random_; }
    PlatformQueue& platformQueue() { return platformQueue_; }
    PreferenceStore& prefs() { return *prefs_; }
    // Application pause / focus as the phone raises them (any thread); delivered in the next frame's step 1.
    void QueueApplicationPause(bool paused);
    void QueueApplicationFocus(bool focused);
    bool applicationPaused() const { return paused_; }
    bool applicationFocused() const { return focused_; }

    void AddRealtimeService(RealtimeService* service);
    void RemoveRealtimeService(RealtimeService* service);

    // --- Suspension under a screen cover (see "Suspended frames" above) ---------------------
    // Main thread. A cover must be removed before it goes.
    void AddScreenCover(ScreenCover* cover);
    void RemoveScreenCover(ScreenCover* cover);
    // The game is suspended under a cover: true from the first frame that found one on screen to
    // the first frame that finds none.
    bool suspended() const { return suspended_; }
    // A cover is on screen now: the next frame is a suspended one (what a person sees, for bots).
    bool screenCovered() { return CoverOnScreen() != nullptr; }
    // Frames and real seconds spent suspended so far.
    long long suspendedFrames() const { return suspendedFrames_; }
    double suspendedSeconds() const { return suspendedSeconds_; }

    // May be called from inside a system hook: the frame walks systems by index, so one added
    // meanwhile is stepped from that same pass on.
    void AddSystem(std::unique_ptr<EngineSystem> system);
    // Rays and sounds look their system up many times a frame: the answer per type is kept until
    // the next AddSystem, keyed by the address of the type's type_info (a key that missed would
    // only cost a search).
    template <class T>
    T* GetSystem() const {
        const std::type_info* type = &typeid(T);
        if (systemsClosing_) return FindSystem<T>();
        for (const SystemLookup& l : systemLookups_)
            if (l.type == type) return static_cast<T*>(l.system);
        T* found = FindSystem<T>();
        SystemLookup& slot = systemLookups_[nextSystemLookup_++ % systemLookups_.size()];
        slot = {type, found};
        return found;
    }

    const EngineOptions& options() const { return options_; }

private:
    friend class Component;
    friend class GameObject;

    struct RoutineSlot {
        RoutineRecord record;
        Component* owner = nullptr;
        std::coroutine_handle<> root;
        unsigned serial = 0;
        bool active = false;
        bool running = false;  // on the call stack right now: stopping it waits for its next suspension
        bool stopRequested = false;
    };
    struct InvokeEntry {
        Handle<Component> target;
        MethodEntry method;
        double due = 0;
        float repeat = -1;
        unsigned long long order = 0;
        bool cancelled = false;
    };
    struct DelayedDestroy {
        Handle<GameObject> object;
        double due;
    };

    // Lifecycle plumbing.
    void RegisterComponent(Component& c);
    void ActivateComponent(Component& c);
    void Activated(GameObject& object);
    void Deactivated(GameObject& object);
    void DeactivateComponent(Component& c);
    void RunPendingStarts();
    void DestroyNow(GameObject& object, bool parentGoesToo = false);
    void DestroyComponentNow(Component& c);
    void ProcessDestroys();
    void SweepComponents();

    // Routines and invokes.
    Coroutine StartRoutine(Component& owner, Routine routine);
    void StopRoutine(Coroutine c);
    void StopRoutinesOf(const Component& owner);
    void ResumeDueRoutines();
    void Finish(RoutineSlot& slot);
    bool RoutineDue(const RoutineRecord& r) const;
    void ScheduleInvoke(Component& c, std::string_view method, float delay, float repeat);
    void CancelInvokes(const Component& c, std::string_view method, bool all);
    bool HasInvoke(const Component& c, std::string_view method, bool all) const;
    void RunDueInvokes();

    // Scenes.
    struct SceneEntry {
        SceneInfo info;
        SceneBuilder builder;
    };
    const SceneEntry* FindScene(int buildIndex) const;
    const SceneEntry* FindScene(std::string_view name) const;
    std::shared_ptr<AsyncOperation> StartAsync(const SceneEntry* entry);
    void SwitchScene(const SceneEntry& entry);
    void AdvanceAsync(float realDt);

    void DeliverPause(bool paused);
    void DeliverFocus(bool focused);
    void DeliverQueuedAppEvents();
    // The topmost cover on screen (the last added), or nullptr.
    ScreenCover* CoverOnScreen();
    void TickSuspended(ScreenCover& cover, double realDt);
    void FrameEpilogue();

    friend struct RoutineAccess;

    EngineOptions options_;
    Application application_;
    Input input_;
    Random random_;
    PlatformQueue platformQueue_;
    RealtimeClock realtimeClock_;
    std::unique_ptr<PreferenceStore> prefs_;

    float deltaTime_ = 0, unscaledDeltaTime_ = 0, timeScale_ = 1;
    double time_ = 0, unscaledTime_ = 0, accumulator_ = 0, fixedTime_ = 0;
    long long frameCount_ = 0;
    bool inFixedStep_ = false;
    bool paused_ = false, focused_ = true;
    std::mutex appEventsMutex_;
    std::vector<std::pair<bool, bool>> queuedAppEvents_;  // (isPause, value)

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> components_;
    // The components whose type overrides FixedUpdate, Update, LateUpdate, OnGUI (in that order),
    // each in the order of components_.
    std::array<std::vector<Component*>, 4> hookUsers_;
    std::vector<Component*> pendingStart_;
    std::vector<GameObject*> destroyQueue_;
    std::vector<Component*> componentDestroyQueue_;
    // Kept between frames so that destroying mid-race reuses their room: the queues being worked
    // through, the children of the objects being destroyed (a stack shared by the nested calls)
    // and the objects whose memory is freed at the end of a sweep.
    std::vector<GameObject*> destroyingObjects_;
    std::vector<Component*> destroyingComponents_;
    std::vector<Transform*> destroyingChildren_;
    std::vector<std::unique_ptr<GameObject>> graveyard_;
    bool processingDestroys_ = false;
    StagedPrefab* staging_ = nullptr;  // where objects and components go while a prefab is staged
    std::vector<DelayedDestroy> delayedDestroys_;
    bool componentsDirty_ = false;
    // Set by whatever can make a component waiting for Start due (registration, enabling,
    // activation, a parent change, destruction); RunPendingStarts walks the list only then.
    bool startsMayBeDue_ = true;

    std::deque<RoutineSlot> routineSlots_;
    std::vector<RoutineSlot*> freeRoutineSlots_;
    std::vector<RoutineSlot*> activeRoutines_;
    unsigned routineSerial_ = 0;

    std::vector<InvokeEntry> invokes_;
    unsigned long long invokeOrder_ = 0;

    std::unordered_map<std::string, Prefab> prefabs_;
    std::vector<SceneEntry> scenes_;
    SceneInfo activeScene_;
    const SceneEntry* pendingScene_ = nullptr;
    std::vector<std::shared_ptr<AsyncOperation>> asyncOps_;
    std::vector<std::pair<int, std::function<void(const SceneInfo&, const SceneInfo&)>>> sceneListeners_;
    int nextListenerId_ = 1;

    std::vector<RealtimeService*> services_;
    std::vector<ScreenCover*> covers_;
    bool suspended_ = false;
    long long suspendedFrames_ = 0;
    double suspendedSeconds_ = 0;
    std::vector<std::unique_ptr<EngineSystem>> systems_;
    struct SystemLookup {
        const std::type_info* type = nullptr;
        EngineSystem* system = nullptr;  // what GetSystem found for the type (may be none)
    };
    mutable std::array<SystemLookup, 8> systemLookups_{};
    mutable size_t nextSystemLookup_ = 0;
    bool systemsClosing_ = false;
    template <class T>
    T* FindSystem() const {
        for (const auto& s : systems_)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }
};

// Short static views of the current engine, for game code.
namespace Time {
inline float deltaTime() {
    return Engine::Current().deltaTime();
}
inline float unscaledDeltaTime() {
    return Engine::Current().unscaledDeltaTime();
}
inline float fixedDeltaTime() {
    return Engine::Current().fixedDeltaTime;
}
inline float timeScale() {
    return Engine::Current().timeScale();
}
inline void SetTimeScale(float s) {
    Engine::Current().SetTimeScale(s);
}
inline float time() {
    return static_cast<float>(Engine::Current().time());
}
inline float unscaledTime() {
    return static_cast<float>(Engine::Current().unscaledTime());
}
inline float realtimeSinceStartup() {
    return static_cast<float>(Engine::Current().realtimeSinceStartup());
}
inline long long frameCount() {
    return Engine::Current().frameCount();
}
}  // namespace Time

}  // namespace engine
