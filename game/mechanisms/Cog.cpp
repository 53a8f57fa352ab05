#include "game/mechanisms/Cog.h"

#include "engine/animation/AnimationController.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/data/TextCheckRegistry.h"
#include "engine/physics/Body2D.h"
#include "engine/physics/Contact.h"
#include "game/enemies/EnemyScorpion.h"
#include "game/level/PlayerControl.h"
#include "game/mechanisms/CogChecks.h"
#include "game/mechanisms/Riders.h"

namespace game {

ZARBO_COMPONENT(Cog);

namespace {

[[maybe_unused]] const bool kChecked = engine::TextCheckRegistry::Instance().Add<Cog>(
    [](Cog& cog, const engine::TextCheckRegistry::Report& report) {
        CogChecks::Rideable(cog.Owner(), report);
    });

constexpr std::string_view kOnMovingPlatform = "onMovingPlatform";

// The object whose body carries the touching collider (the robot has several colliders).
engine::SceneObject& Toucher(const engine::Contact& contact) {
    return contact.otherBody ? contact.otherBody->Owner() : *contact.otherObject;
}

void SetOnMovingPlatform(EnemyScorpion& scorpion, bool on) {
    if (scorpion.animation) scorpion.animation->SetBool(kOnMovingPlatform, on);
}

} // namespace

void Cog::OnContactBegin(const engine::Contact& contact) {
    touches_.Begin(contact);
    Ride(Toucher(contact));
}

void Cog::OnContactStay(const engine::Contact& contact) {
    Ride(Toucher(contact));
}

void Cog::OnContactEnd(const engine::Contact& contact) {
    if (!touches_.End(contact)) return;
    engine::SceneObject& rider = Toucher(contact);
    // One switched off meanwhile (a teleported robot) has been dealt with by what switched it off.
    if (rider.ActiveInHierarchy()) Leave(rider);
}

// Riders are not left on a cog that stops taking part: they would be hidden or destroyed with it.
void Cog::OnDisabled() {
    touches_.Clear();
    for (size_t i = Owner().ChildCount(); i-- > 0;) Leave(*Owner().Child(i));
}

void Cog::Ride(engine::SceneObject& rider) {
    if (auto* robot = rider.Find<PlayerControl>()) RideRobot(*robot);
    if (auto* scorpion = rider.Find<EnemyScorpion>()) RideScorpion(*scorpion);
}

// Carried while it stands on this cog; free once it is in the air beside it or stands on something
// else, which may be another carrier.
void Cog::RideRobot(PlayerControl& robot) {
    const engine::CastHit h = robot.WhatIsRobotSittingOn();
    if (h && h.object == &Owner())
        Riders::Carry(Owner(), robot.Owner());
    else
        Riders::SetDown(Owner(), robot.Owner());
}

void Cog::RideScorpion(EnemyScorpion& scorpion) {
    Riders::Carry(Owner(), scorpion.Owner());
    // Out of range it would stop on the cog and be carried off asleep.
    scorpion.canBeDisabledWhenOutOfRange = false;
    SetOnMovingPlatform(scorpion, true);
}

// Only by the cog that carries it: a rider on two cogs at once stays with the other one.
void Cog::Leave(engine::SceneObject& rider) {
    if (!Riders::SetDown(Owner(), rider)) return;
    if (auto* scorpion = rider.Find<EnemyScorpion>()) SetOnMovingPlatform(*scorpion, false);
}

} // namespace game
