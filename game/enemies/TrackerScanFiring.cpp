/*
 * Turns the tracker through one sweep while a beam object is stretched from its muzzle to whatever
 * a raycast meets. Entry fixes the target angle and creates the beam; each update turns the
 * tracker first and then places the beam, so the ray starts from the new angle. PlaceBeam hands
 * back a reflection when the ray ends on a mirror, and the update shows or removes the second beam
 * accordingly. Exit destroys both beams and drops the references, since the hook's fields last
 * from one entry to the next.
 */
#include "game/enemies/TrackerScanFiring.h"

#include "engine/animation/AnimationController.h"
#include "engine/animation/StateHookRegistry.h"
#include "engine/audio/SoundSource.h"
#include "engine/core/Color.h"
#include "engine/core/Layers.h"
#include "engine/core/MathUtil.h"
#include "engine/core/World.h"
#include "engine/data/CreateInstance.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/common/Utilities.h"
#include "game/enemies/RobotTracker.h"

#include <cmath>

namespace game {

ZARBO_STATE_HOOK(TrackerScanFiring);

void TrackerScanFiring::Fields(engine::FieldVisitor& v) {
    v.Field("smoothTime", smoothTime);
    v.Field("muzzleOffset", muzzleOffset);
    v.Field("muzzleOffsetWhenFlipped", muzzleOffsetWhenFlipped);
    v.Field("normalBeamLength", normalBeamLength);
}

void TrackerScanFiring::OnStateEnter(engine::AnimationController& animator, const engine::StateInfo&) {
    animator.ResetTrigger("finishedFiring");
    tracker_ = animator.Find<RobotTracker>();
    if (!tracker_) return;
    const float now = animator.GetTime().Now();
    entryTime_ = now;
    if (tracker_->firing) tracker_->firing->Play();
    // PlaceBeam compares with a strict "later than", so there is no flash while the clock still
    // reads the entry time.
    nextFlash_ = now;
    beamMask_ = engine::Layers::Mask({"Player", "Platforms", "Shootables"});
    angle_ = animator.GetTransform().Angles().z;
    // From 10 degrees the target is -20 clockwise or 40 counter-clockwise; it is not wrapped into
    // 0 to 360.
    target_ = tracker_->nextSweepClockwise ? angle_ - sweep : angle_ + sweep;
    angleVelocity_ = 0.0f;
    beam_ = engine::CreateInstance(tracker_->Owner().GetScene(), tracker_->bulletTemplate);
    // If no beam could be created the sweep still runs, as BeamGone then holds in every update.
    if (beam_) PlaceBeam(*tracker_);
}

void TrackerScanFiring::OnStateUpdate(engine::AnimationController& animator, const engine::StateInfo&) {
    if (!tracker_) return;
    const engine::Time& time = animator.GetTime();
    // The angle is carried in a field instead of being read back from the transform, so a sweep
    // from 10 to -20 crosses 0 without a jump of a full turn.
    angle_ = engine::MathUtil::SpringTowards(angle_, target_, angleVelocity_, smoothTime, time.deltaTime);
    engine::Transform& transform = animator.GetTransform();
    transform.SetAngles({0.0f, 0.0f, angle_});
    if (BeamGone()) {
        RemoveReflection();
    } else if (const std::optional<Reflection> reflection = PlaceBeam(*tracker_)) {
        ShowReflection(*tracker_, *reflection);
    } else {
        RemoveReflection();
    }
    // The remainder drops whole turns: with target -20 and a transform that reads 341, the
    // difference -361 becomes -1, which counts as arrived.
    const float left = std::fmod(target_ - transform.Angles().z, 360.0f);
    if (std::fabs(left) < endWithin || time.Now() - entryTime_ > longestScan)
        animator.SetTrigger("finishedFiring");
}

void TrackerScanFiring::OnStateExit(engine::AnimationController& animator, const engine::StateInfo&) {
    if (tracker_ && tracker_->firing) tracker_->firing->Stop();
    if (beam_) animator.GetWorld().Destroy(beam_.Get());
    RemoveReflection();
    beam_ = nullptr;
}

// Needs a live beam_, which it uses unchecked; both callers test for it first.
std::optional<TrackerScanFiring::Reflection> TrackerScanFiring::PlaceBeam(RobotTracker& tracker) {
    const engine::Transform& own = tracker.GetTransform();
    const float z = own.Angles().z;
    const float a = z * engine::kRadiansPerDegree;
    // The beam leaves the side the tracker faces.
    const bool facesLeft = own.LocalScale().x > 0.0f;
    // At angle 0 the beam runs along -x when facing left and along +x when facing right; turning
    // the tracker turns both alike.
    const engine::Vec2 direction =
        facesLeft ? engine::Vec2{-std::cos(a), -std::sin(a)} : engine::Vec2{std::cos(a), std::sin(a)};
    const engine::Vec3 position = own.Position();
    const engine::Vec2 start =
        position.xy() + Utilities::RotVector((facesLeft ? muzzleOffset : muzzleOffsetWhenFlipped).xy(), z);
    engine::Transform& beam = beam_->GetTransform();
    beam.SetPosition({start.x, start.y, position.z});

    const engine::CastHit hit =
        tracker.GetWorld().System<engine::Physics2D>().Raycast(start, direction, beamReach, beamMask_);
    const float now = tracker.GetTime().Now();
    // A beam that reaches nothing has nowhere to flash.
    if (hit && now > nextFlash_) {
        engine::CreateInstance(tracker.Owner().GetScene(), tracker.explosionTemplate, nullptr,
                               {hit.point.x, hit.point.y, flashDepth}, engine::Quat::Identity());
        // Counted from this flash, so a slow frame delays the next one instead of causing several
        // to catch up.
        nextFlash_ = now + flashInterval;
    }
    beam.SetLocalScale(Stretch(hit ? hit.distance : 0.0f));
    // The beam picture extends toward -x at angle 0, hence the half turn when facing right.
    beam.SetAngles({0.0f, 0.0f, facesLeft ? z : z + 180.0f});
    if (!hit || !hit.object->CompareTag("mirror")) return std::nullopt;
    return Reflection{hit.point, engine::MathUtil::Reflect(direction, hit.normal)};
}

// The second beam is created at the first mirror hit and reused while the main beam stays on a
// mirror, so its fainter colour is set just once. If creation fails, the next update that hits a
// mirror tries again.
void TrackerScanFiring::ShowReflection(RobotTracker& tracker, const Reflection& reflection) {
    if (!reflectedBeam_) {
        reflectedBeam_ = engine::CreateInstance(tracker.Owner().GetScene(), tracker.bulletTemplate);
        if (!reflectedBeam_) return;
        if (auto* sprite = reflectedBeam_->Find<engine::SpriteRenderer>())
            sprite->SetColor({1.0f, 1.0f, 1.0f, reflectedOpacity});
    }
    engine::Transform& beam = reflectedBeam_->GetTransform();
    beam.SetPosition({reflection.point.x, reflection.point.y, tracker.GetTransform().Position().z});
    // Reflected once only: what this beam reaches ends it, mirror or not.
    const engine::CastHit hit = tracker.GetWorld().System<engine::Physics2D>().Raycast(
        reflection.point, reflection.direction, beamReach, beamMask_);
    beam.SetLocalScale(Stretch(hit ? hit.distance : 0.0f));
    // Measured from -x, the direction in which the unturned picture extends.
    beam.SetAngles({0.0f, 0.0f, engine::MathUtil::SignedAngle({-1.0f, 0.0f}, reflection.direction)});
}

// Does nothing without a reflection, so updates that hit no mirror can call it freely.
void TrackerScanFiring::RemoveReflection() {
    if (reflectedBeam_) reflectedBeam_->GetWorld().Destroy(reflectedBeam_.Get());
    reflectedBeam_ = nullptr;
}

// With the default length of 34, a hit at 17 gives scale 0.5 and a miss, passed as 0, gives the
// minimum 0.01. A length of zero or less also gives the minimum, which avoids the division.
engine::Vec3 TrackerScanFiring::Stretch(float distance) const {
    const float length = normalBeamLength > 0.0f
                             ? engine::MathUtil::Clamp(distance / normalBeamLength, shortestBeam, longestBeam)
                             : shortestBeam;
    return {length, beamWidth, 1.0f};
}

bool TrackerScanFiring::BeamGone() const {
    // The null test must come first; the second test catches a beam that still exists but is
    // already being destroyed.
    return !beam_ || beam_->IsDestroying();
}

} // namespace game
