/*
 * Reacts to the first touch of a crushing mechanism by looking up what kind of object was hit. The
 * robot is tried first and its scene controller is told to fail the level; otherwise a scorpion
 * component leads to Crush. Other objects are ignored.
 */
#include "game/level/SquishDetector.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/Contact.h"
#include "game/enemies/EnemyScorpion.h"
#include "game/level/PlayerControl.h"
#include "game/level/SceneController.h"

namespace game {

ZARBO_COMPONENT(SquishDetector);

void SquishDetector::OnContactBegin(const engine::Contact& contact) {
    auto* robot = contact.otherObject->Find<PlayerControl>();
    if (!robot) {
        if (auto* scorpion = contact.otherObject->Find<EnemyScorpion>()) Crush(*scorpion);
        return;
    }
    engine::Log::Write("QK", "squish detector that player contacted is " + MechanismNames());
    if (robot->sceneControl)
        robot->sceneControl->LevelFailed();
    else
        engine::Log::Write("QK",
                           "squish detector " + Owner().Path() + ": the robot has no sceneControl to fail");
}

// The mechanism squashed a scorpion, cockroach or slug: it explodes and goes, counting no kill.
void SquishDetector::Crush(EnemyScorpion& scorpion) {
    engine::SceneObject& crushed = scorpion.Owner();
    // The scorpion's own reference to the player is the way to the scene controller, which makes
    // the explosion.
    const PlayerControl* player = scorpion._player.Get();
    if (player && player->sceneControl)
        player->sceneControl->CreateIsolatedExplosion(crushed.GetTransform().Position());
    else
        engine::Log::Write("QK", "squish detector " + Owner().Path() + ": " + crushed.Path() +
                                     " has no _player to explode through; it just goes");
    // This comes last because the explosion and the log line still read the object's position and
    // path.
    GetWorld().Destroy(&crushed);
}

// The detector's name, then its parent's and grandparent's where they exist.
std::string SquishDetector::MechanismNames() const {
    std::string names = Owner().Name();
    const engine::SceneObject* ancestor = Owner().Parent();
    // Stops early at the top of the hierarchy, so a detector without a parent gives just its own
    // name.
    for (int i = 0; i < 2 && ancestor; ++i, ancestor = ancestor->Parent()) names += " " + ancestor->Name();
    return names;
}

} // namespace game
