#pragma once
// What entered a switch's trigger area, as the switches tell things apart: the robot, a laser bolt, or a
// shootable thing (an enemy, a crate), each found on the entering object.

#include "engine/core/SceneObject.h"
#include "game/level/LaserBolt.h"
#include "game/level/PlayerControl.h"
#include "game/level/ShootableItem.h"

namespace game {

struct SwitchActivator {
    static SwitchActivator Of(const engine::SceneObject& object) {
        return {object.Find<PlayerControl>(), object.Find<LaserBolt>(), object.Find<ShootableItem>()};
    }

    PlayerControl* robot = nullptr;
    LaserBolt* bolt = nullptr;
    ShootableItem* shootable = nullptr;
};

} // namespace game
