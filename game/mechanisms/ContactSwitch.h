#pragma once
// A pressure or timer switch: switches its targets on while something rests on it and resets some
// seconds after the last thing has left. Its behaviour comes with the switches; for now its data, so
// that scenes can place it and a bolt that hits it does not count as a miss.

#include "engine/core/Component.h"
#include "engine/render/Sprite.h"

namespace game {

class ContactSwitch final : public engine::Component {
public:
    void Fields(engine::FieldVisitor& v) override;

    float switchDelay = 2.0f;
    bool dontModifyDelayByDifficultyLevel = false;
    bool toggleSwitchNotOnOnly = false;
    bool canActivateWithLaser = false;
    engine::AssetRef<engine::Sprite> switchOnSprite;
    engine::AssetRef<engine::Sprite> switchOffSprite;
    bool switchActivated = false;
    bool timerRunning = false;
    engine::SequenceHandle timerSwitchSequence;
};

} // namespace game
