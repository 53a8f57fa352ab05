/*
 * Runs the frame and owns the lists it walks. Register files a component under the steps it takes
 * and the registries it fits. Once OnCreateTree or ActivateTree has queued it, FlushStarts runs
 * its BeforeFirstFrame, and from then on RunPhase calls its steps. Destroy calls and requested
 * scene changes are queued and applied at the end and the start of Tick, so they don't free
 * objects in the middle of a phase; LoadScene replaces the scenes at once. Callbacks may add to
 * what is being walked, so loops go by index and queues are swapped out before they are worked
 * through.
 */
#include "engine/core/World.h"

#include "engine/core/Component.h"
#include "engine/core/HeadlessAppServices.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/TypeRegistry.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cmath>

namespace engine {

namespace {
int StepIndex(int stepBit);
// Mixed into the seed for the look's stream, so that it never runs alongside the game's.
constexpr uint64_t kLookStream = 0x6c6f6f6b2d667821ull;
} // namespace

// services_ is initialised from headlessServices_ and must stay declared after it in the class.
// The look's stream starts from kLookStream, the same value that Seed(0) gives it.
World::World()
    : headlessServices_(std::make_unique<HeadlessAppServices>()), services_(headlessServices_.get()),
      random_(std::make_unique<Random>(0)), lookRandom_(std::make_unique<Random>(kLookStream)),
      sequences_(time_) {}

World::~World() {
    // Tear the scenes down while the systems still exist; components may talk to them on destroy.
    while (!scenes_.empty()) UnloadScene(*scenes_.back());
    // Left to themselves, members go in reverse order of declaration, systems_ before scenes_.
    // Clearing here also runs the systems' destructors while the world's other members still
    // exist.
    systems_.clear();
}

void World::SetServices(AppServices* services) {
    services_ = services ? services : headlessServices_.get();
}

// XOR with a non-zero constant gives the two generators different seeds whatever value comes in.
void World::Seed(uint64_t seed) {
    random_->Reseed(seed);
    lookRandom_->Reseed(seed ^ kLookStream);
}

SettingsStore& World::Settings() const {
    assert(settings_ && "the host sets a settings store before running scenes");
    return *settings_;
}

AssetDatabase& World::Assets() const {
    assert(assets_ && "the host sets an asset database before loading scenes");
    return *assets_;
}

// One counter serves all worlds, and SystemSlot<S> draws from it once per type. The numbers follow
// the order of first use, so they can differ between runs.
size_t World::NextSystemSlot() {
    static std::atomic<size_t> next{0};
    return next++;
}

// upper_bound puts a new system behind those of equal order: adding Physics to Input, Ui gives
// Input, Physics, Ui. The unique_ptr keeps the object in place when systems_ shifts, so the raw
// pointer in systemsBySlot_ stays valid.
WorldSystem* World::AddSystem(size_t slot, SystemOrder order, std::unique_ptr<WorldSystem> system) {
    WorldSystem* raw = system.get();
    auto at = std::upper_bound(systems_.begin(), systems_.end(), order,
                               [](SystemOrder o, const auto& entry) { return o < entry.first; });
    systems_.emplace(at, order, std::move(system));
    if (slot >= systemsBySlot_.size()) systemsBySlot_.resize(slot + 1, nullptr);
    systemsBySlot_[slot] = raw;
    return raw;
}

// ---------------------------------------------------------------------------------------------------
// Frame loop

void World::Tick(float frameSeconds) {
    // A negative length would run the clocks and the physics accumulator backwards.
    if (frameSeconds < 0.0f) frameSeconds = 0.0f;

    // 1. Scene loads and unloads requested since the last frame.
    ApplySceneRequests();

    // 2. Clocks, then input sampling.
    const float dt = frameSeconds * time_.timeScale;
    ++time_.frameCount;
    time_.unscaledDeltaTime = frameSeconds;
    time_.runTime += frameSeconds;
    // Kept apart from time_.now, which the physics loop overwrites with fixedTime_ and which is
    // restored from here afterwards.
    frameTime_ += dt;
    time_.now = frameTime_;
    time_.deltaTime = dt;
    // Moves a fifth of the way towards the new length: from 0.020 with a dt of 0.030 it becomes
    // 0.022. The first frame has nothing to smooth from and takes dt itself.
    time_.smoothDeltaTime =
        time_.frameCount == 1 ? dt : time_.smoothDeltaTime + (dt - time_.smoothDeltaTime) * 0.2f;
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i].second->BeginFrame();
    FlushStarts();

    // 3. Physics steps at the fixed rate.
    accumulator_ += dt;
    int steps = 0;
    const double fixed = FixedStep();
    // The 1e-6 lets a step run when float rounding leaves the accumulator just short: a frame of
    // 0.02f adds about 0.0199999996, still counts as one step of 0.02, and leaves the accumulator
    // a hair below zero.
    while (accumulator_ + 1e-6 >= fixed && steps < maxStepsPerFrame_) {
        accumulator_ -= fixed;
        fixedTime_ += fixed;
        ++steps;
        ++time_.fixedStepCount;
        // Inside a step the clock shows step time, so components see the same step lengths at any
        // frame rate.
        time_.now = fixedTime_;
        time_.deltaTime = time_.fixedDeltaTime;
        time_.inFixedStep = true;
        // Components queued during the previous step get their BeforeFirstFrame here and can take
        // part in this step.
        FlushStarts();
        for (size_t i = 0; i < systems_.size(); ++i) systems_[i].second->BeforePhysicsStep();
        RunPhase(kPhysicsStepBit, &Component::PhysicsStep);
        for (size_t i = 0; i < systems_.size(); ++i) systems_[i].second->PhysicsStep();
        for (size_t i = 0; i < systems_.size(); ++i) systems_[i].second->AfterPhysicsStep();
        time_.inFixedStep = false;
    }
    // With a cap of 8 and steps of 0.02, a dt of 0.25 runs 0.16 and drops the remaining 0.09. A dt
    // of 0.17 leaves 0.01, less than a step, which carries over to the next frame.
    if (steps == maxStepsPerFrame_ && accumulator_ > fixed) accumulator_ = 0.0; // drop the backlog
    // Back to frame time, which the frame steps and the due times in ProcessDestroys are measured
    // by.
    time_.now = frameTime_;
    time_.deltaTime = dt;

    // 4. Frame steps.
    FlushStarts();
    RunPhase(kFrameStepBit, &Component::FrameStep);

    // 5. Timed sequences.
    sequences_.ResumeDue();

    // 6. Pointer events.
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i].second->PointerEvents();

    // 7. AnimationControllers.
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i].second->Animate();

    // 8. Late frame steps.
    FlushStarts();
    RunPhase(kLateFrameStepBit, &Component::LateFrameStep);

    // 9. Destruction, then end-of-frame bookkeeping.
    ProcessDestroys();
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i].second->EndFrame();
    CompactLists();
}

// Called only at the end of Tick, after the phases: RunPhase walks the lists by slot index, and
// closing gaps during a walk would make it skip components.
void World::CompactLists() {
    live_.Compact();
    for (auto& list : stepping_) list.Compact();
    for (auto& [type, registry] : registries_) registry->members.Compact();
}

// For example 0.02f is about 0.0199999996; times 1e6 it rounds to 20000, which gives 0.02. A
// length below half a microsecond rounds to 0, the case StepAlpha guards against.
double World::FixedStep() const {
    // Frame lengths arrive as floats: allow for their rounding. The step is a decimal double, so game time
    // reads 0.1 after five steps and not 0.099999994.
    return std::round(static_cast<double>(time_.fixedDeltaTime) * 1e6) / 1e6;
}

float World::StepAlpha() const {
    const double fixed = FixedStep();
    if (!(fixed > 0.0)) return 0.0f;
    const float alpha = static_cast<float>(accumulator_ / fixed);
    // An accumulator of 0.005 with steps of 0.02 gives 0.25. Tick's tolerance can leave the
    // accumulator slightly negative, hence the lower bound; the upper one is the largest float
    // below 1.
    return std::clamp(alpha, 0.0f, std::nextafter(1.0f, 0.0f));
}

namespace {
// Matches the order of stepping_. Any bit other than the first two lands on 2, so callers must
// pass exactly one of the three step bits.
int StepIndex(int stepBit) {
    return stepBit == kPhysicsStepBit ? 0 : stepBit == kFrameStepBit ? 1 : 2;
}
} // namespace

void World::RunPhase(int stepBit, void (Component::*phase)()) {
    // Components added during the phase wait for their BeforeFirstFrame and the next phase.
    const Roster<Component>& list = stepping_[StepIndex(stepBit)];
    const size_t n = list.Slots();
    for (size_t i = 0; i < n; ++i) {
        // Checked at the moment of the call, so a component removed or disabled by an earlier one
        // in the same phase is passed over.
        Component* c = list[i];
        if (c && c->started_ && c->IsActiveAndEnabled()) (c->*phase)();
    }
}

// ---------------------------------------------------------------------------------------------------
// Component lifecycle

void World::Register(Component& c) {
    live_.Add(&c);
    for (int bit : {kPhysicsStepBit, kFrameStepBit, kLateFrameStepBit})
        if (c.steps_ & bit) stepping_[StepIndex(bit)].Add(&c);
    for (auto& [type, registry] : registries_) registry->Offer(c);
}

void World::Unregister(Component& c) {
    // Makes a second call harmless: DestroyComponentNow unregisters a component before freeing it,
    // and its destructor then does so again.
    if (!live_.Remove(&c)) return;
    for (auto& list : stepping_) list.Remove(&c);
    for (auto& [type, registry] : registries_) registry->members.Remove(&c);
    sequences_.StopAllOf(c);
}

// The two flags keep a component from being queued twice or started twice, so activation code can
// call this each time an object wakes.
void World::QueueBeforeFirstFrame(Component& c) {
    if (c.started_ || c.startQueued_) return;
    c.startQueued_ = true;
    startQueue_.emplace_back(&c);
}

void World::FlushStarts() {
    // Starts queued by Starts run in the same flush, after the ones already due.
    while (!startQueue_.empty()) {
        std::vector<Ref<Component>> due;
        due.swap(startQueue_);
        auto& registry = TypeRegistry::Instance();
        // Stable, so components of equal start order keep the order they were queued in. The sort
        // covers one batch only: a component queued by a running start waits for the next batch,
        // even if its type has a lower order.
        std::stable_sort(due.begin(), due.end(),
                         [&registry](const Ref<Component>& a, const Ref<Component>& b) {
                             const Component* ca = a.Get();
                             const Component* cb = b.Get();
                             if (!ca || !cb) return false;
                             return registry.StartOrder(typeid(*ca)) < registry.StartOrder(typeid(*cb));
                         });
        for (auto& ref : due) {
            Component* c = ref.Get();
            if (!c) continue;
            // Cleared before the active check, or a dormant component could not be queued again
            // when it is activated.
            c->startQueued_ = false;
            if (c->started_) continue;
            // Dormant until its object is active and it is enabled; re-queued then.
            if (!c->IsActiveAndEnabled()) continue;
            // Set before the call, so that a BeforeFirstFrame which toggles its own object does
            // not queue itself again.
            c->started_ = true;
            c->BeforeFirstFrame();
        }
    }
}

// Two passes per object: all its components have had OnCreate before the first gets OnEnabled.
// Inactive objects are skipped and get their OnCreate from ActivateTree later.
void World::OnCreateTree(SceneObject& root) {
    root.ForEachInTree([this](SceneObject& o) {
        if (!o.ActiveInHierarchy()) return;
        // Index loop: OnCreate may add components.
        for (size_t i = 0; i < o.components_.size(); ++i) {
            Component& c = *o.components_[i];
            if (c.awoken_) continue;
            // Set first, so that an OnCreate which activates its own object isn't run a second
            // time.
            c.awoken_ = true;
            c.OnCreate();
        }
        for (size_t i = 0; i < o.components_.size(); ++i) {
            Component& c = *o.components_[i];
            // Active state is tested again because a callback in this tree may have switched the
            // object off.
            if (c.enabled_ && !c.enabledCalled_ && o.ActiveInHierarchy()) {
                c.enabledCalled_ = true;
                c.OnEnabled();
            }
            QueueBeforeFirstFrame(c);
        }
    });
}

// OnCreate runs only on the first activation, while OnEnabled comes each time, since
// DeliverDisabled resets its flag. Unlike OnCreateTree, this finishes one component before going
// on to the next.
void World::ActivateTree(SceneObject& object) {
    object.ForEachInTree([this](SceneObject& o) {
        if (!o.ActiveInHierarchy()) return;
        for (size_t i = 0; i < o.components_.size(); ++i) {
            Component& c = *o.components_[i];
            if (!c.awoken_) {
                c.awoken_ = true;
                c.OnCreate();
            }
            if (c.enabled_ && !c.enabledCalled_) {
                c.enabledCalled_ = true;
                c.OnEnabled();
            }
            QueueBeforeFirstFrame(c);
        }
    });
}

void World::DeactivateTree(SceneObject& object) {
    object.ForEachInTree([](SceneObject& o) {
        for (size_t i = 0; i < o.components_.size(); ++i) DeliverDisabled(*o.components_[i]);
    });
}

// The flag is cleared before the call, so a handler that deactivates its object again finds
// nothing left to deliver. A component without a matching OnEnabled gets no OnDisabled.
void World::DeliverDisabled(Component& c) {
    if (c.enabledCalled_) {
        c.enabledCalled_ = false;
        c.OnDisabled();
    }
}

// ---------------------------------------------------------------------------------------------------
// Objects

SceneObject* World::CreateObject(const std::string& name, SceneObject* parent, Scene* scene) {
    if (!scene) scene = parent ? &parent->GetScene() : active_;
    // With no active scene the new one becomes active, so further objects made without a scene
    // join it.
    if (!scene) scene = &CreateScene("Untitled");
    return scene->NewObject(name, parent);
}

void World::Destroy(SceneObject* object, float delay) {
    if (!object) return;
    if (delay <= 0.0f) {
        if (object->destroyRequested_) return;
        object->destroyRequested_ = true;
        // Due at this frame's end whatever the clock reads: a physics step's time may run ahead of it.
        destroyQueue_.push_back({Ref<SceneObject>(object), 0.0});
    } else {
        // Not flagged as requested until it falls due, so a later call without delay still takes
        // effect; this entry's Ref then reads null and is skipped. At a time of 10 with a delay of
        // 2.5, the object goes at the end of the first frame to reach 12.5.
        destroyQueue_.push_back({Ref<SceneObject>(object), time_.now + delay});
    }
}

void World::Destroy(Component* component) {
    if (component) componentDestroyQueue_.emplace_back(component);
}

void World::ProcessDestroys() {
    std::vector<Ref<Component>> components;
    components.swap(componentDestroyQueue_);
    for (auto& ref : components)
        if (Component* c = ref.Get()) DestroyComponentNow(*c);

    // Destroy handlers may request more destruction; those wait for their own frame's end.
    std::vector<PendingDestroy> pending;
    pending.swap(destroyQueue_);
    std::vector<PendingDestroy> later;
    for (auto& p : pending) {
        SceneObject* o = p.object.Get();
        // Already gone, for instance as the child of an object destroyed earlier in this loop.
        if (!o) continue;
        if (p.at > time_.now) {
            later.push_back(std::move(p));
            continue;
        }
        o->destroyRequested_ = true;
        DestroyNow(*o);
    }
    for (auto& p : later) destroyQueue_.push_back(std::move(p));
}

// The callbacks run while the component is still registered and owned. The erase frees it, which
// is why its owner is fetched first and c must not be used afterwards.
void World::DestroyComponentNow(Component& c) {
    SceneObject& o = c.Owner();
    DeliverDisabled(c);
    c.OnDestroyed();
    Unregister(c);
    auto& list = o.components_;
    list.erase(std::remove_if(list.begin(), list.end(), [&c](const auto& p) { return p.get() == &c; }),
               list.end());
}

void World::DestroyNow(SceneObject& object) {
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i].second->OnObjectDestroying(object);
    // The whole tree hears of its end before any of it is freed, so handlers can still reach
    // parents, children and siblings. Components that never had OnCreate get no OnDestroyed.
    object.ForEachInTree([](SceneObject& o) {
        for (size_t i = 0; i < o.components_.size(); ++i) {
            Component& c = *o.components_[i];
            DeliverDisabled(c);
            if (c.awoken_) c.OnDestroyed();
        }
    });
    // Release ownership; the destructor unregisters every component in the tree.
    std::unique_ptr<SceneObject> owned;
    if (SceneObject* parent = object.parent_) {
        auto& siblings = parent->children_;
        auto it =
            std::find_if(siblings.begin(), siblings.end(), [&](const auto& p) { return p.get() == &object; });
        if (it != siblings.end()) {
            owned = std::move(*it);
            siblings.erase(it);
        }
    } else {
        owned = object.scene_->TakeRoot(&object);
    }
}

// ---------------------------------------------------------------------------------------------------
// Scenes

Scene& World::CreateScene(const std::string& name) {
    scenes_.push_back(std::make_unique<Scene>(*this, name, name));
    if (!active_) active_ = scenes_.back().get();
    return *scenes_.back();
}

Scene* World::FindScene(const std::string& name) const {
    for (const auto& s : scenes_)
        if (s->Name() == name) return s.get();
    return nullptr;
}

std::vector<Scene*> World::Scenes() const {
    std::vector<Scene*> out;
    for (const auto& s : scenes_) out.push_back(s.get());
    return out;
}

// Each DestroyNow takes its root out of the scene, which ends the loop. The scene is freed here,
// so the reference is dead on return; if it was active, the oldest scene left takes over.
void World::UnloadScene(Scene& scene) {
    while (!scene.roots_.empty()) DestroyNow(*scene.roots_.back());
    if (active_ == &scene) active_ = nullptr;
    scenes_.erase(
        std::remove_if(scenes_.begin(), scenes_.end(), [&](const auto& p) { return p.get() == &scene; }),
        scenes_.end());
    if (!active_ && !scenes_.empty()) active_ = scenes_.front().get();
}

Scene* World::LoadInto(const std::string& nameOrPath, bool additive) {
    if (!additive) {
        while (!scenes_.empty()) UnloadScene(*scenes_.back());
        // What these queues hold belonged to the scenes just unloaded, including requests made by
        // their destroy handlers.
        startQueue_.clear();
        destroyQueue_.clear();
        componentDestroyQueue_.clear();
    }
    // The scene's name is the file name without folder and extension.
    std::string name = nameOrPath;
    // The folder goes first, so a dot in it isn't taken for an extension: "v1.2/cave.json" becomes
    // "cave.json", then "cave".
    if (auto slash = name.find_last_of('/'); slash != std::string::npos) name = name.substr(slash + 1);
    if (auto dot = name.find_last_of('.'); dot != std::string::npos) name = name.substr(0, dot);

    scenes_.push_back(std::make_unique<Scene>(*this, name, nameOrPath));
    Scene* scene = scenes_.back().get();
    Scene* previousActive = active_;
    if (!additive || !active_) active_ = scene;
    if (!additive) time_.sceneLoadTime = time_.now;

    // Callbacks are held back while the loader fills the scene and run from OnCreateTree below, so
    // the first OnCreate already finds the complete scene.
    BeginBuild();
    const bool ok = loader_ && loader_(*this, *scene);
    EndBuild();
    if (!ok) {
        Log::Error("World", "no scene named \"" + nameOrPath + "\"");
        // Restored before the unload, so a failed additive load leaves the active scene as it was.
        // After a failed replacing load the old scenes are already gone.
        active_ = previousActive == scene ? nullptr : previousActive;
        UnloadScene(*scene);
        return nullptr;
    }
    // By index, since an OnCreate may add roots.
    for (size_t i = 0; i < scene->roots_.size(); ++i) OnCreateTree(*scene->roots_[i]);
    return scene;
}

bool World::CanLoadScene(const std::string& nameOrPath) const {
    if (!loader_) return false;
    return !finder_ || finder_(nameOrPath);
}

Scene* World::LoadScene(const std::string& nameOrPath) {
    return LoadInto(nameOrPath, false);
}

void World::RequestLoadScene(const std::string& nameOrPath) {
    // Nobody receives this operation; it is there so that ApplySceneRequests can fill in r.op for
    // every kind of request.
    sceneRequests_.push_back({SceneRequest::Kind::Load, nameOrPath, std::make_shared<AsyncOperation>()});
}

std::shared_ptr<AsyncOperation> World::LoadSceneAlongside(const std::string& nameOrPath) {
    auto op = std::make_shared<AsyncOperation>();
    sceneRequests_.push_back({SceneRequest::Kind::LoadAdditive, nameOrPath, op});
    return op;
}

std::shared_ptr<AsyncOperation> World::UnloadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    sceneRequests_.push_back({SceneRequest::Kind::Unload, name, op});
    return op;
}

// Requests run in the order they were made. Those made by callbacks during this call land in the
// emptied queue and wait for the next frame.
void World::ApplySceneRequests() {
    std::vector<SceneRequest> requests;
    requests.swap(sceneRequests_);
    for (auto& r : requests) {
        switch (r.kind) {
        case SceneRequest::Kind::Load:
            LoadInto(r.name, false);
            break;
        case SceneRequest::Kind::LoadAdditive:
            LoadInto(r.name, true);
            break;
        case SceneRequest::Kind::Unload:
            if (Scene* s = FindScene(r.name)) UnloadScene(*s);
            break;
        }
        // Set whatever the outcome: isDone says the request was handled, not that a scene was
        // found.
        r.op->progress = 1.0f;
        r.op->isDone = true;
    }
}

// ---------------------------------------------------------------------------------------------------
// Look-ups

SceneObject* World::Find(std::string_view name, bool includeInactive) const {
    SceneObject* found = nullptr;
    ForEachObject([&](SceneObject& o) {
        // The walk has no early exit, so the test on found keeps the first match from being
        // replaced by later ones.
        if (!found && o.Name() == name && (includeInactive || o.ActiveInHierarchy())) found = &o;
    });
    return found;
}

std::vector<SceneObject*> World::FindAllWithTag(std::string_view tag, bool includeInactive) const {
    std::vector<SceneObject*> out;
    ForEachObject([&](SceneObject& o) {
        if (o.Tag() == tag && (includeInactive || o.ActiveInHierarchy())) out.push_back(&o);
    });
    return out;
}

} // namespace engine
