/*
 * Drives the game frame by frame and owns its objects, routines, delayed calls, scenes and
 * systems. Tick takes input and app events, then runs fixed steps, updates, due calls and
 * routines, late hooks and rendering. Destroys and requested scene changes are only queued by the
 * calls that ask for them and carried out at the end of the frame, so earlier steps can still
 * reach the objects; LoadSceneImmediate is the exception and switches at once. While a screen
 * cover is up, TickSuspended replaces these steps and game time stands still. Hook passes go by
 * index because hooks may append to the lists.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"

namespace engine {
namespace {
Engine* g_current = nullptr;
// Slack for comparing summed times: a sum that rounding leaves a hair below its due time still
// counts as due in this frame rather than the next.
constexpr double kTimeEpsilon = 1e-9;
}  // namespace

Engine& Engine::Current() {
    if (!g_current) {
        Log::Error("Engine::Current() used with no engine running");
        std::abort();
    }
    return *g_current;
}

bool Engine::HasCurrent() {
    return g_current != nullptr;
}

Engine::Engine(EngineOptions options)
    : options_(std::move(options)), random_(options_.seed), realtimeClock_(options_.headless) {
    if (g_current) Log::Warning("a second Engine replaces the current one");
    g_current = this;
    application_.isHeadless = options_.headless;
    prefs_ = std::make_unique<PreferenceStore>(options_.prefsPath);
    // Routines start and end all through a race: their slots and lists are made up front, so that
    // starting one allocates nothing until this many run at once.
    constexpr size_t kRoutineSlots = 128;
    // The free list, activeRoutines_ and the Coroutine ids handed out hold addresses of these
    // slots and their records, so a slot must stay where it is when the container grows.
    routineSlots_.resize(kRoutineSlots);
    freeRoutineSlots_.reserve(kRoutineSlots);
    // Filled from the last slot down, so that pop_back hands out slot 0 first.
    for (size_t i = kRoutineSlots; i-- > 0;) freeRoutineSlots_.push_back(&routineSlots_[i]);
    activeRoutines_.reserve(kRoutineSlots);
    // Room for a frame's worth of destroys, so that the first one mid-race allocates no list.
    constexpr size_t kDestroyRoom = 32;
    for (auto* list : {&destroyQueue_, &destroyingObjects_}) list->reserve(kDestroyRoom);
    for (auto* list : {&componentDestroyQueue_, &destroyingComponents_}) list->reserve(kDestroyRoom);
    destroyingChildren_.reserve(2 * kDestroyRoom);
    graveyard_.reserve(4 * kDestroyRoom);  // a runner model whole
}

Engine::~Engine() {
    // Roots are enough here, since DestroyNow takes the children along with their parent.
    for (auto& o : objects_)
        if (!o->transform().parent()) Destroy(*o);
    // Runs while the systems still exist, so an OnDisable or OnDestroy can still use them.
    ProcessDestroys();
    for (RoutineSlot& slot : routineSlots_)
        if (slot.active) slot.root.destroy();
    // Lookups from the systems' own teardown walk the list as it empties, never a kept answer.
    // Each entry is emptied before its system goes (reset, in the order they were added), so that
    // walk meets only systems still there, never a freed one.
    systemsClosing_ = true;
    for (auto& system : systems_) system.reset();
    systems_.clear();
    // Comes after the systems have gone, so preferences they change during their own teardown are
    // saved too.
    prefs_->Save();
    // A later Engine may have taken over as the current one; then the pointer is no longer this
    // engine's to clear.
    if (g_current == this) g_current = nullptr;
}

// --- Frame ---------------------------------------------------------------------------------

void Engine::Tick() {
    Tick(options_.frameDt);
}

void Engine::Tick(double realDt) {
    // A simulated clock moves only by what the ticks pass in, so real-time waits follow the frames
    // and not the speed of the machine.
    if (realtimeClock_.simulated()) realtimeClock_.Advance(realDt);
    // Counted before the cover is checked, so unscaled time goes on through suspended frames while
    // time_ does not.
    unscaledTime_ += realDt;
    if (ScreenCover* cover = CoverOnScreen()) {
        TickSuspended(*cover, realDt);
        return;
    }
    if (suspended_) {
        suspended_ = false;
        // The first uncovered tick tells the systems before any input is polled or any hook runs.
        for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->Resumed();
    }
    ++frameCount_;
    unscaledDeltaTime_ = static_cast<float>(realDt);
    // The cap applies before the scale. If maximumDeltaTime is 0.1, a real frame of 0.5 s at time
    // scale 0.5 gives 0.05, not 0.25.
    deltaTime_ = std::min(static_cast<float>(realDt), maximumDeltaTime) * timeScale_;
    time_ += deltaTime_;

    // isActiveAndEnabled, inline: the passes ask it of every component that has the hook.
    auto runs = [](const Component* c) {
        return c->started_ && c->enabled_ && !c->destroyPending_ && c->owner_ &&
               c->owner_->activeInHierarchy();
    };

    // 1. Platform events.
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->PollInput();
    input_.BeginFrame();
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->PlatformEvents();
    DeliverQueuedAppEvents();
    platformQueue_.Drain();

    // 2. Fixed steps.
    RunPendingStarts();
    // What is left after whole steps carries over to the next frame. With a step of 0.02 and a
    // frame of 0.05, two steps run and 0.01 stays in the accumulator.
    accumulator_ += deltaTime_;
    while (accumulator_ + kTimeEpsilon >= fixedDeltaTime) {
        accumulator_ -= fixedDeltaTime;
        fixedTime_ += fixedDeltaTime;
        inFixedStep_ = true;
        // The count is taken before the pass, so users that a FixedUpdate adds are left for a
        // later pass.
        for (size_t i = 0, n = hookUsers_[0].size(); i < n; ++i) {
            Component* c = hookUsers_[0][i];
            if (runs(c)) c->FixedUpdate();
        }
        // Systems take their fixed step after the components' FixedUpdate, so they see what those
        // changed in the same step.
        for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->FixedStep(fixedDeltaTime);
        inFixedStep_ = false;
    }

    // 3. Update.
    RunPendingStarts();
    // Starts have just been run again, so a component made during the events or fixed steps gets
    // its Start before its first Update.
    for (size_t i = 0, n = hookUsers_[1].size(); i < n; ++i) {
        Component* c = hookUsers_[1][i];
        if (runs(c)) c->Update();
    }

    // 4. Delayed calls, then routines.
    RunDueInvokes();
    ResumeDueRoutines();

    // 5. LateUpdate, OnGUI.
    for (size_t i = 0, n = hookUsers_[2].size(); i < n; ++i) {
        Component* c = hookUsers_[2][i];
        if (runs(c)) c->LateUpdate();
    }
    for (size_t i = 0, n = hookUsers_[3].size(); i < n; ++i) {
        Component* c = hookUsers_[3][i];
        if (runs(c)) c->OnGUI();
    }

    // 6. Rendering.
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->Render();

    // 7. Destroys, scene changes.
    ProcessDestroys();
    // Uses real time, so a load also advances while the time scale is 0.
    AdvanceAsync(static_cast<float>(realDt));
    if (pendingScene_) {
        // Cleared before the switch, so that a LoadScene made by the builder or a listener stays
        // pending for the next frame instead of being wiped afterwards.
        const SceneEntry* entry = std::exchange(pendingScene_, nullptr);
        SwitchScene(*entry);
    }

    FrameEpilogue();
}

// Shared by normal and suspended frames: preferences, real-time services and the systems' FrameEnd
// go on under a cover.
void Engine::FrameEpilogue() {
    prefs_->Tick(realtimeClock_.Now());
    if (options_.headless) {
        double now = realtimeClock_.Now();
        // In a headless run the services are brought up to the clock's time here, once per frame.
        for (size_t i = 0; i < services_.size(); ++i) services_[i]->SettleUntil(now);
    }
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->FrameEnd();
}

void Engine::DeliverQueuedAppEvents() {
    std::vector<std::pair<bool, bool>> events;
    {
        std::lock_guard lock(appEventsMutex_);
        if (queuedAppEvents_.empty()) return;
        // The events are taken in one swap and delivered after the lock is released. A handler can
        // therefore queue another event without deadlocking; that one waits for the next delivery.
        events.swap(queuedAppEvents_);
    }
    for (auto [isPause, value] : events) isPause ? DeliverPause(value) : DeliverFocus(value);
}

ScreenCover* Engine::CoverOnScreen() {
    // Searched from the newest cover back, so when several cover the game the last one added takes
    // the input.
    for (size_t i = covers_.size(); i-- > 0;)
        if (covers_[i]->CoversGame()) return covers_[i];
    return nullptr;
}

// A frame under a screen cover: the game stands still (see "Suspended frames" in Engine.h).
void Engine::TickSuspended(ScreenCover& cover, double realDt) {
    suspended_ = true;
    ++suspendedFrames_;
    suspendedSeconds_ += realDt;
    // frameCount_ and time_ are left alone as well. Routines and delayed calls are not run at all,
    // so those that wait on real time and fall due under the cover go on after it lifts.
    deltaTime_ = 0.f;
    unscaledDeltaTime_ = 0.f;
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->PollInput();
    input_.BeginCoveredFrame();
    cover.TakeInput(input_);
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->CoveredFrame();
    DeliverQueuedAppEvents();
    for (size_t i = 0, n = hookUsers_[3].size(); i < n; ++i) {
        Component* c = hookUsers_[3][i];
        // Starts do not run in a suspended frame, so an overlay that has not been started yet
        // draws nothing until the game has run a frame again.
        if (c->started_ && c->isActiveAndEnabled() && !c->destroyPending_ && c->drawsOverScreenCover())
            c->OnGUI();
    }
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->Render();
    FrameEpilogue();
}

void Engine::AddScreenCover(ScreenCover* cover) {
    // A null cover or one already listed is ignored, so a single RemoveScreenCover is enough after
    // repeated adds.
    if (cover && std::find(covers_.begin(), covers_.end(), cover) == covers_.end()) covers_.push_back(cover);
}

void Engine::RemoveScreenCover(ScreenCover* cover) {
    std::erase(covers_, cover);
}

void Engine::RunFrames(int frames) {
    for (int i = 0; i < frames && !application_.quitRequested(); ++i) Tick();
}

void Engine::RunSeconds(float seconds) {
    double target = time_ + seconds;
    // A game that holds time at 0 for long would never reach the target: give up after ample real time.
    double realLimit = unscaledTime_ + 10.0 * seconds + 60.0;
    while (time_ + kTimeEpsilon < target && !application_.quitRequested() && unscaledTime_ < realLimit)
        Tick();
}

void Engine::SetTimeScale(float scale) {
    // Written as a negation so that NaN, which fails every comparison, is refused along with
    // negative values; isfinite catches infinity.
    if (!(scale >= 0.f) || !std::isfinite(scale)) {
        Log::Warning("timeScale {} is out of range; using 0", scale);
        scale = 0.f;
    }
    timeScale_ = scale;
}

// --- Objects -------------------------------------------------------------------------------

GameObject& Engine::CreateObject(std::string name, Transform* parent) {
    // While Stage is building a prefab, new objects go to its own list and stay out of the scene,
    // where Find and scene switches would meet them.
    auto& list = staging_ ? staging_->objects_ : objects_;
    list.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    GameObject& o = *list.back();
    if (parent) o.transform().SetParent(parent, false);
    return o;
}

GameObject& Engine::Instantiate(const Prefab& prefab, Transform* parent) {
    return prefab(*this, parent);
}

StagedPrefab::StagedPrefab() = default;
StagedPrefab::StagedPrefab(StagedPrefab&&) noexcept = default;
StagedPrefab& StagedPrefab::operator=(StagedPrefab&&) noexcept = default;
StagedPrefab::~StagedPrefab() = default;

StagedPrefab Engine::Stage(const Prefab& prefab, Transform* parent) {
    StagedPrefab staged;
    // There is one staging target at a time, so a prefab builder that calls Stage itself gets an
    // empty result.
    if (staging_) {
        Log::Error("Stage: a prefab is already being staged; nothing staged");
        return staged;
    }
    staging_ = &staged;
    GameObject* root = nullptr;
    try {
        // Built without the parent, which serves further down only to reserve room; the parent
        // that counts is the one given to Adopt.
        root = &prefab(*this, nullptr);
    } catch (...) {
        // The target is a local about to be unwound; left set, the next CreateObject would write
        // into a dead object.
        staging_ = nullptr;
        throw;
    }
    staging_ = nullptr;
    // Inactive until adopted: nothing of it wakes, whatever it is handed to.
    root->activeSelf_ = false;
    root->RefreshActiveInHierarchy();
    staged.root_ = root;
    // Room in every list it will join, so that adopting it allocates nothing; a few more for what
    // the scene makes in the meantime.
    constexpr size_t kSlack = 64;
    objects_.reserve(objects_.size() + staged.objects_.size() + kSlack);
    components_.reserve(components_.size() + staged.components_.size() + kSlack);
    pendingStart_.reserve(pendingStart_.size() + staged.components_.size() + kSlack);
    for (size_t hook = 0; hook < hookUsers_.size(); ++hook) {
        // Room is made per hook, and only in the lists that the staged components will really
        // join.
        size_t users = 0;
        for (Component* c : staged.components_)
            if (c->hooks_ & (1u << hook)) ++users;
        if (users) hookUsers_[hook].reserve(hookUsers_[hook].size() + users + kSlack);
    }
    if (parent) parent->children_.reserve(parent->children_.size() + 2);
    return staged;
}

GameObject* Engine::Adopt(StagedPrefab& staged, Transform* parent) {
    if (staged.empty()) {
        Log::Error("Adopt: the staged prefab is empty (never staged, or adopted already)");
        return nullptr;
    }
    GameObject& root = *staged.root_;
    // An empty root marks the prefab as used, so a second Adopt is refused.
    staged.root_ = nullptr;
    for (auto& o : staged.objects_) objects_.push_back(std::move(o));
    staged.objects_.clear();
    if (parent) root.transform().SetParent(parent, false);
    for (Component* c : staged.components_) RegisterComponent(*c);  // the root is inactive: none wakes
    staged.components_.clear();
    // Waking comes last, when the whole tree is parented and listed, so an Awake can already find
    // its neighbours through the engine.
    root.SetActive(true);
    return &root;
}

GameObject* Engine::Instantiate(std::string_view prefabPath, Transform* parent) {
    const Prefab* prefab = LoadResource(prefabPath);
    if (!prefab) {
        Log::Error("Resources: no prefab at \"{}\"", prefabPath);
        return nullptr;
    }
    return &(*prefab)(*this, parent);
}

void Engine::RegisterPrefab(std::string path, Prefab prefab) {
    prefabs_[std::move(path)] = std::move(prefab);
}

const Prefab* Engine::LoadResource(std::string_view path) const {
    auto it = prefabs_.find(std::string(path));
    return it == prefabs_.end() ? nullptr : &it->second;
}

void Engine::Destroy(GameObject& object, float delay) {
    // With this flag an object enters the queue at most once, however often it is destroyed in a
    // frame.
    if (object.destroyPending_) return;
    if (delay > 0.f) {
        // A delayed destroy does not mark the object, which lives on normally until then. The
        // handle lets the entry lapse if the object goes earlier by another way.
        delayedDestroys_.push_back({Handle<GameObject>(&object), time_ + delay});
        return;
    }
    object.destroyPending_ = true;
    destroyQueue_.push_back(&object);
}

void Engine::Destroy(Component& component) {
    if (component.destroyPending_) return;
    component.destroyPending_ = true;
    // A component that dies before its Start still sits in pendingStart_; the flag makes the next
    // walk drop it.
    startsMayBeDue_ = true;
    componentDestroyQueue_.push_back(&component);
}

void Engine::DontDestroyOnLoad(GameObject& object) {
    // The mark goes on the root because SwitchScene looks at roots only; a mark on a child would
    // not keep its parent alive.
    object.transform().root().gameObject().persistent_ = true;
}

GameObject* Engine::Find(std::string_view name) const {
    // A linear search in list order: the first live, active match wins when names repeat.
    for (const auto& o : objects_)
        if (!o->destroyed() && o->name == name && o->activeInHierarchy()) return o.get();
    return nullptr;
}

GameObject* Engine::FindWithTag(std::string_view tag) const {
    for (const auto& o : objects_)
        if (!o->destroyed() && o->tag == tag && o->activeInHierarchy()) return o.get();
    return nullptr;
}

std::vector<GameObject*> Engine::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (const auto& o : objects_)
        if (!o->destroyed() && o->tag == tag && o->activeInHierarchy()) out.push_back(o.get());
    return out;
}

// --- Lifecycle -----------------------------------------------------------------------------

void Engine::RegisterComponent(Component& c) {
    // A staged component is only noted here. Adopt passes it through this method again once
    // staging_ is clear, and it joins the real lists then.
    if (staging_) {
        staging_->components_.push_back(&c);
        return;
    }
    components_.push_back(&c);
    // Bit number and list number match. A component with hooks_ 10, which is kHookUpdate (2) plus
    // kHookOnGUI (8), joins lists 1 and 3.
    for (size_t hook = 0; hook < hookUsers_.size(); ++hook)
        if (c.hooks_ & (1u << hook)) hookUsers_[hook].push_back(&c);
    pendingStart_.push_back(&c);
    startsMayBeDue_ = true;
    if (c.gameObject().activeInHierarchy()) ActivateComponent(c);
}

void Engine::ActivateComponent(Component& c) {
    if (staging_) return;  // a prefab being staged wakes nothing (see Stage)
    startsMayBeDue_ = true;
    if (!c.awoken_) {
        // Set before the call, so that an Awake which toggles its own object does not run a second
        // time.
        c.awoken_ = true;
        c.Awake();
    }
    // Everything is checked again after Awake, which may have disabled or destroyed the component,
    // deactivated its object, or already led to OnEnable through a nested activation.
    if (c.enabled_ && !c.onEnableCalled_ && !c.destroyPending_ && c.gameObject().activeInHierarchy()) {
        c.onEnableCalled_ = true;
        c.OnEnable();
    }
}

void Engine::Activated(GameObject& object) {
    auto& list = object.components_;
    // The size is read anew each time because an Awake may add components. One that is already
    // awake and enabled passes through without a second call.
    for (size_t i = 0; i < list.size(); ++i) ActivateComponent(*list[i]);
    // By index, not a copy: toggling objects happens every frame and must not allocate.
    const auto& children = object.transform().children();
    for (size_t i = 0; i < children.size(); ++i)
        if (children[i]->gameObject().activeSelf_) Activated(children[i]->gameObject());
}

void Engine::DeactivateComponent(Component& c) {
    // OnDisable answers an earlier OnEnable, so a component that was never enabled does not hear
    // it.
    if (c.onEnableCalled_) {
        c.onEnableCalled_ = false;
        c.OnDisable();
    }
    StopRoutinesOf(c);
}

void Engine::Deactivated(GameObject& object) {
    auto& list = object.components_;
    for (size_t i = 0; i < list.size(); ++i) DeactivateComponent(*list[i]);
    // By index, not a copy: toggling objects happens every frame and must not allocate.
    const auto& children = object.transform().children();
    for (size_t i = 0; i < children.size(); ++i)
        if (children[i]->gameObject().activeSelf_) Deactivated(children[i]->gameObject());
}

void Engine::RunPendingStarts() {
    // Nothing waiting has been enabled, activated or destroyed since the last walk: none is due.
    if (pendingStart_.empty() || !startsMayBeDue_) return;
    // Cleared before the walk, not after: a Start that enables or creates something sets it again,
    // and the next call then walks the list.
    startsMayBeDue_ = false;
    size_t n = pendingStart_.size();
    bool removed = false;
    for (size_t i = 0; i < n; ++i) {
        Component* c = pendingStart_[i];
        // Components of inactive objects wait here for long; the ancestor walk only for those due.
        if (c && !c->destroyPending_ && !c->started_ && !c->isActiveAndEnabled()) continue;
        // Nulled and swept after the loop rather than erased here, because erasing would shift the
        // indices still to be walked, and a Start may append meanwhile.
        pendingStart_[i] = nullptr;
        removed = true;
        if (!c || c->destroyPending_ || c->started_ || c->gameObject().destroyedInHierarchy()) continue;
        c->started_ = true;
        c->Start();
    }
    if (removed) std::erase(pendingStart_, nullptr);
}

void Engine::DestroyComponentNow(Component& c) {
    // An empty lifeline means this component has been destroyed already, so OnDestroy cannot run
    // twice.
    if (!c.lifeline_->target) return;
    if (c.onEnableCalled_) {
        c.onEnableCalled_ = false;
        c.OnDisable();
    }
    StopRoutinesOf(c);
    // A component whose object was never active has had no Awake and so gets no OnDestroy.
    if (c.awoken_) c.OnDestroy();
    c.destroyPending_ = true;
    startsMayBeDue_ = true;
    // From here on destroyed() is true, but the memory stays until SweepComponents has taken the
    // pointer out of the lists.
    c.lifeline_->target = nullptr;
    componentsDirty_ = true;
}

void Engine::DestroyNow(GameObject& object, bool parentGoesToo) {
    if (!object.lifeline_->target) return;
    object.destroyPending_ = true;
    // The children as they are now (OnDestroy may reparent), on a stack the nested calls share;
    // read by index, since a nested call may grow it.
    const size_t from = destroyingChildren_.size();
    const auto& current = object.transform().children();
    destroyingChildren_.insert(destroyingChildren_.end(), current.begin(), current.end());
    const size_t to = destroyingChildren_.size();
    // Children go before the object's own components, so a parent's OnDestroy runs after those of
    // its descendants.
    for (size_t i = from; i < to; ++i) DestroyNow(destroyingChildren_[i]->gameObject(), true);
    for (size_t i = 0; i < object.components_.size(); ++i) DestroyComponentNow(*object.components_[i]);
    object.lifeline_->target = nullptr;
    // A child destroyed with its parent leaves the parent's list alone: the parent clears it at
    // once, and erasing children one by one would make a big hierarchy quadratic.
    if (Transform* parent = object.transform().parent(); parent && !parentGoesToo) {
        auto& siblings = parent->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), &object.transform()), siblings.end());
        object.transform().parent_ = nullptr;
        object.transform().ForgetWorld();
    }
    for (size_t i = from; i < to; ++i) {
        destroyingChildren_[i]->parent_ = nullptr;
        destroyingChildren_[i]->ForgetWorld();
    }
    // Drops this call's part of the shared stack, leaving the caller's entries below it untouched.
    destroyingChildren_.resize(from);
    object.transform().children_.clear();
}

void Engine::ProcessDestroys() {
    // Due times are in game time, so a delayed destroy waits while the time scale is 0. Destroy
    // only queues here, so the list being walked does not change.
    for (auto& d : delayedDestroys_)
        if (d.object && time_ + kTimeEpsilon >= d.due) {
            Destroy(*d.object);
            d.object.reset();
        }
    std::erase_if(delayedDestroys_, [](const DelayedDestroy& d) { return !d.object; });

    // OnDestroy may destroy more; keep going until nothing is queued.
    bool any = false;
    // The limit keeps an OnDestroy chain that queues more each round from hanging the frame; what
    // is left after 64 rounds stays queued for the next call.
    for (int round = 0; round < 64 && (!destroyQueue_.empty() || !componentDestroyQueue_.empty()); ++round) {
        any = true;
        // Swapped with lists kept for the purpose, so both keep their room for the next frame; a
        // call from inside an OnDestroy works on lists of its own.
        std::vector<Component*> nestedComponents;
        std::vector<GameObject*> nestedObjects;
        bool nested = processingDestroys_;
        processingDestroys_ = true;
        auto& components = nested ? nestedComponents : destroyingComponents_;
        auto& objects = nested ? nestedObjects : destroyingObjects_;
        components.swap(componentDestroyQueue_);
        for (Component* c : components) DestroyComponentNow(*c);
        components.clear();
        objects.swap(destroyQueue_);
        for (GameObject* o : objects) DestroyNow(*o);
        objects.clear();
        processingDestroys_ = nested;
    }
    if (!any && !componentsDirty_) return;
    SweepComponents();
}

void Engine::SweepComponents() {
    componentsDirty_ = false;
    auto dead = [](Component* c) { return !c || !c->lifeline_->target; };
    std::erase_if(components_, dead);
    for (auto& users : hookUsers_) std::erase_if(users, dead);
    std::erase_if(pendingStart_, dead);
    // Free the memory only now that no list points at it.
    for (auto& o : objects_) {
        if (!o->lifeline_->target) {
            // Only moved here: destructors run once the emptied entries have left objects_, so a
            // destructor that searches the objects meets no hole.
            graveyard_.push_back(std::move(o));
            continue;
        }
        // Dead components of an object that lives on are freed here, after the engine's lists have
        // let go of them.
        std::erase_if(o->components_,
                      [](const std::unique_ptr<Component>& c) { return !c->lifeline_->target; });
    }
    std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return !o; });
    // By index: a destructor that destroys more may add to the list while it is emptied.
    for (size_t i = 0; i < graveyard_.size(); ++i) graveyard_[i].reset();
    graveyard_.clear();
}

// --- Routines ------------------------------------------------------------------------------

Coroutine Engine::StartRoutine(Component& owner, Routine routine) {
    if (!routine.valid()) return {};
    if (owner.destroyPending_ || !owner.gameObject().activeInHierarchy()) {
        Log::Error("Coroutine couldn't be started because the game object '{}' is inactive!",
                   owner.gameObject().name);
        return {};
    }
    RoutineSlot* slot;
    if (!freeRoutineSlots_.empty()) {
        slot = freeRoutineSlots_.back();
        freeRoutineSlots_.pop_back();
    } else {
        slot = &routineSlots_.emplace_back();
    }
    // The slot owns the coroutine frame from here on, and Finish destroys it.
    auto root = routine.release();
    slot->record = RoutineRecord{};
    slot->record.leaf = root;
    // Keeps the routine from being resumed again in the frame that started it.
    slot->record.frame = frameCount_;
    slot->owner = &owner;
    slot->root = root;
    // Slots are reused, so an address alone does not identify a routine. An id with serial 5 no
    // longer matches once its slot has been given out again with serial 9.
    slot->serial = ++routineSerial_;
    slot->active = true;
    slot->stopRequested = false;
    root.promise().record = &slot->record;
    activeRoutines_.push_back(slot);
    Coroutine id{&slot->record, slot->serial};

    // The routine runs at once up to its first wait. While running is set, a stop is only noted,
    // because destroying a coroutine frame that is executing is undefined behaviour.
    slot->running = true;
    slot->record.leaf.resume();
    slot->running = false;
    if (slot->record.finished || slot->stopRequested) Finish(*slot);
    return id;
}

void Engine::Finish(RoutineSlot& slot) {
    if (!slot.active) return;
    auto root = std::coroutine_handle<Routine::promise_type>::from_address(slot.root.address());
    // An exception that ended the routine is logged here and goes no further, so the rest of the
    // frame still runs. It is read before the frame that holds it is destroyed.
    if (root.promise().error) {
        try {
            std::rethrow_exception(root.promise().error);
        } catch (const std::exception& e) {
            Log::Error("routine on '{}' threw: {}", slot.owner->gameObject().name, e.what());
        } catch (...) {
            Log::Error("routine on '{}' threw", slot.owner->gameObject().name);
        }
    }
    slot.active = false;
    // The wait condition may hold what the frame's locals point into: it goes first.
    slot.record.condition = nullptr;
    slot.root.destroy();
    slot.root = {};
    slot.owner = nullptr;
    freeRoutineSlots_.push_back(&slot);
}

void Engine::StopRoutine(Coroutine c) {
    if (!c.record) return;
    for (RoutineSlot* slot : activeRoutines_) {
        if (&slot->record != c.record) continue;
        // The slot may have ended or been reused since the id was given out; a stale id then stops
        // nothing.
        if (!slot->active || slot->serial != c.serial) return;
        if (slot->running)
            slot->stopRequested = true;
        else
            Finish(*slot);
        return;
    }
}

void Engine::StopRoutinesOf(const Component& owner) {
    for (RoutineSlot* slot : activeRoutines_) {
        if (!slot->active || slot->owner != &owner) continue;
        if (slot->running)
            slot->stopRequested = true;
        else
            Finish(*slot);
    }
}

bool Engine::RoutineDue(const RoutineRecord& r) const {
    // A routine that began its wait in frame 7 can resume in frame 8 at the earliest, even if its
    // time or condition is already met.
    if (r.frame >= frameCount_) return false;
    switch (r.wait) {
        case WaitKind::None:
        case WaitKind::NextFrame:
            return true;
        case WaitKind::GameTime:
            return time_ + kTimeEpsilon >= r.until;
        case WaitKind::RealTime:
            // Real time also passes while the time scale is 0, so such a wait ends in a paused
            // game.
            return realtimeClock_.Now() + kTimeEpsilon >= r.until;
        case WaitKind::Until:
            // A missing condition counts as met, here and for While, so the routine goes on
            // instead of waiting forever.
            return !r.condition || r.condition();
        case WaitKind::While:
            return !r.condition || !r.condition();
    }
    return true;
}

void Engine::ResumeDueRoutines() {
    // The routines listed when the pass begins, by index: those started meanwhile are appended
    // (their waits began this frame, so none would be due) and none leaves the list before the
    // sweep below.
    const size_t listed = activeRoutines_.size();
    for (size_t i = 0; i < listed; ++i) {
        RoutineSlot* slot = activeRoutines_[i];
        const RoutineRecord& r = slot->record;
        if (!slot->active || slot->stopRequested || r.frame >= frameCount_) continue;
        // Timed waits are most of them: decided here, the rest by RoutineDue.
        if (r.wait == WaitKind::GameTime ? time_ + kTimeEpsilon < r.until : !RoutineDue(r)) continue;
        slot->record.wait = WaitKind::None;
        slot->running = true;
        slot->record.leaf.resume();
        slot->running = false;
        if (slot->record.finished || slot->stopRequested) Finish(*slot);
    }
    // Finish only marks a slot inactive, and entries leave the list here. That lets the stop
    // methods finish routines while they walk the same list.
    std::erase_if(activeRoutines_, [](RoutineSlot* s) { return !s->active; });
}

// --- Delayed calls -------------------------------------------------------------------------

void Engine::ScheduleInvoke(Component& c, std::string_view method, float delay, float repeat) {
    for (const MethodEntry& m : c.InvokableMethods()) {
        if (m.name != method) continue;
        // A negative delay counts as zero. The rising order number settles ties between calls due
        // at the same time.
        invokes_.push_back(
            {Handle<Component>(&c), m, time_ + std::max(0.f, delay), repeat, invokeOrder_++, false});
        return;
    }
    Log::Error("Trying to Invoke method: {}.{} couldn't be called.", c.gameObject().name, method);
}

void Engine::CancelInvokes(const Component& c, std::string_view method, bool all) {
    // Marked rather than erased, since the cancel may come from a method that RunDueInvokes is
    // calling while it goes through this list by index.
    for (InvokeEntry& e : invokes_)
        if (e.target.get() == &c && (all || e.method.name == method)) e.cancelled = true;
}

bool Engine::HasInvoke(const Component& c, std::string_view method, bool all) const {
    for (const InvokeEntry& e : invokes_)
        if (!e.cancelled && e.target.get() == &c && (all || e.method.name == method)) return true;
    return false;
}

void Engine::RunDueInvokes() {
    if (invokes_.empty()) return;
    // Due entries in order of their due time, then of scheduling. Entries added meanwhile wait.
    size_t n = invokes_.size();
    for (;;) {
        size_t best = n;
        for (size_t i = 0; i < n; ++i) {
            const InvokeEntry& e = invokes_[i];
            if (e.cancelled || !e.target || time_ + kTimeEpsilon < e.due) continue;
            if (best == n || e.due < invokes_[best].due ||
                (e.due == invokes_[best].due && e.order < invokes_[best].order))
                best = i;
        }
        if (best == n) break;
        InvokeEntry& e = invokes_[best];
        Component* target = e.target.get();
        auto call = e.method.call;
        // A repeating call catches up within the frame. At time 1.2, an entry due at 0.5 that
        // repeats every 0.3 runs for 0.5, 0.8 and 1.1, and another due at 1.0 runs between the
        // last two.
        if (e.repeat > 0.f)
            e.due += e.repeat;
        else
            e.cancelled = true;
        // The entry is updated and the call copied out beforehand, because the method may schedule
        // more and move the entries, leaving the reference e dangling.
        call(*target);
    }
    std::erase_if(invokes_, [](const InvokeEntry& e) { return e.cancelled || !e.target; });
}

// --- Scenes --------------------------------------------------------------------------------

void Engine::RegisterScene(int buildIndex, std::string name, SceneBuilder builder) {
    // A new scene replaces one with the same name or the same build index. Negative indices mark
    // scenes outside the build list and may repeat.
    std::erase_if(scenes_, [&](const SceneEntry& s) {
        return (buildIndex >= 0 && s.info.buildIndex == buildIndex) || s.info.name == name;
    });
    scenes_.push_back({{buildIndex, std::move(name)}, std::move(builder)});
    pendingScene_ = nullptr;  // entries may have moved
}

const Engine::SceneEntry* Engine::FindScene(int buildIndex) const {
    for (const SceneEntry& s : scenes_)
        if (buildIndex >= 0 && s.info.buildIndex == buildIndex) return &s;
    return nullptr;
}

const Engine::SceneEntry* Engine::FindScene(std::string_view name) const {
    for (const SceneEntry& s : scenes_)
        if (s.info.name == name) return &s;
    return nullptr;
}

bool Engine::HasScene(std::string_view name) const {
    return FindScene(name) != nullptr;
}
bool Engine::HasScene(int buildIndex) const {
    return FindScene(buildIndex) != nullptr;
}

int Engine::sceneCountInBuildSettings() const {
    return static_cast<int>(std::count_if(scenes_.begin(), scenes_.end(),
                                          [](const SceneEntry& s) { return s.info.buildIndex >= 0; }));
}

std::vector<SceneInfo> Engine::registeredScenes() const {
    std::vector<SceneInfo> out;
    for (const SceneEntry& s : scenes_) out.push_back(s.info);
    return out;
}

bool Engine::LoadScene(int buildIndex) {
    const SceneEntry* e = FindScene(buildIndex);
    if (!e) {
        Log::Error("Scene with build index {} couldn't be loaded: it is not in the build", buildIndex);
        return false;
    }
    // Only noted here; Tick switches at the end of the frame, and a later LoadScene in the same
    // frame replaces this one.
    pendingScene_ = e;
    return true;
}

bool Engine::LoadScene(std::string_view name) {
    const SceneEntry* e = FindScene(name);
    if (!e) {
        Log::Error("Scene '{}' couldn't be loaded: it is not in the build", name);
        return false;
    }
    pendingScene_ = e;
    return true;
}

std::shared_ptr<AsyncOperation> Engine::StartAsync(const SceneEntry* entry) {
    auto op = std::make_shared<AsyncOperation>();
    if (!entry) {
        Log::Error("Asynchronous scene load of an unknown scene");
        // An unknown scene gives an operation that is already complete, so a caller waiting for it
        // does not wait forever.
        op->done_ = true;
        op->progress_ = 1.f;
        return op;
    }
    // Keeps a copy of the info rather than the entry's address, which a later RegisterScene may
    // invalidate; AdvanceAsync looks the scene up again.
    op->target = entry->info;
    asyncOps_.push_back(op);
    return op;
}

std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(int buildIndex) {
    return StartAsync(FindScene(buildIndex));
}
std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(std::string_view name) {
    return StartAsync(FindScene(name));
}

void Engine::AdvanceAsync(float realDt) {
    if (asyncOps_.empty()) return;
    // Loads run one after another: only the first advances, and one held back by
    // allowSceneActivation holds up those behind it.
    auto& op = asyncOps_.front();
    // Progress runs to 0.9 and waits there for activation. With asyncLoadSeconds at 0.5 and frames
    // of 1/60 s, each adds 0.03, so it takes about 30 frames.
    float step = options_.asyncLoadSeconds > 0.f ? realDt / options_.asyncLoadSeconds * 0.9f : 0.9f;
    op->progress_ = std::min(0.9f, op->progress_ + step);
    if (op->progress_ >= 0.9f && op->allowSceneActivation) {
        // Held separately and taken off the list before the switch, since the builder may start
        // another load and so invalidate the reference op.
        std::shared_ptr<AsyncOperation> finished = op;
        asyncOps_.erase(asyncOps_.begin());
        const SceneEntry* entry = finished->target.buildIndex >= 0 ? FindScene(finished->target.buildIndex)
                                                                   : FindScene(finished->target.name);
        if (entry) SwitchScene(*entry);
        // Completed even if the scene is no longer registered, in which case nothing is switched.
        finished->progress_ = 1.f;
        finished->done_ = true;
    }
}

void Engine::LoadSceneImmediate(std::string_view name) {
    if (const SceneEntry* e = FindScene(name))
        SwitchScene(*e);
    else
        Log::Error("Scene '{}' couldn't be loaded: it is not in the build", name);
}

void Engine::LoadSceneImmediate(int buildIndex) {
    if (const SceneEntry* e = FindScene(buildIndex))
        SwitchScene(*e);
    else
        Log::Error("Scene with build index {} couldn't be loaded: it is not in the build", buildIndex);
}

void Engine::SwitchScene(const SceneEntry& entryRef) {
    SceneEntry entry = entryRef;  // the builder may register scenes
    for (auto& o : objects_)
        if (!o->persistent_ && !o->transform().parent()) Destroy(*o);
    // The old scene is torn down completely before the builder runs, so its OnDestroy calls still
    // see the previous activeScene_.
    ProcessDestroys();
    SceneInfo previous = activeScene_;
    activeScene_ = entry.info;
    Log::Info("scene: {} ({})", entry.info.name, entry.info.buildIndex);
    if (entry.builder) entry.builder(*this);
    // A copy, so that a listener may add or remove listeners; one removed during this round is
    // still called in it.
    auto listeners = sceneListeners_;
    for (auto& [id, listener] : listeners) listener(previous, activeScene_);
}

int Engine::OnActiveSceneChanged(std::function<void(const SceneInfo&, const SceneInfo&)> listener) {
    sceneListeners_.emplace_back(nextListenerId_, std::move(listener));
    return nextListenerId_++;
}

void Engine::RemoveSceneListener(int id) {
    std::erase_if(sceneListeners_, [&](const auto& l) { return l.first == id; });
}

// --- Platform ------------------------------------------------------------------------------

void Engine::QueueApplicationPause(bool paused) {
    // The lock lets other threads queue events; they reach the components when Tick next delivers
    // them.
    std::lock_guard lock(appEventsMutex_);
    queuedAppEvents_.emplace_back(true, paused);
}

void Engine::QueueApplicationFocus(bool focused) {
    std::lock_guard lock(appEventsMutex_);
    queuedAppEvents_.emplace_back(false, focused);
}

void Engine::DeliverPause(bool paused) {
    paused_ = paused;
    // Preferences are written on the way into a pause, not on the way out.
    if (paused) prefs_->Save();
    // Components that a handler adds are past the fixed count and do not hear this event.
    for (size_t i = 0, n = components_.size(); i < n; ++i) {
        Component* c = components_[i];
        if (c && c->isActiveAndEnabled()) c->OnApplicationPause(paused);
    }
}

void Engine::DeliverFocus(bool focused) {
    focused_ = focused;
    for (size_t i = 0, n = components_.size(); i < n; ++i) {
        Component* c = components_[i];
        if (c && c->isActiveAndEnabled()) c->OnApplicationFocus(focused);
    }
}

void Engine::AddRealtimeService(RealtimeService* service) {
    // Listed once however often it is added, so SettleUntil is not called twice in a frame.
    if (std::find(services_.begin(), services_.end(), service) == services_.end())
        services_.push_back(service);
}

void Engine::RemoveRealtimeService(RealtimeService* service) {
    std::erase(services_, service);
}

void Engine::AddSystem(std::unique_ptr<EngineSystem> system) {
    systems_.push_back(std::move(system));
    // Lookups keep their answers, and one kept from before may not know of the new system.
    systemLookups_.fill({});
}

}  // namespace engine
