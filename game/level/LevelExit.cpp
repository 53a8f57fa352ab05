/*
 * Ends the level when the robot enters this trigger. OnTriggerBegin ignores other visitors, plays
 * the teleport sound and calls LevelComplete on the exit's controller or else the robot's.
 */
#include "game/level/LevelExit.h"

#include "engine/audio/SoundSource.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "game/level/PlayerControl.h"
#include "game/level/SceneController.h"

namespace game {

ZARBO_COMPONENT(LevelExit);

void LevelExit::Fields(engine::FieldVisitor& v) {
    v.Field("teleportSound", teleportSound);
    v.Field("sceneControl", sceneControl);
}

void LevelExit::OnTriggerBegin(engine::Collider& other) {
    // The robot is known by its PlayerControl, looked up from the collider's object, so shootables
    // and bolts without one pass through unnoticed.
    const PlayerControl* robot = other.Owner().Find<PlayerControl>();
    if (!robot) return;
    if (teleportSound) teleportSound->Play();
    // An exit placed without a reference ends the level of the robot that reached it.
    SceneController* control = sceneControl ? sceneControl.Get() : robot->sceneControl.Get();
    if (control)
        control->LevelComplete();
    else
        engine::Log::Write("QK",
                           "LevelExit on " + Owner().Path() +
                               ": neither it nor the robot has a sceneControl; the level cannot end here");
}

} // namespace game
