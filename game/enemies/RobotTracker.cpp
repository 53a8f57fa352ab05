#include "game/enemies/RobotTracker.h"

#include "engine/core/Random.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/Body2D.h"
#include "engine/physics/Contact.h"
#include "engine/physics/Physics2D.h"
#include "game/common/EnemyTypes.h"
#include "game/enemies/RobotTrackerActions.h"

namespace game {

ZARBO_COMPONENT(RobotTracker);

namespace {

const FlyingRobot::DifficultyColumn kDifficulty{{{6, 5.0f, 1.0f, 30.0f, 150.0f},
                                                 {8, 3.0f, 0.7f, 40.0f, 165.0f},
                                                 {9, 1.0f, 0.4f, 45.0f, 180.0f},
                                                 {10, 1.0f, 0.2f, 45.0f, 180.0f}}};
// The cone is centred straight down whatever the facing.
const FlyingRobot::KindValues kValues{
    {0.0f, -1.0f}, {0.0f, -1.0f}, {-1.0f, -2.0f, 0.0f}, {1.0f, -2.0f, 0.0f}, 4.0f, 0.5f, 10.0f};

// While the beam sweeps, the tracker keeps its facing.
bool Sweeping(const std::string& clip) {
    return clip == "beforeShot" || clip == "afterShot" || clip == "firePosition";
}

} // namespace

RobotTracker::RobotTracker()
    : FlyingRobot(ProgramActorKind::robotTracker, static_cast<int>(EnemyTypes::tracker), kValues) {}

void RobotTracker::Fields(engine::FieldVisitor& v) {
    FlyingRobot::Fields(v);
    v.Field("deathExplosionTemplate", deathExplosionTemplate);
    v.Field("nextSweepClockwise", nextSweepClockwise);
}

void RobotTracker::BeforeFirstFrame() {
    StartFlying(kDifficulty);
    runner_.State().speed = kValues.speed;
    aimFocus = kValues.aimFocus;
    aimFocusWhenFlipped = kValues.aimFocusWhenFlipped;
}

void RobotTracker::PhysicsStep() {
    if (!_body) return;
    // 1 and 2, and the hit clip of 3.
    const std::string& clip = BeginPhysicsStep();
    // 3. What the animation allows.
    if (clip == "idle") Idle();
    // 4. Moves fly whatever the animation does.
    if (runner_.State().currentAction == RobotTrackerActions::move) FlyMoveStep(clip);
    // 5. Waits and idle steps count down, fire steps end.
    runner_.CountDownFlying();
    // 6. The next step.
    LoadWhenEnded();
}

void RobotTracker::Idle() {
    // a. The player robot below and near: sweep. The timer steps on from where it stood, so after a long
    // wait the sweeps follow each other until it has caught up.
    if (PlayerInSights()) {
        canBeDisabledWhenOutOfRange = false;
        timeOfNextShot += firingInterval;
        SetTrigger("getReadyToFire");
    }
    // b. A programmed sweep.
    ProgramState& program = runner_.State();
    if (program.currentAction == RobotTrackerActions::readytofire) {
        canBeDisabledWhenOutOfRange = false;
        SetTrigger("getReadyToFire");
        program.finishedPreviousStep = true;
    }
}

void RobotTracker::FlyMoveStep(const std::string& clip) {
    ProgramState& program = runner_.State();
    const float distance = toDestination_.Length();
    const bool blocked = static_cast<bool>(GetWorld().System<engine::Physics2D>().Raycast(
        Position(), toDestination_.Normalized(), distance, static_cast<uint32_t>(platformLayer)));
    if (blocked || distance < program.stepDestinationAcceptableRadius) {
        program.finishedPreviousStep = true;
        _body->SetVelocity({});
    } else if (Now() > robotStunnedUntil) {
        EaseVelocityTowardDestination();
    }
    if (!Sweeping(clip)) TurnByVelocity();
}

void RobotTracker::OnContactBegin(const engine::Contact& contact) {
    // Backing off skips the step that would have come next.
    if (IsObstacle(*contact.otherObject) && BackOff(contact.normal)) runner_.StepCounterForward();
}

void RobotTracker::DrawNextSweep() {
    nextSweepClockwise = GetWorld().Rng().Value() > 0.5f;
}

} // namespace game
