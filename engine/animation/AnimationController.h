#pragma once
// Plays an AnimationGraph on its object: the parameters, the current state of every layer, the
// transitions between states and the state hooks. The AnimationSystem updates it once per frame, after
// the timed sequences, by the frame's scaled length. While its object is inactive, or it is disabled, it
// stands still and keeps its state and parameters; it resumes where it was.
//
// One update of a layer:
//   1. The first update enters the default state. Later ones advance the playing states (and the
//      destination of a transition under way) by dt × speed / clip length.
//   2. A transition under way ends once its duration has passed: the source is left.
//      Otherwise the first ready transition starts, those from any state before those of the current
//      state: the destination is entered and the triggers its conditions use are cleared; one with no
//      duration ends at once. A transition under way is not interrupted, and a transition from any state
//      does not restart the state it leads to.
//   3. The hooks are called for what happened, in order: enter, then update of every state that was
//      already playing, exit of a state left. They run after the bookkeeping of every layer, so
//      parameters they set count from the next update.

#include "engine/animation/AnimationGraph.h"
#include "engine/animation/StateHook.h"
#include "engine/core/Component.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AnimationController final : public Component {
public:
    void OnCreate() override;
    void Fields(FieldVisitor& v) override;

    void SetController(std::shared_ptr<const AnimationGraph> controller);
    const AnimationGraph* Controller() const { return controller_.asset.get(); }

    // Parameters. A name the controller lacks, or one of another kind, is ignored and reads as zero.
    void SetBool(std::string_view name, bool value);
    // Also reads a trigger: true while it is set and not yet used by a transition.
    bool GetBool(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    // A trigger stays set until a transition that tests it starts.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);

    // The layer's current state: the source during a transition. The clip name is empty when there is
    // none; the normalised time counts plays of its clip (1 = one full play).
    const std::string& CurrentClipName(int layer = 0) const;
    const std::string& CurrentStateName(int layer = 0) const;
    float NormalizedTime(int layer = 0) const;
    bool IsInTransition(int layer = 0) const;

    // One update of every layer by `dt` seconds of game time.
    void Animate(float dt);

private:
    struct LayerRun {
        int current = -1;
        float time = 0.0f;         // normalised time of `current`
        float previousTime = 0.0f; // the same before this update's advance
        int next = -1;             // destination of the transition under way, or -1
        float nextTime = 0.0f;
        float elapsed = 0.0f;
        float duration = 0.0f;
        bool entered = false;
        std::vector<std::vector<std::unique_ptr<StateHook>>> hooks; // per state
    };
    struct HookCall {
        enum class Kind { Enter, Update, Exit } kind;
        int layer;
        int state;
        float clipProgress;
    };

    // Builds the run-time state when the controller field changed (scene data sets it directly).
    void Refresh();
    void Build();
    // The named parameter of that kind in the controller, or -1.
    int Index(std::string_view name, AnimationGraph::ParameterKind kind) const;
    const AnimationGraph::ParameterValue* Read(std::string_view name,
                                               AnimationGraph::ParameterKind kind) const;
    AnimationGraph::ParameterValue* Write(std::string_view name, AnimationGraph::ParameterKind kind);
    const LayerRun* Run(int layer) const;
    void Step(int layer, float dt, std::vector<HookCall>& calls);
    const AnimationGraph::Transition* Choose(const LayerRun& run, const AnimationGraph::Layer& layer) const;
    bool Ready(const AnimationGraph::Transition& t, const LayerRun& run,
               const AnimationGraph::State& current) const;
    bool Holds(const AnimationGraph::Condition& c) const;
    void Begin(LayerRun& run, const AnimationGraph::Transition& t, int layer, std::vector<HookCall>& calls);
    void Finish(LayerRun& run, int layer, std::vector<HookCall>& calls);
    void Dispatch(const std::vector<HookCall>& calls);

    AssetRef<AnimationGraph> controller_;
    std::string clip_; // layer 0's current clip, refreshed every update

    std::shared_ptr<const AnimationGraph> built_; // what the run-time state below belongs to
    std::vector<AnimationGraph::ParameterValue> values_;
    std::vector<LayerRun> layers_;
    bool dispatching_ = false;
};

} // namespace engine
