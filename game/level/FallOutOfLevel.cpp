/*
 * Watches for things that drop below a floor height derived from the camera framing's bounds.
 * BeforeFirstFrame measures that height once; each physics step then checks the robot, which fails
 * the level, and the registered shootables, which are destroyed.
 */
#include "game/level/FallOutOfLevel.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "game/input/InputControl.h"
#include "game/level/SceneController.h"
#include "game/level/ShootableItem.h"

namespace game {

ZARBO_COMPONENT(FallOutOfLevel);

void FallOutOfLevel::Fields(engine::FieldVisitor& v) {
    v.Field("levelFloor", levelFloor);
}

void FallOutOfLevel::BeforeFirstFrame() {
    sceneControl_ = Find<SceneController>();
    const InputControl* framing = Find<InputControl>();
    if (!framing) {
        engine::Log::Write("QK",
                           Owner().Path() +
                               ": FallOutOfLevel needs the InputControl beside it for the level's bounds; "
                               "nothing is caught");
        return;
    }
    // Bounds whose lowest point is at -10 put the floor at -60. Bounds that change later do not
    // move it.
    levelFloor = framing->sceneBounds.Min().y - fallBelowBounds;
    measured_ = true;
}

void FallOutOfLevel::PhysicsStep() {
    // Without measured bounds levelFloor means nothing, and comparing against it could fail a
    // sound level.
    if (!measured_) return;
    CatchRobot();
    CatchShootables();
}

void FallOutOfLevel::CatchRobot() {
    if (!sceneControl_ || !sceneControl_->player) return;
    const engine::SceneObject& robot = *sceneControl_->player;
    if (robot.ActiveInHierarchy() && robot.GetTransform().Position().y < levelFloor)
        sceneControl_->LevelFailed();
}

void FallOutOfLevel::CatchShootables() {
    engine::World& world = GetWorld();
    world.ForEachRegistered<ShootableItem>([&](ShootableItem& shootable) {
        engine::SceneObject& object = shootable.Owner();
        // An object already being destroyed is passed over, so it is not destroyed twice.
        if (!object.ActiveInHierarchy() || object.IsDestroying()) return;
        if (object.GetTransform().Position().y < levelFloor) world.Destroy(&object);
    });
}

} // namespace game
