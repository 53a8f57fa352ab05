/*
 * Turns the entry of an object into the trigger area into one operation on a list of
 * SwitchableObject flags. OnTriggerBegin tests the re-arm time, sorts the entrant through
 * SwitchActivator, then switches the targets, plays the sound and absorbs the bolt.
 * timeWhenSwitchNextActive carries the pause from one activation to the next; a refused entrant
 * leaves it unchanged.
 */
#include "game/mechanisms/Switch.h"

#include "engine/audio/SoundSource.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/data/TextCheckRegistry.h"
#include "engine/physics/Collider.h"
#include "game/mechanisms/SwitchActivator.h"
#include "game/mechanisms/SwitchableObject.h"

namespace game {

ZARBO_COMPONENT(Switch);

namespace {
[[maybe_unused]] const bool kTargetsChecked = engine::TextCheckRegistry::Instance().Add<Switch>(
    [](Switch& s, const engine::TextCheckRegistry::Report& report) {
        for (const std::string& message : SwitchableObject::EmptyEntries(s.objectsToBeSwitched))
            report("objectsToBeSwitched", message);
    });
} // namespace

void Switch::Fields(engine::FieldVisitor& v) {
    v.Field("objectsToBeSwitched", objectsToBeSwitched);
    v.Field("toggleSwitchNotOnOnly", toggleSwitchNotOnOnly);
    v.Field("cantActivateWithLaser", cantActivateWithLaser);
    v.Field("cantActivateWithEnemy", cantActivateWithEnemy);
    v.Field("switchSound", switchSound);
    v.Field("timeWhenSwitchNextActive", timeWhenSwitchNextActive);
}

float Switch::Now() const {
    return GetTime().Now();
}

void Switch::BeforeFirstFrame() {
    timeWhenSwitchNextActive = Now();
}

void Switch::OnTriggerBegin(engine::Collider& other) {
    // 1. Still re-arming.
    if (!(Now() > timeWhenSwitchNextActive)) return;
    // 2. Who came in.
    const SwitchActivator what = SwitchActivator::Of(other.Owner());
    // The robot gets past both filters. Anything else that is both a bolt and shootable is refused
    // when either flag bars it, and what is neither does nothing.
    if (!what.robot) {
        if (what.bolt && cantActivateWithLaser) return;
        if (what.shootable && cantActivateWithEnemy) return;
        if (!what.bolt && !what.shootable) return;
    }
    // 3. Activate.
    timeWhenSwitchNextActive = Now() + switchDelay;
    // Toggling inverts each target by itself, so two targets standing on and off become off and
    // on, not alike.
    SwitchableObject::SwitchEach(objectsToBeSwitched, toggleSwitchNotOnOnly ? &SwitchableObject::ToggleSwitch
                                                                            : &SwitchableObject::SwitchOn);
    if (switchSound) switchSound->Play();
    // 4. The switch absorbs the bolt that worked it.
    if (what.bolt) what.bolt->Absorb();
}

} // namespace game
