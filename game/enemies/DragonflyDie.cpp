/*
 * Calls the robot's BlowUp with its own explosion template on leaving the death state, and does
 * nothing where no RobotDragonfly is found.
 */
#include "game/enemies/DragonflyDie.h"

#include "engine/animation/AnimationController.h"
#include "engine/animation/StateHookRegistry.h"
#include "game/enemies/RobotDragonfly.h"

namespace game {

ZARBO_STATE_HOOK(DragonflyDie);

void DragonflyDie::OnStateExit(engine::AnimationController& animator, const engine::StateInfo&) {
    if (auto* robot = animator.Find<RobotDragonfly>()) robot->BlowUp(robot->explosionTemplate);
}

} // namespace game
