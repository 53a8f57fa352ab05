/*
 * Trigger contacts and one timed sequence drive a state held in two flags. switchActivated blocks
 * further activation while the switch is on, and timerRunning marks that the countdown to the
 * reset has begun. Begin and stay contacts pass through Touched to Activate, end contacts lead to
 * StartTimer, and the sequence StartTimerSwitch clears both flags when the delay has passed. A
 * bolt activates the switch and starts the timer in a single contact.
 */
#include "game/mechanisms/ContactSwitch.h"

#include "engine/audio/SoundSource.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/data/SettingsStore.h"
#include "engine/data/TextCheckRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/render/SpriteRenderer.h"
#include "game/common/DifficultyLevels.h"
#include "game/mechanisms/SwitchActivator.h"
#include "game/mechanisms/SwitchableObject.h"

namespace game {

ZARBO_COMPONENT(ContactSwitch);

namespace {
// The constant exists for its initializer, which registers the check during static initialisation.
[[maybe_unused]] const bool kTargetsChecked = engine::TextCheckRegistry::Instance().Add<ContactSwitch>(
    [](ContactSwitch& s, const engine::TextCheckRegistry::Report& report) {
        for (const std::string& message : SwitchableObject::EmptyEntries(s.objectsToBeSwitched))
            report("objectsToBeSwitched", message);
    });
} // namespace

void ContactSwitch::Fields(engine::FieldVisitor& v) {
    v.Field("objectsToBeSwitched", objectsToBeSwitched);
    v.Field("switchDelay", switchDelay);
    v.Field("dontModifyDelayByDifficultyLevel", dontModifyDelayByDifficultyLevel);
    v.Field("toggleSwitchNotOnOnly", toggleSwitchNotOnOnly);
    v.Field("canActivateWithLaser", canActivateWithLaser);
    v.Field("switchOnSprite", switchOnSprite);
    v.Field("switchOffSprite", switchOffSprite);
    v.Field("switchOnSound", switchOnSound);
    v.Field("switchOffSound", switchOffSound);
    v.Field("switchActivated", switchActivated);
    v.Field("timerRunning", timerRunning);
    v.Field("currentDifficultyLevel", currentDifficultyLevel);
}

void ContactSwitch::BeforeFirstFrame() {
    // Read once here, so a difficulty changed later does not alter this switch's delay; 1 is the
    // fallback.
    currentDifficultyLevel = GetWorld().Settings().GetInt("difficulty", 1);
    renderer_ = Find<engine::SpriteRenderer>();
}

void ContactSwitch::OnTriggerBegin(engine::Collider& other) {
    Touched(other);
}

void ContactSwitch::OnTriggerStay(engine::Collider& other) {
    Touched(other);
}

// Entering and resting are handled alike: whatever is on the switch when it resets sets it off again.
void ContactSwitch::Touched(const engine::Collider& other) {
    // Stay contacts keep arriving while something rests here; without this return each would
    // replay the sound and switch the targets again. A bolt that arrives while the switch is on is
    // not absorbed here either.
    if (switchActivated) return;
    const SwitchActivator what = SwitchActivator::Of(other.Owner());
    if (what.robot || what.shootable) {
        // The timer starts when the thing leaves.
        Activate();
    } else if (what.bolt) {
        // Absorbed before the laser test, so a bolt is used up even on a switch it cannot work.
        what.bolt->Absorb();
        if (!canActivateWithLaser) return;
        Activate();
        StartTimer();
    }
}

void ContactSwitch::OnTriggerEnd(engine::Collider& other) {
    if (!Activates(SwitchActivator::Of(other.Owner()))) return;
    // Something leaving during the countdown neither restarts nor lengthens it, and a switch that
    // is off has nothing to reset.
    if (switchActivated && !timerRunning) StartTimer();
}

// What may start the timer by leaving.
bool ContactSwitch::Activates(const SwitchActivator& what) const {
    return what.robot || what.shootable || (what.bolt && canActivateWithLaser);
}

void ContactSwitch::Activate() {
    switchActivated = true;
    Show(switchOnSprite);
    if (switchOnSound) switchOnSound->Play();
    SwitchableObject::SwitchEach(objectsToBeSwitched, &SwitchableObject::SwitchOn);
}

void ContactSwitch::StartTimer() {
    timerSwitchSequence = StartSequence(StartTimerSwitch());
}

float ContactSwitch::Delay() const {
    if (dontModifyDelayByDifficultyLevel) return switchDelay;
    // With switchDelay at 2, the youngChild level waits 3 seconds and the others 2.
    return currentDifficultyLevel == static_cast<int>(DifficultyLevels::youngChild) ? switchDelay + 1.0f
                                                                                    : switchDelay;
}

void ContactSwitch::Show(const engine::AssetRef<engine::Sprite>& sprite) {
    if (renderer_ && sprite) renderer_->SetSprite(sprite);
}

engine::Sequence ContactSwitch::StartTimerSwitch() {
    timerRunning = true;
    co_await engine::WaitSeconds{Delay()};
    Show(switchOffSprite);
    if (switchOffSound) switchOffSound->Play();
    if (toggleSwitchNotOnOnly)
        SwitchableObject::SwitchEach(objectsToBeSwitched, &SwitchableObject::SwitchOff);
    // Until this is cleared Touched ignores every contact; afterwards the next stay contact can
    // activate the switch again.
    switchActivated = false;
    timerRunning = false;
}

} // namespace game
