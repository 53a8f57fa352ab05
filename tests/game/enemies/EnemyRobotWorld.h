#pragma once
// A small level built in code for the enemy robot's suites: a floor, the level controller, the player
// robot, and the enemy host with robots made from the game's own template; flame particles touch what
// the physics finds.

#include "engine/render/ParticleCollisions.h"
#include "game/enemies/EnemyRobot.h"
#include "game/spawning/EnemyReplenisher.h"
#include "tests/game/level/ShotsWorld.h"

#include <string>
#include <vector>

namespace game::testing {

// Where a robot of radius 1.2 rests on the floor, whose top is y = 0.
constexpr float kOnFloor = 1.21f;

class EnemyRobotWorld : public ShotsWorld {
public:
    PlayerControl* player = nullptr;
    engine::Body2D* playerBody = nullptr;
    EnemyReplenisher* host = nullptr;

    // The settings store holds `difficulty` when it is not negative.
    explicit EnemyRobotWorld(int difficulty = -1) {
        if (difficulty >= 0) store.SetInt("difficulty", difficulty);
        // Particle effects report collisions only once the world has this system, which the host
        // programs do not create yet.
        world->System<engine::ParticleCollisions>();
        Box("floor", {0.0f, -1.0f}, {200.0f, 2.0f});
        host = Make("enemies", [](engine::SceneObject& o) {
                   o.AddComponent<EnemyReplenisher>();
               })->Find<EnemyReplenisher>();
    }

    // The player robot and the level controller; a kinematic robot stays where it is put.
    void Player(engine::Vec2 at, engine::Body2D::Type type = engine::Body2D::Type::Dynamic) {
        Robot(at, type, true);
        Controller();
        player = robot->Find<PlayerControl>();
        playerBody = robotBody;
    }

    // An enemy robot from its template under the host, with its program set before it starts.
    EnemyRobot* Enemy(engine::Vec2 at, const std::string& program) {
        engine::SceneObject* o = engine::CreateInstance(*world->ActiveScene(), "EnemyRobot", &host->Owner(),
                                                        {at.x, at.y, 0.0f}, engine::Quat::Identity());
        auto* enemy = o->Find<EnemyRobot>();
        enemy->Program().moveProgram = program;
        enemy->_player = player;
        return enemy;
    }

    std::vector<engine::SceneObject*> Named(std::string_view prefix) const {
        std::vector<engine::SceneObject*> found;
        for (const auto& root : world->ActiveScene()->Roots())
            root->ForEachInTree([&](engine::SceneObject& o) {
                if (o.Name().starts_with(prefix) && !o.IsDestroying()) found.push_back(&o);
            });
        return found;
    }
    std::size_t Flames() const { return Named("Flamethrower").size(); }
    std::size_t Robots() const { return world->FindAll<EnemyRobot>().size(); }

    void Step() { world->Tick(0.02f); }
    // Steps until the condition holds or `limit` seconds have passed; true when it held.
    bool RunUntil(const std::function<bool()>& condition, float limit) {
        for (int i = 0; i < static_cast<int>(std::lround(limit / 0.02f)); ++i) {
            Step();
            if (condition()) return true;
        }
        return false;
    }
};

} // namespace game::testing
