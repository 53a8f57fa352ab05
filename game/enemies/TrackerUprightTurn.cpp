/*
 * Springs the tracker's rotation toward one of two upright targets and reports when it has
 * arrived; derived states decide when to call the step and what to do on arrival. The next sweep
 * is drawn on exit and not before, because each step still reads the direction of the finished
 * sweep to choose its target.
 */
#include "game/enemies/TrackerUprightTurn.h"

#include "engine/animation/AnimationController.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/enemies/RobotTracker.h"

#include <cmath>

namespace game {

void TrackerUprightTurn::Fields(engine::FieldVisitor& v) {
    v.Field("smoothTime", smoothTime);
    v.Field("targetVector", targetVector);
    v.Field("targetVectorForClockwiseSweep", targetVectorForClockwiseSweep);
}

bool TrackerUprightTurn::TurnUpright(engine::AnimationController& animator, bool snapAtTheEdge) {
    const RobotTracker* tracker = animator.Find<RobotTracker>();
    if (!tracker) return false;
    const engine::Vec3 upright = tracker->nextSweepClockwise ? targetVectorForClockwiseSweep : targetVector;
    engine::Transform& transform = animator.GetTransform();
    transform.SetAngles(engine::MathUtil::SpringTowards(transform.Angles(), upright, velocity_, smoothTime,
                                                        animator.GetTime().deltaTime));
    const float off = std::fabs(transform.Angles().z - upright.z);
    // At exactly snapWithin from upright, the flag decides: true snaps now, false takes another
    // step.
    if (snapAtTheEdge ? off > snapWithin : off >= snapWithin) return false;
    // Removes the small remainder, so that errors do not add up from sweep to sweep.
    transform.SetAngles(upright);
    return true;
}

void TrackerUprightTurn::OnStateExit(engine::AnimationController& animator, const engine::StateInfo&) {
    if (auto* tracker = animator.Find<RobotTracker>()) tracker->DrawNextSweep();
}

} // namespace game
