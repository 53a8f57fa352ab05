#pragma once
// The robot's shot, for SceneController.FireBullet: checks the robot is shown, the ammunition and the
// interval since the last bolt, counts the shot and sends a bolt from just below the robot's centre
// straight at the aiming point (a world point; z is ignored), with the barrel turned along it.

#include "engine/core/FieldVisitor.h"
#include "engine/core/Vec3.h"
#include "engine/data/Template.h"

namespace game {

class SceneController;

void FireBullet(SceneController& controller, const engine::AssetRef<engine::Template>& playerBulletTemplate,
                engine::Vec3 aimingPoint);

} // namespace game
