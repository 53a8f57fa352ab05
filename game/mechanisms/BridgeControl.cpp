/*
 * Opens and folds a bridge by changing one number, the spacing between neighbouring pieces on an
 * arc. BeforeFirstFrame works out the spacing of the open bridge and creates the pieces, without
 * which FrameStep does nothing. FrameStep then reads the switch, eases segmentSpacing toward the
 * open value or zero, has ArcPieces lay the pieces out again, and compares the spacing with the
 * one before to run the sound.
 */
#include "game/mechanisms/BridgeControl.h"

#include "engine/audio/SoundSource.h"
#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/data/TextCheckRegistry.h"
#include "game/mechanisms/SwitchableObject.h"

#include <cmath>

namespace game {

ZARBO_COMPONENT(BridgeControl);

namespace {

[[maybe_unused]] const bool kChecked = engine::TextCheckRegistry::Instance().Add<BridgeControl>(
    [](BridgeControl& bridge, const engine::TextCheckRegistry::Report& report) {
        if (bridge.numOfBridgeSegments < 2)
            report("numOfBridgeSegments",
                   engine::Log::Num(bridge.numOfBridgeSegments) + " is below 2; no bridge is built");
        if (!bridge.bridgeSegmentTemplate) report("bridgeSegmentTemplate", "is empty; no bridge is built");
        if (!bridge.Owner().Find<SwitchableObject>())
            report("", "needs a SwitchableObject on its object; the bridge stays folded");
    });

} // namespace

void BridgeControl::Fields(engine::FieldVisitor& v) {
    v.Field("numOfBridgeSegments", numOfBridgeSegments);
    v.Field("bridgeRadius", bridgeRadius);
    v.Field("angleOfFirstSegment", angleOfFirstSegment);
    v.Field("fullAngleOfBridge", fullAngleOfBridge);
    v.Field("bridgeSegmentTemplate", bridgeSegmentTemplate);
    v.Field("anticlockwise", anticlockwise);
    v.Field("moving", moving);
    v.Field("_bridgeSegments", _bridgeSegments);
    v.Field("segmentSpacing", segmentSpacing);
    v.Field("previousSegmentSpacing", previousSegmentSpacing);
    v.Field("segmentSpacingWhenOpen", segmentSpacingWhenOpen);
    v.Field("rotationalVelocity", rotationalVelocity);
}

void BridgeControl::BeforeFirstFrame() {
    switchable_ = Find<SwitchableObject>();
    if (!switchable_)
        engine::Log::Write(
            "QK", Owner().Path() +
                      ": BridgeControl needs a SwitchableObject on its object; the bridge stays folded");
    // The open spacing divides by one less than the number of pieces.
    if (numOfBridgeSegments < 2) {
        engine::Log::Write("QK", Owner().Path() + ": BridgeControl.numOfBridgeSegments " +
                                     engine::Log::Num(numOfBridgeSegments) +
                                     " is below 2; no bridge is built");
        return;
    }
    // Twelve pieces have eleven gaps, so with a full angle of 30 the open spacing is 30 / 11,
    // about 2.73.
    segmentSpacingWhenOpen = fullAngleOfBridge / static_cast<float>(numOfBridgeSegments - 1);
    _bridgeSegments = ArcPieces::Create(*this, bridgeSegmentTemplate, numOfBridgeSegments);
    // The pieces need their places now, as FrameStep does not place them while the bridge is
    // folded and at rest.
    PlaceSegments();
}

void BridgeControl::FrameStep() {
    if (!Built()) return;
    // Taken before the spacing moves: at rest both values stay equal, which UpdateSound reads as
    // still.
    previousSegmentSpacing = segmentSpacing;
    // 1. Switched on: fan out until the pieces cover the full angle.
    if (switchable_ && switchable_->switchedOn) {
        // The direction lies in the target's sign, which is why FullyOpen and Folded compare the
        // spacing's size.
        if (!FullyOpen()) MoveSpacingToward(anticlockwise ? -segmentSpacingWhenOpen : segmentSpacingWhenOpen);
    }
    // 2. Off: fold back onto the first piece.
    else if (!Folded()) {
        MoveSpacingToward(0.0f);
    }
    // 3. Also at rest, so that the sound stops once the bridge is open or folded.
    UpdateSound();
}

bool BridgeControl::FullyOpen() const {
    // A full angle of zero or less counts as open at once, so such a bridge never fans out.
    return fullAngleOfBridge <= std::fabs(segmentSpacing) * static_cast<float>(numOfBridgeSegments - 1);
}

// Folding stops short of exact zero: at a spacing of 0.01 the last of twelve pieces is still 11 *
// 0.01 = 0.11 away from the first.
bool BridgeControl::Folded() const {
    return std::fabs(segmentSpacing) <= foldedSpacing;
}

// Opening and folding share rotationalVelocity, and it is not reset when the target changes, so a
// reversal starts from the speed the pieces had.
void BridgeControl::MoveSpacingToward(float target) {
    segmentSpacing = engine::MathUtil::SpringTowardsAngle(segmentSpacing, target, rotationalVelocity,
                                                          bridgeOpeningTime, GetTime().deltaTime);
    PlaceSegments();
}

void BridgeControl::PlaceSegments() const {
    ArcPieces::Place(_bridgeSegments, GetTransform().Position().xy(), bridgeRadius, angleOfFirstSegment,
                     segmentSpacing, pieceDepth);
}

// Played through while the pieces move, not restarted every frame.
void BridgeControl::UpdateSound() {
    if (!moving) return;
    // Measured per frame, not per second: going from 1.2 to 1.2005 is a change of 0.0005 and stops
    // the sound.
    if (std::fabs(segmentSpacing - previousSegmentSpacing) > stillSpacingChange) {
        if (!moving->IsPlaying()) moving->Play();
    } else {
        moving->Stop();
    }
}

} // namespace game
