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

void LevelExit::BeforeFirstFrame() {
    if (!sceneControl)
        engine::Log::Write("QK", "LevelExit on " + Owner().Path() +
                                     " has no sceneControl: the level cannot end here");
}

void LevelExit::OnTriggerBegin(engine::Collider& other) {
    if (!other.Owner().Find<PlayerControl>()) return;
    if (teleportSound) teleportSound->Play();
    if (sceneControl) sceneControl->LevelComplete();
}

} // namespace game
