#pragma once
// Behaviour attached to a state of an animator controller, by class name, in the controller data. Each
// animated object has its own instance for every state that names the hook, so a hook may keep run-time
// state. The calls come in the frame's animation phase:
//   OnStateEnter   when the state starts (the first frame of the transition into it)
//   OnStateUpdate  on each later animator update while the state plays, also as the source of a transition
//   OnStateExit    when the state is really left, at the end of the transition out of it
// Hooks may set parameters, create objects and destroy objects, their own included. A hook is also made
// once when its controller loads, to check its fields, so construction must do no more than set defaults.

#include "engine/core/FieldVisitor.h"

#include <string_view>

namespace engine {

class AnimationController;

struct StateInfo {
    int layer = 0;
    std::string_view name;
    std::string_view clip;
    float length = 1.0f;       // the clip's length in seconds
    float clipProgress = 0.0f; // 1 = one full play of the clip
};

class StateHook {
public:
    virtual ~StateHook() = default;

    virtual void OnStateEnter(AnimationController&, const StateInfo&) {}
    virtual void OnStateUpdate(AnimationController&, const StateInfo&) {}
    virtual void OnStateExit(AnimationController&, const StateInfo&) {}

    // The hook's own values, set from the controller data.
    virtual void Fields(FieldVisitor&) {}
};

} // namespace engine
