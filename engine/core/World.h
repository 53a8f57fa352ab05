#pragma once
// The world: loaded scenes, the clock, the frame loop and the engine systems (input, physics, audio,
// UI, animation) that hook into it. One thread. Each World::Tick(frameSeconds) runs these phases, in
// this order:
//   1. scene changes: loads and unloads requested since the last frame
//   2. input: clocks, then the systems' BeginFrame (input sampling)
//   3. physics steps while the scaled time accumulator holds 0.02 s, each: the systems'
//      BeforePhysicsStep (input), PhysicsStep of every component, then the systems' PhysicsStep (Box2D
//      step, contact and trigger callbacks, debris, sounds that ended), then their AfterPhysicsStep
//      (observers such as the runner's watch lines)
//   4. FrameStep of every component
//   5. due timed sequences
//   6. the systems' PointerEvents (the UI's presses, drags and clicks)
//   7. the systems' Animate (animators; state hooks fire here)
//   8. LateFrameStep of every component
//   9. destruction of what was marked, then the systems' EndFrame (UI layout, sound voices)
// Pending BeforeFirstFrame calls run before steps 3 (and each physics step), 4 and 8. Time scale 0 stops
// physics steps, game time and waits on game time; frame steps run on with a zero frame length.
// Within a phase the systems run in the declared order of SystemOrder, whatever order they were first
// used in; components run in the order they came into the world, and only those whose type overrides
// the step (StepsOf).
//
// The world keeps its look-ups up to date as components come and go, so nothing done every frame
// searches the scenes: Registered<T>() lists the components of a type, and each object keeps whether
// it is active in the hierarchy.

#include "engine/core/Roster.h"
#include "engine/core/Scene.h"
#include "engine/core/SequenceScheduler.h"
#include "engine/core/Time.h"

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

class AppServices;
class AssetDatabase;
class Component;
class HeadlessAppServices;
class Random;
class SettingsStore;
class World;

// The order of the systems within each phase of the frame.
enum class SystemOrder { Input, Physics, Audio, Ui, Animation, Particles, Observer };

// An engine facility driven by the frame loop. Created on first use through World::System<S>(); each
// system names its place in the order as `static constexpr SystemOrder kOrder`.
class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    virtual void BeginFrame() {}
    // Before the components' physics step.
    virtual void BeforePhysicsStep() {}
    virtual void PhysicsStep() {}
    // After every system's PhysicsStep: observers that must see the step's results.
    virtual void AfterPhysicsStep() {}
    virtual void PointerEvents() {}
    virtual void Animate() {}
    virtual void EndFrame() {}
    // Before an object's components are destroyed; the object is still readable.
    virtual void OnObjectDestroying(SceneObject&) {}
};

struct AsyncOperation {
    bool isDone = false;
    float progress = 0.0f;
};

class World {
public:
    // Fills a fresh scene from its source (scene.Path() or its name); false when there is no such scene.
    using SceneLoader = std::function<bool(World&, Scene&)>;
    // Whether a scene name or path has a source to load from.
    using SceneFinder = std::function<bool(const std::string&)>;

    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // --- The frame loop ---
    void Tick(float frameSeconds);
    Time& GetTime() { return time_; }
    const Time& GetTime() const { return time_; }
    void SetTimeScale(float scale) { time_.timeScale = scale < 0.0f ? 0.0f : scale; }
    // How far game time is into the next physics step, in [0, 1): what a renderer blends the last
    // step's poses by.
    float StepAlpha() const;
    // The most physics steps one frame may run; the rest of a long frame is dropped.
    void SetMaxStepsPerFrame(int steps) { maxStepsPerFrame_ = steps < 1 ? 1 : steps; }
    // The longest frame that the programs run (the desktop program and the runner): after a longer stall
    // (a dragged window, a slow disk, a "frame" line of an input file) the game slows down instead of
    // fast-forwarding through steps nobody sees.
    static constexpr float kMaxFrameSeconds = 0.1f;
    // The programs' cap on physics steps a frame: one more than the longest frame holds, so that a
    // replay drops no step that the recorded run ran.
    static constexpr int kMaxStepsPerFrame = 6;

    template <class S> S& System();
    template <class S> S* FindSystem() const;

    // --- Services set by the host ---
    void SetSettings(SettingsStore* store) { settings_ = store; }
    SettingsStore& Settings() const;
    void SetAssets(AssetDatabase* assets) { assets_ = assets; }
    AssetDatabase& Assets() const;
    // False in worlds built by hand (tests, fuzzing) that read no files.
    bool HasAssets() const { return assets_ != nullptr; }
    // The program's services; until the host sets its own, a recorder (HeadlessAppServices).
    void SetServices(AppServices* services);
    AppServices& Services() const { return *services_; }
    Random& Rng() const { return *random_; }
    // Draws for what only shows (sparks, glows), from the same seed but apart from Rng(), so that
    // changing an effect's look never changes how a run plays.
    Random& LookRng() const { return *lookRandom_; }
    // Both streams.
    void Seed(uint64_t seed);

    // --- Scenes ---
    void SetSceneLoader(SceneLoader loader) { loader_ = std::move(loader); }
    void SetSceneFinder(SceneFinder finder) { finder_ = std::move(finder); }
    // True when a load of the scene would find it (without a finder: whenever there is a loader). Game
    // code asks before a switch that would otherwise leave nothing loaded.
    bool CanLoadScene(const std::string& nameOrPath) const;
    void SetSceneList(std::vector<std::string> paths) { sceneList_ = std::move(paths); }
    const std::vector<std::string>& SceneList() const { return sceneList_; }
    // Replaces every loaded scene at once (tests, tools and the first scene of a run). The old objects
    // are gone before the new scene's first call, and the new scene is active before its OnCreate calls.
    Scene* LoadScene(const std::string& nameOrPath);
    // The same, at the start of the next frame (what game code calls).
    void RequestLoadScene(const std::string& nameOrPath);
    // Loads beside the loaded scenes at the next frame boundary; the active scene stays as it was.
    std::shared_ptr<AsyncOperation> LoadSceneAlongside(const std::string& nameOrPath);
    std::shared_ptr<AsyncOperation> UnloadSceneAsync(const std::string& name);
    // An empty scene, made active when none is.
    Scene& CreateScene(const std::string& name);
    Scene* ActiveScene() const { return active_; }
    std::string ActiveSceneName() const { return active_ ? active_->Name() : std::string(); }
    Scene* FindScene(const std::string& name) const;
    std::vector<Scene*> Scenes() const;

    // --- Objects ---
    // A new active object with its callbacks run as for instantiation; scene defaults to the parent's or
    // the active scene.
    SceneObject* CreateObject(const std::string& name, SceneObject* parent = nullptr, Scene* scene = nullptr);
    // Destroys at the end of the frame, or after `delay` seconds of game time. Idempotent. From a
    // request without delay on, the object gets no contact begin or stay and no trigger enter or stay.
    void Destroy(SceneObject* object, float delay = 0.0f);
    void Destroy(Component* component);
    // Runs OnCreate and OnEnabled for a freshly built tree and queues its Starts (the loader calls this).
    void OnCreateTree(SceneObject& root);
    // While a builder is adding objects and components, no callback runs.
    bool Building() const { return building_ > 0; }
    void BeginBuild() { ++building_; }
    void EndBuild() { --building_; }

    // --- Registries: every component of a type (derived ones included) in the world, in the order they
    // came, inactive ones too; kept as components come and go. ---
    template <class T, class F> void ForEachRegistered(F&& f) const;

    // --- Look-ups across every loaded scene, scene order, depth first ---
    template <class T> T* FindFirst(bool includeInactive = false) const;
    template <class T> std::vector<T*> FindAll(bool includeInactive = false) const;
    SceneObject* Find(std::string_view name, bool includeInactive = false) const;
    std::vector<SceneObject*> FindAllWithTag(std::string_view tag, bool includeInactive = false) const;
    template <class F> void ForEachObject(F&& f) const {
        for (const auto& s : scenes_) s->ForEachObject(f);
    }

    SequenceScheduler& Sequences() { return sequences_; }

private:
    friend class SceneObject;
    friend class Component;

    struct PendingDestroy {
        Ref<SceneObject> object;
        double at = 0.0;
    };
    struct SceneRequest {
        enum class Kind { Load, LoadAdditive, Unload } kind;
        std::string name;
        std::shared_ptr<AsyncOperation> op;
    };

    class RegistryBase {
    public:
        virtual ~RegistryBase() = default;
        virtual void Offer(Component& c) = 0;
        Roster<Component> members;
    };
    template <class T> class Registry final : public RegistryBase {
    public:
        void Offer(Component& c) override {
            if (dynamic_cast<T*>(&c)) members.Add(&c);
        }
    };
    template <class T> Roster<Component>& RegistryOf() const;

    void Register(Component& c);
    void Unregister(Component& c);
    void QueueBeforeFirstFrame(Component& c);
    void FlushStarts();
    double FixedStep() const;
    void RunPhase(int stepBit, void (Component::*phase)());
    void CompactLists();
    void ApplySceneRequests();
    void ProcessDestroys();
    void DestroyNow(SceneObject& object);
    void DestroyComponentNow(Component& c);
    void UnloadScene(Scene& scene);
    Scene* LoadInto(const std::string& nameOrPath, bool additive);
    void ActivateTree(SceneObject& object);
    void DeactivateTree(SceneObject& object);
    // OnDisabled once for a component that had OnEnabled.
    static void DeliverDisabled(Component& c);
    WorldSystem* AddSystem(size_t slot, SystemOrder order, std::unique_ptr<WorldSystem> system);
    // A number per system type, the same in every world: components ask for their systems many times a
    // frame, and a type's hash is a hash of its name.
    static size_t NextSystemSlot();
    template <class S> static size_t SystemSlot() {
        static const size_t slot = NextSystemSlot();
        return slot;
    }

    Time time_;
    double frameTime_ = 0.0;
    double fixedTime_ = 0.0;
    double accumulator_ = 0.0;
    int maxStepsPerFrame_ = 8;
    int building_ = 0;

    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* active_ = nullptr;
    std::vector<std::string> sceneList_;
    SceneLoader loader_;
    SceneFinder finder_;
    std::vector<SceneRequest> sceneRequests_;

    Roster<Component> live_;
    Roster<Component> stepping_[3]; // by step: physics, frame, late frame
    mutable std::unordered_map<std::type_index, std::unique_ptr<RegistryBase>> registries_;
    std::vector<Ref<Component>> startQueue_;
    std::vector<PendingDestroy> destroyQueue_;
    std::vector<Ref<Component>> componentDestroyQueue_;

    std::vector<WorldSystem*> systemsBySlot_; // by SystemSlot<S>(); null where none was made
    std::vector<std::pair<SystemOrder, std::unique_ptr<WorldSystem>>> systems_; // in SystemOrder

    SettingsStore* settings_ = nullptr;
    AssetDatabase* assets_ = nullptr;
    std::unique_ptr<HeadlessAppServices> headlessServices_;
    AppServices* services_;
    std::unique_ptr<Random> random_;
    std::unique_ptr<Random> lookRandom_;
    SequenceScheduler sequences_;
};

template <class S> S& World::System() {
    const size_t slot = SystemSlot<S>();
    if (slot < systemsBySlot_.size() && systemsBySlot_[slot]) return *static_cast<S*>(systemsBySlot_[slot]);
    return *static_cast<S*>(AddSystem(slot, S::kOrder, std::make_unique<S>(*this)));
}

template <class T> Roster<Component>& World::RegistryOf() const {
    auto& slot = registries_[std::type_index(typeid(T))];
    if (!slot) {
        slot = std::make_unique<Registry<T>>();
        for (size_t i = 0; i < live_.Slots(); ++i)
            if (Component* c = live_[i]) slot->Offer(*c);
    }
    return slot->members;
}

template <class T, class F> void World::ForEachRegistered(F&& f) const {
    Roster<Component>& members = RegistryOf<T>();
    // Index loop over the slots there were: the visitor may add components.
    const size_t n = members.Slots();
    for (size_t i = 0; i < n; ++i)
        if (Component* c = members[i]) f(*static_cast<T*>(c));
}

template <class S> S* World::FindSystem() const {
    const size_t slot = SystemSlot<S>();
    return slot < systemsBySlot_.size() ? static_cast<S*>(systemsBySlot_[slot]) : nullptr;
}

template <class T> T* World::FindFirst(bool includeInactive) const {
    T* found = nullptr;
    for (const auto& s : scenes_) {
        s->ForEachObject([&](SceneObject& o) {
            if (found || (!includeInactive && !o.ActiveInHierarchy())) return;
            found = o.Find<T>();
        });
        if (found) break;
    }
    return found;
}

template <class T> std::vector<T*> World::FindAll(bool includeInactive) const {
    std::vector<T*> out;
    ForEachObject([&](SceneObject& o) {
        if (!includeInactive && !o.ActiveInHierarchy()) return;
        for (T* t : o.FindEach<T>()) out.push_back(t);
    });
    return out;
}

} // namespace engine
