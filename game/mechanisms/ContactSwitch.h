#pragma once
// A pressure or timer switch: switches its targets on while something rests on it (the robot or a
// shootable thing, or a laser bolt where allowed), shows its on sprite, and some seconds after the last
// thing has left (a second longer for the youngest players) shows its off sprite again and, as a timed
// switch, switches its targets off. Something still resting on it when the timer ends switches it on
// again at the next physics step, so a switch that something rests on stays on.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"

#include <vector>

namespace engine {
class SoundSource;
class SpriteRenderer;
} // namespace engine

namespace game {

class SwitchableObject;
struct SwitchActivator;

class ContactSwitch final : public engine::Component {
public:
    void BeforeFirstFrame() override;
    void OnTriggerBegin(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerEnd(engine::Collider& other) override;
    void Fields(engine::FieldVisitor& v) override;

    std::vector<engine::Ref<SwitchableObject>> objectsToBeSwitched;
    // Seconds from the last thing leaving to the switch resetting.
    float switchDelay = 2.0f;
    bool dontModifyDelayByDifficultyLevel = false;
    // True: the targets are switched off when the switch resets (a timed switch).
    bool toggleSwitchNotOnOnly = false;
    // A bolt switches it on and starts the timer at once.
    bool canActivateWithLaser = false;
    engine::AssetRef<engine::Sprite> switchOnSprite;
    engine::AssetRef<engine::Sprite> switchOffSprite;
    // Played when the switch comes on and when it resets, when set.
    engine::Ref<engine::SoundSource> switchOnSound;
    engine::Ref<engine::SoundSource> switchOffSound;
    bool switchActivated = false;
    bool timerRunning = false;
    engine::SequenceHandle timerSwitchSequence;
    int currentDifficultyLevel = 1;

private:
    void Touched(const engine::Collider& other);
    bool Activates(const SwitchActivator& what) const;
    void Activate();
    void StartTimer();
    float Delay() const;
    void Show(const engine::AssetRef<engine::Sprite>& sprite);
    engine::Sequence StartTimerSwitch();

    engine::Ref<engine::SpriteRenderer> renderer_;
};

} // namespace game
