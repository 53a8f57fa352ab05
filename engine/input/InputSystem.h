#pragma once
// Connects the world's Input to the frame loop: each frame starts by sampling it, and each physics step
// is shown the edges since the last one.

#include "engine/core/World.h"
#include "engine/input/Input.h"

namespace engine {

class InputSystem final : public WorldSystem {
public:
    static constexpr SystemOrder kOrder = SystemOrder::Input;
    explicit InputSystem(World& world) : world_(world) {}
    Input& State() { return input_; }
    void BeginFrame() override {
        const Time& time = world_.GetTime();
        input_.BeginFrame(time.unscaledDeltaTime, time.timeScale > 0.0f);
    }
    void BeforePhysicsStep() override { input_.BeginStep(); }
    void AfterPhysicsStep() override { input_.EndStep(); }

private:
    World& world_;
    Input input_;
};

// Shorthand for game code: the input of the world that owns `world`.
inline Input& InputOf(World& world) {
    return world.System<InputSystem>().State();
}

} // namespace engine
