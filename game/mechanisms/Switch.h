#pragma once
// A push switch: the robot, a laser bolt or a shootable thing entering its trigger area switches its
// targets on (or toggles them), and then it ignores everything for 2 seconds. It absorbs the bolts that
// work it; a bolt it ignores flies on.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <vector>

namespace engine {
class SoundSource;
}

namespace game {

class SwitchableObject;

class Switch final : public engine::Component {
public:
    static constexpr float switchDelay = 2.0f;

    void BeforeFirstFrame() override;
    void OnTriggerBegin(engine::Collider& other) override;
    void Fields(engine::FieldVisitor& v) override;

    std::vector<engine::Ref<SwitchableObject>> objectsToBeSwitched;
    // False: each activation switches every target on; true: it inverts every target.
    bool toggleSwitchNotOnOnly = false;
    bool cantActivateWithLaser = false;
    // Shootable things other than the robot are ignored.
    bool cantActivateWithEnemy = false;
    // Played at each activation, when set.
    engine::Ref<engine::SoundSource> switchSound;
    float timeWhenSwitchNextActive = 0.0f;

private:
    float Now() const;
};

} // namespace game
