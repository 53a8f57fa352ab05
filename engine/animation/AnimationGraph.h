#pragma once
// A state machine asset for animators, from assets/animators/NAME.json:
//
//   { "parameters": [ { "name": "moving", "type": "bool", "default": false },   // bool, float, int, trigger
//                     { "name": "jump", "type": "trigger" } ],
//     "layers": [ { "name": "Base", "default": "idle",
//                   "states": [ { "name": "idle", "clip": "idle", "length": 1, "loop": true, "speed": 1,
//                                 "hooks": [ { "type": "SomeHook", "someField": 2.5 } ],
//                                 "transitions": [ TRANSITION, ... ] } ],
//                   "anyState": [ TRANSITION, ... ] } ] }
//   TRANSITION = { "to": "move", "duration": 0.1, "exitTime": 0.9,
//                  "conditions": [ { "parameter": "moving", "mode": "true" },            // or "false"
//                                  { "parameter": "speed", "mode": "greater", "value": 1 }, // less, equals
//                                  { "parameter": "jump" } ] }                            // triggers
//
// "length" is the clip's length in seconds, "duration" the cross-fade in seconds, "exitTime" a normalised
// time of the source state (1 = one full play) before which the transition may not start. A transition
// needs a condition or an exit time. Bad members are logged with the file and the member path and left
// out (a transition with any bad part is dropped whole, so it never fires on looser terms than written).
// Hooks name StateHook classes, with their own field values written as in scene data (no references to
// scene objects); unknown names and bad fields are logged here, once per load.

#include "engine/data/AssetDatabase.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AnimationGraph {
public:
    static constexpr const char* kAssetKind = "animator";

    enum class ParameterKind { Bool, Float, Int, Trigger };
    // Bools and triggers use `b`, floats `f`, ints `i`.
    struct ParameterValue {
        bool b = false;
        float f = 0.0f;
        int i = 0;
    };
    struct Parameter {
        std::string name;
        ParameterKind kind = ParameterKind::Bool;
        ParameterValue defaultValue;
    };

    enum class ConditionMode { True, False, Greater, Less, Equals, Trigger };
    struct Condition {
        int parameter = 0; // index into Parameters()
        ConditionMode mode = ConditionMode::True;
        double threshold = 0.0;
    };

    struct Transition {
        int to = 0; // state index in the layer
        std::vector<Condition> conditions;
        bool hasExitTime = false;
        float exitTime = 0.0f;
        float duration = 0.0f;
    };

    struct HookEntry {
        std::string type;
        Json fields; // the hook's own members ("type" removed)
    };

    struct State {
        std::string name;
        std::string clip;
        float length = 1.0f;
        bool loop = false;
        float speed = 1.0f;
        std::vector<HookEntry> hooks;
        std::vector<Transition> transitions;
    };

    struct Layer {
        std::string name;
        std::vector<State> states;
        std::vector<Transition> anyState;
        int defaultState = 0; // -1 when the layer has no states
    };

    // The cached controller of animators/NAME.json; nullptr (logged) when the file is missing or unusable.
    static std::shared_ptr<const AnimationGraph> Load(AssetDatabase& assets, const std::string& name);
    // Builds a controller from parsed data; `source` names the data in log lines. nullptr only when the
    // top level is not an object.
    static std::shared_ptr<const AnimationGraph> FromJson(const Json& json, std::string name,
                                                          const std::string& source);

    const std::string& Name() const { return name_; }
    const std::vector<Parameter>& Parameters() const { return parameters_; }
    const std::vector<Layer>& Layers() const { return layers_; }
    // Index of the named parameter, or -1.
    int FindParameter(std::string_view name) const;

private:
    std::string name_;
    std::vector<Parameter> parameters_;
    std::vector<Layer> layers_;
};

} // namespace engine
