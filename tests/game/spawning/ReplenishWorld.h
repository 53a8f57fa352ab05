#pragma once
// The arena with an enemy host of its own: every kind's real template, the appearance effect and the
// robot (Zarbo.json), with enemies that a test places under it before its first frame. The robot is held
// out of everyone's way, and its health is topped up so that no run ends.

#include "tests/game/enemies/ArenaWorld.h"

#include "engine/data/CreateInstance.h"
#include "game/enemies/EnemyRobot.h"
#include "game/enemies/RobotDragonfly.h"
#include "game/spawning/EnemyAppears.h"
#include "game/spawning/EnemyReplenisher.h"
#include "game/spawning/FixedGun.h"

#include <string>

namespace game::testing {

class ReplenishWorld : public ArenaWorld {
public:
    explicit ReplenishWorld(int difficulty = 3, const std::string& scene = "Arena")
        : ArenaWorld(difficulty, scene) {
        HoldRobotAt({-55.0f, 25.0f});
        engine::SceneObject* object = world.CreateObject("replenishing host");
        replenisher = object->AddComponent<EnemyReplenisher>();
        replenisher->player = robot;
        replenisher->enemyAppears = Template("EnemyAppears");
        replenisher->breederTemplate = Template("Breeder");
        replenisher->fixedGunTemplate = Template("FixedGunMount");
        replenisher->enemyRobotTemplate = Template("EnemyRobot");
        replenisher->enemyScorpionTemplate = Template("EnemyScorpion");
        replenisher->robotDragonflyTemplate = Template("RobotDragonfly");
        replenisher->iceBreederTemplate = Template("BreederIce");
        replenisher->robotBatTemplate = Template("RobotBat");
        replenisher->enemyCockroachTemplate = Template("EnemyCockroach");
        replenisher->enemySlugTemplate = Template("EnemySlug");
        replenisher->robotTrackerTemplate = Template("RobotTracker");
        replenisher->robotWaspTemplate = Template("RobotWasp");
    }

    engine::AssetRef<engine::Template> Template(const std::string& name) {
        return {name, engine::Template::Load(assets, name)};
    }

    engine::SceneObject& Host() const { return replenisher->Owner(); }

    // An enemy under the host, with the references a level gives it; it is recorded at the next step.
    engine::SceneObject* Place(const std::string& templateName, engine::Vec2 at, float rotation = 0.0f,
                               engine::SceneObject* parent = nullptr) {
        engine::SceneObject* o =
            engine::CreateInstance(*world.ActiveScene(), templateName, parent ? parent : &Host(),
                                   {at.x, at.y, 0.0f}, engine::Quat::Euler(0.0f, 0.0f, rotation));
        Wire(*o);
        return o;
    }

    void Wire(engine::SceneObject& o) {
        o.ForEachInTree([&](engine::SceneObject& part) {
            for (auto* scorpion : part.FindEach<EnemyScorpion>()) {
                scorpion->_player = robot;
                scorpion->parentForProjectiles = projectiles;
            }
            if (auto* robotEnemy = part.Find<EnemyRobot>()) robotEnemy->_player = robot;
            if (auto* flyer = part.Find<FlyingRobot>()) flyer->_player = robot;
            if (auto* dragonfly = part.Find<RobotDragonfly>()) dragonfly->parentForProjectiles = projectiles;
            if (auto* breeder = part.Find<Breeder>()) breeder->playerBody = robotBody;
            if (auto* gun = part.Find<FixedGun>()) {
                gun->_player = &robot->Owner();
                gun->parentForProjectiles = projectiles;
            }
        });
    }

    // Steps a frame at a time, keeping the robot alive.
    void Tick() {
        controller->robotHealth = 100;
        Step();
    }
    void Wait(float seconds) {
        for (int i = 0; i < static_cast<int>(std::lround(seconds / kStep)); ++i) Tick();
    }
    // Frames until the condition holds, at most `limit` seconds; the time then, or -1.
    float TimeWhen(const std::function<bool()>& condition, float limit) {
        for (int i = 0; i < static_cast<int>(std::lround(limit / kStep)); ++i) {
            Tick();
            if (condition()) return Now();
        }
        return -1.0f;
    }

    std::size_t Marks() const {
        std::size_t marks = 0;
        world.ForEachObject([&](engine::SceneObject& o) {
            if (o.Find<EnemyAppears>() && !o.IsDestroying()) ++marks;
        });
        return marks;
    }

    EnemyReplenisher* replenisher = nullptr;
};

} // namespace game::testing
