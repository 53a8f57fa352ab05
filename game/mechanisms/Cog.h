#pragma once
// On a cog or rack that things ride: the robot while its ground ray finds this cog, and the scorpion
// family while they touch it, are carried as its children (see Riders). A carried scorpion-family enemy
// is never switched off by activity culling afterwards, and its animation knows it is on a moving
// platform. Riders are set down when they leave, and when the cog itself goes, so that nothing is
// hidden or destroyed with it.

#include "engine/core/Component.h"
#include "engine/physics/ObjectTouches.h"

namespace game {

class EnemyScorpion;
class PlayerControl;

class Cog final : public engine::Component {
public:
    void OnContactBegin(const engine::Contact& contact) override;
    void OnContactStay(const engine::Contact& contact) override;
    void OnContactEnd(const engine::Contact& contact) override;
    void OnDisabled() override;

private:
    void Ride(engine::SceneObject& rider);
    void RideRobot(PlayerControl& robot);
    void RideScorpion(EnemyScorpion& scorpion);
    void Leave(engine::SceneObject& rider);

    // A rider leaves when the last of its colliders does.
    engine::ObjectTouches touches_;
};

} // namespace game
