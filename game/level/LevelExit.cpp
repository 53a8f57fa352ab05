#include "game/level/LevelExit.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider2D.h"
#include "game/level/PlayerControl.h"
#include "game/level/SceneController.h"

namespace game {

ZARBO_COMPONENT(LevelExit);

void LevelExit::Fields(engine::FieldVisitor& v) {
    v.Field("teleportSound", teleportSound);
    v.Field("sceneControl", sceneControl);
}

void LevelExit::Start() {
    if (!sceneControl)
        engine::Log::Write("QK", "LevelExit on " + Owner().Path() +
                                     " has no sceneControl: the level cannot end here");
}

void LevelExit::OnTriggerEnter2D(engine::Collider2D& other) {
    if (!other.Owner().GetComponent<PlayerControl>()) return;
    if (teleportSound) teleportSound->Play();
    if (sceneControl) sceneControl->LevelComplete();
}

} // namespace game
