/*
 * Entry works out one target angle from the player's offset, the facing and the drawn sweep
 * direction, and the updates spring the rotation toward it. The target is not recomputed while the
 * state lasts, so a player who moves meanwhile is not followed.
 */
#include "game/enemies/TrackerToStartFirePosition.h"

#include "engine/animation/AnimationController.h"
#include "engine/animation/StateHookRegistry.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/common/Utilities.h"
#include "game/enemies/RobotTracker.h"

#include <cmath>

namespace game {

ZARBO_STATE_HOOK(TrackerToStartFirePosition);

void TrackerToStartFirePosition::Fields(engine::FieldVisitor& v) {
    v.Field("smoothTime", smoothTime);
}

void TrackerToStartFirePosition::OnStateEnter(engine::AnimationController& animator,
                                              const engine::StateInfo&) {
    animator.ResetTrigger("inFiringPosition");
    const RobotTracker* tracker = animator.Find<RobotTracker>();
    if (!tracker) return;
    const float toPlayer = Utilities::VectorToAngle(tracker->offsetFromPlayer);
    // Facing left with the player at 180, a clockwise sweep starts from 180 - 90 + 15 = 105; the
    // 30 degree sweep then ends at 75, passing the player's 90 midway.
    const float side = tracker->nextSweepClockwise ? besidePlayer : -besidePlayer;
    float target = 0.0f;
    if (animator.GetTransform().LocalScale().x > 0.0f) {
        target = toPlayer - 90.0f + side;
        // A player at 60 with a counter-clockwise sweep gives 60 - 90 - 15 = -45, stored as 315.
        if (target < 0.0f) target += 360.0f;
    } else {
        target = toPlayer + 90.0f + side;
        if (target > 360.0f) target -= 360.0f;
    }
    target_ = target;
    // Starts the turn from rest, without the spring velocity of an earlier entry.
    velocity_ = {};
}

void TrackerToStartFirePosition::OnStateUpdate(engine::AnimationController& animator,
                                               const engine::StateInfo&) {
    if (!target_) return;
    engine::Transform& transform = animator.GetTransform();
    transform.SetAngles(engine::MathUtil::SpringTowards(transform.Angles(), {0.0f, 0.0f, *target_}, velocity_,
                                                        smoothTime, animator.GetTime().deltaTime));
    if (std::fabs(*target_ - transform.Angles().z) < closeEnough) animator.SetTrigger("inFiringPosition");
}

} // namespace game
