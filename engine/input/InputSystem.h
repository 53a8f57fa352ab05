#pragma once
// Connects the world's Input to the frame loop: each frame starts by sampling it.

#include "engine/core/World.h"
#include "engine/input/Input.h"

namespace engine {

class InputSystem final : public WorldSystem {
public:
    static constexpr SystemOrder kOrder = SystemOrder::Input;
    explicit InputSystem(World& world) : world_(world) {}
    Input& State() { return input_; }
    void BeginFrame() override { input_.BeginFrame(world_.GetTime().unscaledDeltaTime); }

private:
    World& world_;
    Input input_;
};

// Shorthand for game code: the input of the world that owns `world`.
inline Input& InputOf(World& world) {
    return world.System<InputSystem>().State();
}

} // namespace engine
