/*
 * Plays an animation graph for one object: a state machine per layer, steered by named parameters.
 * Animate is the update: it steps each layer, which advances times, picks or finishes transitions
 * and queues hook calls, and then runs the queued hooks once all layers are done. The parameter
 * values are shared by all layers and keep what the setters wrote until a transition uses up a
 * trigger or the graph changes. built_ is the graph that the values, layers and hooks were made
 * for; it can lag behind controller_.asset while hooks run, so code that indexes them must go
 * through built_.
 */
#include "engine/animation/AnimationController.h"

#include "engine/animation/AnimationSystem.h"
#include "engine/animation/StateHookRegistry.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/data/JsonFieldReader.h"

#include <cmath>

namespace engine {

ZARBO_COMPONENT(AnimationController);

using Kind = AnimationGraph::ParameterKind;
using Mode = AnimationGraph::ConditionMode;

namespace {

// Gives the name getters something to return by reference when there is no current state.
const std::string& Empty() {
    static const std::string empty;
    return empty;
}

// Times count plays of the state, not seconds: with length 2 and speed 1, a dt of 0.02 adds 0.01.
float Advance(const AnimationGraph::State& state, float dt) {
    return dt * state.speed / state.length;
}

// A looping state reaches its exit time once per play: at exitTime, exitTime + 1, ...
bool ExitTimeReached(const AnimationGraph::State& state, float exitTime, float before, float now) {
    // The floor finds the latest exit point at or before now, and the test asks whether this
    // update crossed it. With exitTime 0.9, going from 1.85 to 1.95 crosses 1.9 and passes; going
    // on from 1.95 to 2.05 finds 1.9 again, already behind, and fails. A state that does not loop
    // stays past its exit time, so its transition can wait for its conditions.
    if (now < exitTime) return false;
    return !state.loop || before < exitTime + std::floor(now - exitTime);
}

} // namespace

void AnimationController::OnCreate() {
    GetWorld().System<AnimationSystem>().Add(*this);
    Refresh();
}

// Build and Animate overwrite the clip, so a value read here lasts only until one of them runs.
void AnimationController::Fields(FieldVisitor& v) {
    v.Field("controller", controller_);
    v.Field("clip", clip_);
}

void AnimationController::SetController(std::shared_ptr<const AnimationGraph> controller) {
    // The name is read before the move empties the pointer.
    controller_.name = controller ? controller->Name() : std::string();
    controller_.asset = std::move(controller);
    Refresh();
}

// Compares graph pointers, so setting the same graph again keeps the states and parameters as they
// are.
void AnimationController::Refresh() {
    // Hooks keep running on what they were made for until the update ends; the next call rebuilds.
    if (controller_.asset != built_ && !dispatching_) Build();
}

// Starts over for the current graph: parameters return to their defaults and each layer to its
// default state. values_, layers_ and each layer's hooks follow the order of the graph's lists,
// since the rest of the code finds them by the same index. No hook is called here; the first Step
// queues the Enter call.
void AnimationController::Build() {
    built_ = controller_.asset;
    values_.clear();
    layers_.clear();
    clip_.clear();
    if (!built_) return;
    for (const auto& p : built_->Parameters()) values_.push_back(p.defaultValue);
    for (const auto& layer : built_->Layers()) {
        LayerRun run;
        run.current = layer.defaultState;
        run.hooks.resize(layer.states.size());
        for (size_t s = 0; s < layer.states.size(); ++s) {
            for (const auto& entry : layer.states[s].hooks) {
                std::unique_ptr<StateHook> hook = StateHookRegistry::Instance().Create(entry.type);
                if (!hook) continue;                  // the controller's loading reported it
                JsonFieldReader reader(entry.fields); // its problems were reported at loading
                hook->Fields(reader);
                run.hooks[s].push_back(std::move(hook));
            }
        }
        layers_.push_back(std::move(run));
    }
    clip_ = CurrentClipName();
}

// ---------------------------------------------------------------------------------------------------
// Parameters

int AnimationController::Index(std::string_view name, Kind kind) const {
    // Searches the assigned graph, which may not be built yet. No graph, an unknown name and a
    // parameter of another kind all give -1, so a mistyped setter call does nothing.
    const AnimationGraph* c = controller_.asset.get();
    const int i = c ? c->FindParameter(name) : -1;
    return i >= 0 && c->Parameters()[static_cast<size_t>(i)].kind == kind ? i : -1;
}

const AnimationGraph::ParameterValue* AnimationController::Read(std::string_view name, Kind kind) const {
    const int i = Index(name, kind);
    if (i < 0) return nullptr;
    // Not built for this controller yet: nothing has been set, so the defaults hold.
    return built_ == controller_.asset ? &values_[static_cast<size_t>(i)]
                                       : &controller_->Parameters()[static_cast<size_t>(i)].defaultValue;
}

AnimationGraph::ParameterValue* AnimationController::Write(std::string_view name, Kind kind) {
    Refresh();
    const int i = Index(name, kind);
    // If a hook has just replaced the graph, Refresh does not build it yet and the index belongs
    // to the new graph, not to values_. The write is then dropped.
    return i >= 0 && built_ == controller_.asset ? &values_[static_cast<size_t>(i)] : nullptr;
}

void AnimationController::SetBool(std::string_view name, bool value) {
    if (auto* v = Write(name, Kind::Bool)) v->b = value;
}

bool AnimationController::GetBool(std::string_view name) const {
    const auto* v = Read(name, Kind::Bool);
    // A trigger reads as true while it is set and no transition has used it.
    if (!v) v = Read(name, Kind::Trigger);
    return v && v->b;
}

void AnimationController::SetFloat(std::string_view name, float value) {
    if (auto* v = Write(name, Kind::Float)) v->f = value;
}

float AnimationController::GetFloat(std::string_view name) const {
    const auto* v = Read(name, Kind::Float);
    return v ? v->f : 0.0f;
}

void AnimationController::SetInteger(std::string_view name, int value) {
    if (auto* v = Write(name, Kind::Int)) v->i = value;
}

int AnimationController::GetInteger(std::string_view name) const {
    const auto* v = Read(name, Kind::Int);
    return v ? v->i : 0;
}

// The trigger stays set until a transition with it as a condition begins, ResetTrigger clears it
// or the graph is rebuilt. Setting it twice before that counts once.
void AnimationController::SetTrigger(std::string_view name) {
    if (auto* v = Write(name, Kind::Trigger)) v->b = true;
}

void AnimationController::ResetTrigger(std::string_view name) {
    if (auto* v = Write(name, Kind::Trigger)) v->b = false;
}

// ---------------------------------------------------------------------------------------------------
// Current state

const AnimationController::LayerRun* AnimationController::Run(int layer) const {
    if (layer < 0 || static_cast<size_t>(layer) >= layers_.size()) return nullptr;
    const LayerRun& run = layers_[static_cast<size_t>(layer)];
    return run.current >= 0 ? &run : nullptr;
}

// During a transition this is still the state being left; it changes when Finish runs. The
// reference points into the built graph, so copy it to keep it past a change of controller.
const std::string& AnimationController::CurrentClipName(int layer) const {
    const LayerRun* run = Run(layer);
    return run ? built_->Layers()[static_cast<size_t>(layer)].states[static_cast<size_t>(run->current)].clip
               : Empty();
}

const std::string& AnimationController::CurrentStateName(int layer) const {
    const LayerRun* run = Run(layer);
    return run ? built_->Layers()[static_cast<size_t>(layer)].states[static_cast<size_t>(run->current)].name
               : Empty();
}

// The value is not wrapped, so for a looping state 2.25 means a quarter of the way through the
// third play.
float AnimationController::NormalizedTime(int layer) const {
    const LayerRun* run = Run(layer);
    return run ? run->time : 0.0f;
}

bool AnimationController::IsInTransition(int layer) const {
    const LayerRun* run = Run(layer);
    return run && run->next >= 0;
}

// ---------------------------------------------------------------------------------------------------
// Updates

void AnimationController::Animate(float dt) {
    Refresh();
    // Hooks wait until all layers have stepped and clip_ is current, so they see the finished
    // update and cannot disturb a layer halfway through it.
    std::vector<HookCall> calls;
    for (size_t i = 0; i < layers_.size(); ++i) Step(static_cast<int>(i), dt, calls);
    clip_ = CurrentClipName();
    Dispatch(calls);
}

void AnimationController::Step(int layer, float dt, std::vector<HookCall>& calls) {
    LayerRun& run = layers_[static_cast<size_t>(layer)];
    if (run.current < 0) return;
    const auto& data = built_->Layers()[static_cast<size_t>(layer)];
    auto state = [&data](int index) -> const AnimationGraph::State& {
        return data.states[static_cast<size_t>(index)];
    };

    // States entered in this update get no update call in it.
    bool freshCurrent = false;
    bool freshNext = false;
    // Kept for the exit-time test, which needs the time on both sides of this update.
    run.previousTime = run.time;
    // On the first update the state is entered without advancing its time, but a transition may
    // still begin below in the same update.
    if (!run.entered) {
        run.entered = true;
        calls.push_back({HookCall::Kind::Enter, layer, run.current, run.time});
        freshCurrent = true;
    } else {
        run.time += Advance(state(run.current), dt);
        if (run.next >= 0) run.nextTime += Advance(state(run.next), dt);
    }

    // A running transition cannot be interrupted: no other is considered until it finishes. With
    // duration 0.1 and dt 0.04, elapsed reaches 0.12 and finishes it on the third update after the
    // one that began it.
    if (run.next >= 0) {
        run.elapsed += dt;
        if (run.elapsed >= run.duration) Finish(run, layer, calls);
    } else if (const AnimationGraph::Transition* t = Choose(run, data)) {
        Begin(run, *t, layer, calls);
        freshNext = true;
        // A transition without duration is done within this update. Its hooks run as Enter for the
        // new state, then Exit for the old one, with no Update for either.
        if (t->duration <= 0.0f) {
            Finish(run, layer, calls);
            freshCurrent = true;
            freshNext = false;
        }
    }

    if (!freshCurrent) calls.push_back({HookCall::Kind::Update, layer, run.current, run.time});
    if (run.next >= 0 && !freshNext) calls.push_back({HookCall::Kind::Update, layer, run.next, run.nextTime});
}

const AnimationGraph::Transition* AnimationController::Choose(const LayerRun& run,
                                                              const AnimationGraph::Layer& layer) const {
    const auto& current = layer.states[static_cast<size_t>(run.current)];
    // Transitions from any state come before the state's own, and the first ready one in list
    // order wins. Skipping those that lead to the current state keeps a condition that stays true
    // from restarting it on each update; a state's own transition may still lead back to itself.
    for (const auto& t : layer.anyState)
        if (t.to != run.current && Ready(t, run, current)) return &t;
    for (const auto& t : current.transitions)
        if (Ready(t, run, current)) return &t;
    return nullptr;
}

bool AnimationController::Ready(const AnimationGraph::Transition& t, const LayerRun& run,
                                const AnimationGraph::State& current) const {
    if (t.hasExitTime && !ExitTimeReached(current, t.exitTime, run.previousTime, run.time)) return false;
    // All conditions must hold, so a transition with no conditions and no exit time is ready at
    // once.
    for (const auto& c : t.conditions)
        if (!Holds(c)) return false;
    return true;
}

bool AnimationController::Holds(const AnimationGraph::Condition& c) const {
    const auto& value = values_[static_cast<size_t>(c.parameter)];
    // A double holds any int or float exactly, so the conversion does not change the parameter's
    // value.
    const double number = built_->Parameters()[static_cast<size_t>(c.parameter)].kind == Kind::Int
                              ? static_cast<double>(value.i)
                              : static_cast<double>(value.f);
    switch (c.mode) {
    // A trigger is only read here. It is cleared in Begin, so a transition that fails on another
    // condition leaves it set.
    case Mode::True:
    case Mode::Trigger:
        return value.b;
    case Mode::False:
        return !value.b;
    case Mode::Greater:
        return number > c.threshold;
    case Mode::Less:
        return number < c.threshold;
    case Mode::Equals:
        return number == c.threshold;
    }
    return false;
}

void AnimationController::Begin(LayerRun& run, const AnimationGraph::Transition& t, int layer,
                                std::vector<HookCall>& calls) {
    // Uses up the triggers of the chosen transition only. Layers step in order and share the
    // values, so a trigger taken by layer 0 is already false when layer 1 chooses.
    for (const auto& c : t.conditions)
        if (c.mode == Mode::Trigger) values_[static_cast<size_t>(c.parameter)].b = false;
    run.next = t.to;
    run.nextTime = 0.0f;
    run.elapsed = 0.0f;
    run.duration = t.duration;
    calls.push_back({HookCall::Kind::Enter, layer, run.next, 0.0f});
}

void AnimationController::Finish(LayerRun& run, int layer, std::vector<HookCall>& calls) {
    // Queued first, because the call needs the old state's index and time, which the next lines
    // overwrite.
    calls.push_back({HookCall::Kind::Exit, layer, run.current, run.time});
    run.current = run.next;
    // The new state has been advancing since the transition began, so it carries on from that time
    // instead of starting again.
    run.time = run.nextTime;
    run.next = -1;
    run.nextTime = 0.0f;
}

void AnimationController::Dispatch(const std::vector<HookCall>& calls) {
    // A hook may end this animator at once (an immediate scene load); nothing here is touched after that.
    const Ref<AnimationController> self(this);
    // Keeps Refresh from rebuilding, which would destroy the hooks and layers this loop is walking
    // through.
    dispatching_ = true;
    for (const HookCall& call : calls) {
        const auto& state =
            built_->Layers()[static_cast<size_t>(call.layer)].states[static_cast<size_t>(call.state)];
        // The time is the one recorded when the call was queued; Finish may have changed the
        // layer's own time since.
        const StateInfo info{call.layer, state.name, state.clip, state.length, call.clipProgress};
        auto& hooks = layers_[static_cast<size_t>(call.layer)].hooks[static_cast<size_t>(call.state)];
        for (size_t i = 0; i < hooks.size(); ++i) {
            switch (call.kind) {
            case HookCall::Kind::Enter:
                hooks[i]->OnStateEnter(*this, info);
                break;
            case HookCall::Kind::Update:
                hooks[i]->OnStateUpdate(*this, info);
                break;
            case HookCall::Kind::Exit:
                hooks[i]->OnStateExit(*this, info);
                break;
            }
            if (!self) return;
        }
    }
    // A graph that a hook assigned is built by the next call that refreshes, such as a setter or
    // the next Animate.
    dispatching_ = false;
}

} // namespace engine
