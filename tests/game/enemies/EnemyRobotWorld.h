#pragma once
// A small level built in code for the enemy robot's suites: a floor, the level controller, the player
// robot, and the enemy host with robots made from the game's own template. Particles touch colliders
// through the physics' circle overlap, connected here as the host program must connect it.

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/Instantiate.h"
#include "engine/data/ObjectBuilder.h"
#include "engine/data/SettingsStore.h"
#include "engine/physics/Body2D.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/ParticleCollisions.h"
#include "game/enemies/EnemyRobot.h"
#include "game/level/PlayerControl.h"
#include "game/level/SceneController.h"
#include "game/spawning/EnemyReplenisher.h"

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace game::testing {

// Where a robot of radius 1.2 rests on the floor, whose top is y = 0.
constexpr float kOnFloor = 1.21f;

class EnemyRobotWorld {
public:
    engine::LogCapture log;
    engine::SettingsStore store{":memory:"};
    engine::AssetDatabase assets{ZARBO_ASSETS_DIR};
    std::unique_ptr<engine::World> world = std::make_unique<engine::World>();
    SceneController* controller = nullptr;
    PlayerControl* player = nullptr;
    engine::Body2D* playerBody = nullptr;
    EnemyReplenisher* host = nullptr;

    // The settings store holds `difficulty` when it is not negative.
    explicit EnemyRobotWorld(int difficulty = -1) {
        engine::ObjectBuilder::SetLayerLookup(
            [](std::string_view name) { return engine::Layers::NameToLayer(name); });
        if (difficulty >= 0) store.SetInt("difficulty", difficulty);
        world->SetSettings(&store);
        world->SetAssets(&assets);
        world->CreateScene("Level-1");
        auto& physics = world->System<engine::Physics2D>();
        physics.SetGravity({0.0f, -1.0f});
        world->System<engine::ParticleCollisions>().SetQuery([&physics](engine::Vec2 point, float radius,
                                                                        uint32_t mask) {
            engine::Collider2D* c = physics.OverlapCircle(point, radius, mask);
            return c ? std::vector<engine::SceneObject*>{&c->Owner()} : std::vector<engine::SceneObject*>{};
        });
        Box("floor", {0.0f, -1.0f}, {200.0f, 2.0f});
        host = Make("enemies", [](engine::SceneObject& o) {
                   o.AddComponent<EnemyReplenisher>();
               })->GetComponent<EnemyReplenisher>();
    }
    ~EnemyRobotWorld() { engine::ObjectBuilder::SetLayerLookup(nullptr); }
    EnemyRobotWorld(const EnemyRobotWorld&) = delete;
    EnemyRobotWorld& operator=(const EnemyRobotWorld&) = delete;

    engine::SceneObject* Make(const std::string& name,
                              const std::function<void(engine::SceneObject&)>& make) {
        world->BeginBuild();
        engine::SceneObject* o = world->CreateObject(name);
        make(*o);
        world->EndBuild();
        world->AwakeTree(*o);
        return o;
    }

    engine::SceneObject* Box(const std::string& name, engine::Vec2 centre, engine::Vec2 size,
                             float angle = 0.0f) {
        return Make(name, [&](engine::SceneObject& o) {
            o.SetLayer(engine::Layers::NameToLayer("Platforms"));
            o.GetTransform().SetLocalPosition({centre.x, centre.y, 0.0f});
            o.GetTransform().SetLocalEulerAngles({0.0f, 0.0f, angle});
            o.AddComponent<engine::BoxCollider2D>()->SetSize(size);
        });
    }

    // The player robot and the level controller; a kinematic robot stays where it is put.
    void Player(engine::Vec2 at, engine::Body2D::Type type = engine::Body2D::Type::Dynamic) {
        engine::SceneObject* robot = Make("Zarbo", [&](engine::SceneObject& o) {
            o.SetLayer(engine::Layers::NameToLayer("Player"));
            o.GetTransform().SetLocalPosition({at.x, at.y, 0.0f});
            playerBody = o.AddComponent<engine::Body2D>();
            playerBody->SetBodyType(type);
            o.AddComponent<engine::CircleCollider2D>()->SetRadius(1.2f);
            player = o.AddComponent<PlayerControl>();
        });
        Make("controller", [&](engine::SceneObject& o) {
            controller = o.AddComponent<SceneController>();
            controller->player = robot;
        });
        player->sceneControl = controller;
    }

    // An enemy robot from its template under the host, with its program set before it starts.
    EnemyRobot* Robot(engine::Vec2 at, const std::string& program, const std::string& zones = "") {
        engine::SceneObject* o = engine::Instantiate(*world->ActiveScene(), "EnemyRobot", &host->Owner(),
                                                     {at.x, at.y, 0.0f}, engine::Quat::Identity());
        auto* robot = o->GetComponent<EnemyRobot>();
        robot->Program().moveProgram = program;
        robot->Zones().exceptionZones = zones;
        robot->_player = player;
        return robot;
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
    std::size_t Robots() const { return world->FindObjectsOfType<EnemyRobot>().size(); }

    float Now() const { return world->GetTime().Now(); }
    void Step() { world->Tick(0.02f); }
    void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(std::lround(seconds / 0.02f)); ++i) Step();
    }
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
