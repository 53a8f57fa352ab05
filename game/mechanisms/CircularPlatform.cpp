/*
 * Runs a ring of pieces through a program of timed steps. PlatformProgram keeps the current step
 * and its time, using the verb table defined here; the step's action changes either
 * angleOfFirstSegment or bridgeRadius, and ArcPieces places the pieces from those two values.
 * BeforeFirstFrame has to start the program and create the pieces before FrameStep can move them.
 */
#include "game/mechanisms/CircularPlatform.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/data/TextCheckRegistry.h"
#include "game/mechanisms/SwitchableObject.h"

#include <array>
#include <cmath>

namespace game {

ZARBO_COMPONENT(CircularPlatform);

namespace {

using A = CircularPlatform::Actions;

// The verb table holds plain numbers; CurrentAction() casts them back to Actions, so both sides
// must use the same enum values.
constexpr int Act(A action) {
    return static_cast<int>(action);
}

// Tested in this order; each reads a whole number of seconds.
constexpr std::array<PlatformVerb, 5> kVerbs{{
    {"clockwise", Act(A::clockwise), 1},
    {"anticlockwise", Act(A::anticlockwise), 1},
    {"inwards", Act(A::inwards), 1},
    {"outwards", Act(A::outwards), 1},
    {"wait", Act(A::wait), 1},
}};

[[maybe_unused]] const bool kChecked = engine::TextCheckRegistry::Instance().Add<CircularPlatform>(
    [](CircularPlatform& ring, const engine::TextCheckRegistry::Report& report) {
        const PlatformProgram& program = ring.Program();
        for (const ProgramProblem& problem : PlatformProgram::Check(program.moveProgram, program.Verbs()))
            report(problem.field, problem.Describe());
        if (!ring.segmentTemplate) report("segmentTemplate", "is empty; the ring has no pieces");
        if (!ring.Owner().Find<SwitchableObject>())
            report("", "needs a SwitchableObject on its object; the ring never turns");
    });

} // namespace

// The table has static storage, so the reference handed to each ring's program_ stays valid for as
// long as the ring lives.
const PlatformVerbs& CircularPlatform::Verbs() {
    // No spinning-wheel steps.
    static constexpr PlatformVerbs verbs{
        kVerbs, Act(A::none), "clockwise18,anticlockwise18,inwards12,outwards12", -1, -1, true};
    return verbs;
}

void CircularPlatform::Fields(engine::FieldVisitor& v) {
    v.Field("numOfBridgeSegments", numOfBridgeSegments);
    v.Field("segmentSpacing", segmentSpacing);
    v.Field("bridgeRadius", bridgeRadius);
    v.Field("startAngleOfFirstSegment", startAngleOfFirstSegment);
    v.Field("bridgeVelocity", bridgeVelocity);
    v.Field("rotationSpeed", rotationSpeed);
    program_.Fields(v);
    v.Field("segmentTemplate", segmentTemplate);
    v.Field("angleOfFirstSegment", angleOfFirstSegment);
    v.Field("_bridgeSegments", _bridgeSegments);
}

void CircularPlatform::BeforeFirstFrame() {
    program_.Start();
    switchable_ = Find<SwitchableObject>();
    if (!switchable_)
        engine::Log::Write(
            "QK", Owner().Path() +
                      ": CircularPlatform needs a SwitchableObject on its object; the ring never turns");
    // The running angle is a separate field, so turning the ring leaves the configured start angle
    // as it was.
    angleOfFirstSegment = startAngleOfFirstSegment;
    _bridgeSegments = ArcPieces::Create(*this, segmentTemplate, numOfBridgeSegments);
    // A ring that starts switched off needs this, as FrameStep returns before placing anything.
    PlaceSegments();
}

void CircularPlatform::FrameStep() {
    // 1. Paused while switched off, the step's time left kept.
    if (!switchable_ || !switchable_->switchedOn) return;
    // 2. The next step once this one's time is up: a step of time 0 acts for one frame.
    if (program_.StepOver()) program_.LoadNextProgramStep();
    // 3. The frame's share of the step, then every piece to its place.
    const float frameTime = GetTime().deltaTime;
    // The action below gets the whole frame's time even if less of the step was left: with 0.01 s
    // to go and a frame of 0.02 s, the ring still moves for 0.02 s.
    program_.CountDown(frameTime);
    CarryOut(CurrentAction(), frameTime);
    PlaceSegments();
}

void CircularPlatform::CarryOut(Actions action, float frameTime) {
    switch (action) {
    case A::clockwise:
        // The remainder keeps the angle between -360 and 360, so it cannot grow until small turns
        // are lost to float rounding. It keeps its sign: -359.9 less 0.2 gives -360.1, which
        // becomes -0.1, the same direction.
        angleOfFirstSegment = std::fmod(angleOfFirstSegment - rotationSpeed * frameTime, 360.0f);
        break;
    case A::anticlockwise:
        angleOfFirstSegment = std::fmod(angleOfFirstSegment + rotationSpeed * frameTime, 360.0f);
        break;
    case A::inwards:
        // At a velocity of 5, twelve seconds take a radius of 30 down by 60 to -30, the far side
        // of the centre.
        bridgeRadius -= bridgeVelocity * frameTime;
        break;
    case A::outwards:
        bridgeRadius += bridgeVelocity * frameTime;
        break;
    case A::wait:
    case A::none:
        break;
    }
}

// The centre is read afresh at each call, so a ring that is switched on follows its component if
// that moves.
void CircularPlatform::PlaceSegments() const {
    ArcPieces::Place(_bridgeSegments, GetTransform().Position().xy(), bridgeRadius, angleOfFirstSegment,
                     segmentSpacing, 0.0f);
}

} // namespace game
