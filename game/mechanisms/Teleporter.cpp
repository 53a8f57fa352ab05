#include "game/mechanisms/Teleporter.h"

#include "engine/audio/SoundSource.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/data/TextCheckRegistry.h"
#include "engine/physics/Body2D.h"
#include "engine/physics/Collider.h"
#include "game/level/PlayerControl.h"
#include "game/level/ShootableItem.h"

#include <algorithm>
#include <string>

namespace game {

ZARBO_COMPONENT(Teleporter);

[[maybe_unused]] const bool kChecked = engine::TextCheckRegistry::Instance().Add<Teleporter>(
    [](Teleporter& t, const engine::TextCheckRegistry::Report& report) {
        if (t.teleportTimeout < Teleporter::transitTime)
            report("teleportTimeout",
                   engine::Log::Num(t.teleportTimeout) +
                       " is under the 2 s transit; the pair rests until the traveller is out");
    });

void Teleporter::Fields(engine::FieldVisitor& v) {
    v.Field("otherTeleporter", otherTeleporter);
    v.Field("timeWhenTeleportNextActive", timeWhenTeleportNextActive);
    v.Field("teleportTimeout", teleportTimeout);
    v.Field("teleportSound", teleportSound);
}

void Teleporter::BeforeFirstFrame() {
    timeWhenTeleportNextActive = GetTime().Now();
}

void Teleporter::OnTriggerBegin(engine::Collider& other) {
    // The traveller is the object whose body carries the collider (the robot has several colliders).
    engine::Body2D* body = other.AttachedBody();
    engine::SceneObject& traveller = body ? body->Owner() : other.Owner();
    if (!traveller.Find<PlayerControl>() && !traveller.Find<ShootableItem>()) return;
    // A teleporter placed without its partner cannot be used.
    Teleporter* far = otherTeleporter.Get();
    const float now = GetTime().Now();
    if (!far || now <= timeWhenTeleportNextActive) return;
    // Both ends rest at least until the traveller is out, so it is never sent straight back.
    const float rearm = now + std::max(teleportTimeout, transitTime + GetTime().fixedDeltaTime);
    timeWhenTeleportNextActive = rearm;
    far->timeWhenTeleportNextActive = rearm;
    StartSequence(Teleport(&traveller));
}

engine::Sequence Teleporter::Teleport(engine::Ref<engine::SceneObject> traveller) {
    PlaySound();
    auto* body = traveller->Find<engine::Body2D>();
    const engine::Vec2 previousVelocity = body ? body->Velocity() : engine::Vec2{};
    // Off whatever carried it: it must not come back with its carrier's motion.
    traveller->SetParent(nullptr);
    const bool robot = traveller->Find<PlayerControl>() != nullptr;
    const engine::Vec3 there = otherTeleporter->GetTransform().Position();
    const engine::Vec3 waitAt = robot ? there : engine::Vec3{parkedAt.x, parkedAt.y, 0.0f};
    if (body) body->SetPosition(waitAt.xy());
    traveller->GetTransform().SetPosition(waitAt);
    traveller->SetActive(false);
    co_await engine::WaitSeconds{transitTime};
    // The traveller may have been destroyed, or the far end removed, in the meantime.
    if (!traveller || !otherTeleporter) co_return;
    const engine::Vec3 arrival = otherTeleporter->GetTransform().Position();
    if (body) body->SetPosition(arrival.xy());
    traveller->GetTransform().SetPosition(arrival);
    traveller->SetActive(true);
    if (body) body->SetVelocity(previousVelocity);
    PlaySound();
    // It comes out inside the far end, whose trigger reports it at the next step: both ends stay at rest
    // past that step, however the timings round.
    const float outAt = GetTime().Now() + 1.5f * GetTime().fixedDeltaTime;
    for (Teleporter* end : {this, otherTeleporter.Get()})
        end->timeWhenTeleportNextActive = std::max(end->timeWhenTeleportNextActive, outAt);
}

void Teleporter::PlaySound() {
    if (teleportSound) teleportSound->Play();
}

} // namespace game
