/*
 * Enemy hits drive the targets through ItemShotByEnemy, while ItemShot only plays a sound and
 * leaves all state alone. The one piece of timing state is timeWhenSwitchNextActive, a moment on
 * the game clock that each accepted hit moves forward by switchDelay.
 */
#include "game/mechanisms/EnemyShotSwitch.h"

#include "engine/audio/SoundSource.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/data/TextCheckRegistry.h"
#include "engine/render/SpriteRenderer.h"
#include "game/mechanisms/SwitchableObject.h"

namespace game {

ZARBO_COMPONENT(EnemyShotSwitch);

namespace {
[[maybe_unused]] const bool kTargetsChecked = engine::TextCheckRegistry::Instance().Add<EnemyShotSwitch>(
    [](EnemyShotSwitch& s, const engine::TextCheckRegistry::Report& report) {
        for (const std::string& message : SwitchableObject::EmptyEntries(s.objectsToBeSwitched))
            report("objectsToBeSwitched", message);
    });
} // namespace

void EnemyShotSwitch::Fields(engine::FieldVisitor& v) {
    // The base class's fields are visited too, ahead of the switch's own.
    ShootableItem::Fields(v);
    v.Field("objectsToBeSwitched", objectsToBeSwitched);
    v.Field("toggleSwitchNotOnOnly", toggleSwitchNotOnOnly);
    v.Field("switchedSprite", switchedSprite);
    v.Field("switchSound", switchSound);
    v.Field("glanceSound", glanceSound);
    v.Field("timeWhenSwitchNextActive", timeWhenSwitchNextActive);
}

float EnemyShotSwitch::Now() const {
    return GetTime().Now();
}

void EnemyShotSwitch::BeforeFirstFrame() {
    // Armed from the start, though the test for a hit is strict, so one at this very moment is
    // still ignored.
    timeWhenSwitchNextActive = Now();
    renderer_ = Find<engine::SpriteRenderer>();
}

// The robot's bolt does nothing but tell the player that this target is not for it.
void EnemyShotSwitch::ItemShot(engine::Vec2) {
    if (glanceSound) glanceSound->Play();
}

void EnemyShotSwitch::ItemShotByEnemy(engine::Vec2) {
    // 1. Still re-arming: the shots of a burst, or a breeder rubbing along it, count once.
    if (!(Now() > timeWhenSwitchNextActive)) return;
    // 2. Activate.
    timeWhenSwitchNextActive = Now() + switchDelay;
    SwitchableObject::SwitchEach(objectsToBeSwitched, toggleSwitchNotOnOnly ? &SwitchableObject::ToggleSwitch
                                                                            : &SwitchableObject::SwitchOn);
    if (switchSound) switchSound->Play();
    if (renderer_ && switchedSprite) renderer_->SetSprite(switchedSprite);
}

} // namespace game
