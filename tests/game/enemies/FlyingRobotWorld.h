#pragma once
// A small level built in code for the flying robots' suites, on the project's own settings (layers,
// collision matrix, gravity): platforms, the level controller, the player robot from its template (with
// its three colliders), and the enemy host with flying robots made from their templates.

#include "engine/animation/AnimationController.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/CreateInstance.h"
#include "engine/data/ObjectBuilder.h"
#include "engine/data/ProjectSettings.h"
#include "engine/data/SettingsStore.h"
#include "engine/physics/Body2D.h"
#include "engine/physics/BoxCollider.h"
#include "game/enemies/FlyingRobot.h"
#include "game/enemies/RobotDragonfly.h"
#include "game/level/PlayerControl.h"
#include "game/level/SceneController.h"
#include "game/spawning/EnemyLaser.h"
#include "game/spawning/EnemyProjectile.h"
#include "game/spawning/EnemyReplenisher.h"

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace game::testing {

class FlyingRobotWorld {
public:
    static constexpr float kStep = 0.02f;

    engine::LogCapture log;
    engine::SettingsStore store{":memory:"};
    engine::AssetDatabase assets{ZARBO_ASSETS_DIR};
    std::unique_ptr<engine::World> world = std::make_unique<engine::World>();
    SceneController* controller = nullptr;
    PlayerControl* player = nullptr;
    engine::Body2D* playerBody = nullptr;
    EnemyReplenisher* host = nullptr;
    engine::SceneObject* projectiles = nullptr;

    // The settings store holds `difficulty` unless it is -1.
    explicit FlyingRobotWorld(int difficulty = -1) {
        if (difficulty != -1) store.SetInt("difficulty", difficulty);
        const engine::ProjectSettings project = engine::ProjectSettings::Load(assets);
        engine::ObjectBuilder::SetLayerLookup(
            [project](std::string_view name) { return project.LayerOf(name); });
        world->SetSettings(&store);
        world->SetAssets(&assets);
        world->Seed(11);
        project.ApplyTo(*world);
        world->CreateScene("Flyers");
        projectiles = Make("projectiles", [](engine::SceneObject&) {});
        host = Make("enemies", [](engine::SceneObject& o) {
                   o.AddComponent<EnemyReplenisher>();
               })->Find<EnemyReplenisher>();
    }
    ~FlyingRobotWorld() {
        engine::ObjectBuilder::SetLayerLookup(nullptr);
        engine::Layers::Reset();
    }
    FlyingRobotWorld(const FlyingRobotWorld&) = delete;
    FlyingRobotWorld& operator=(const FlyingRobotWorld&) = delete;

    engine::SceneObject* Make(const std::string& name,
                              const std::function<void(engine::SceneObject&)>& make) {
        world->BeginBuild();
        engine::SceneObject* o = world->CreateObject(name);
        make(*o);
        world->EndBuild();
        world->OnCreateTree(*o);
        return o;
    }

    // A static platform centred on `centre`.
    engine::SceneObject* Platform(const std::string& name, engine::Vec2 centre, engine::Vec2 size,
                                  const char* tag = "Untagged") {
        return Make(name, [&](engine::SceneObject& o) {
            o.SetTag(tag);
            o.SetLayer(engine::Layers::NameToLayer("Platforms"));
            o.GetTransform().SetLocalPosition({centre.x, centre.y, 0.0f});
            o.AddComponent<engine::BoxCollider>()->SetSize(size);
        });
    }

    // The player robot from its template, with the level controller; `held` keeps it where it is put
    // (a kinematic body that tests move by hand).
    void Player(engine::Vec2 at, bool held = true) {
        engine::SceneObject* zarbo = engine::CreateInstance(*world->ActiveScene(), "Zarbo", nullptr,
                                                            {at.x, at.y, 0.0f}, engine::Quat::Identity());
        player = zarbo->Find<PlayerControl>();
        playerBody = zarbo->Find<engine::Body2D>();
        if (held) playerBody->SetBodyType(engine::Body2D::Type::Kinematic);
        Make("controller", [&](engine::SceneObject& o) {
            controller = o.AddComponent<SceneController>();
            controller->player = zarbo;
            controller->parentForProjectiles = projectiles;
        });
        player->sceneControl = controller;
    }

    void PlacePlayer(engine::Vec2 at) {
        playerBody->SetPosition(at);
        player->GetTransform().SetPosition({at.x, at.y, 0.0f});
    }

    // A flying robot from its template under the enemy host, with its program set before it starts.
    template <class Robot = FlyingRobot>
    Robot* Enemy(const std::string& templateName, engine::Vec2 at, const std::string& program,
                 const std::function<void(engine::SceneObject&)>& before = {}) {
        engine::SceneObject* o = engine::CreateInstance(*world->ActiveScene(), templateName, &host->Owner(),
                                                        {at.x, at.y, 0.0f}, engine::Quat::Identity());
        auto* robot = o->Find<Robot>();
        robot->Program().moveProgram = program;
        robot->_player = player;
        if (auto* dragonfly = o->Find<RobotDragonfly>()) dragonfly->parentForProjectiles = projectiles;
        if (before) before(*o);
        return robot;
    }

    static const std::string& Clip(const FlyingRobot& robot) {
        return robot.Owner().Find<engine::AnimationController>()->CurrentClipName();
    }

    template <class T> std::vector<T*> Live() const {
        std::vector<T*> found = world->FindAll<T>();
        std::erase_if(found, [](const T* t) { return t->Owner().IsDestroying(); });
        return found;
    }
    std::size_t Bolts() const { return Live<EnemyProjectile>().size(); }
    std::vector<EnemyLaser*> Beams() const { return Live<EnemyLaser>(); }

    float Now() const { return world->GetTime().Now(); }
    void Step() { world->Tick(kStep); }
    void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(std::lround(seconds / kStep)); ++i) Step();
    }
    // Steps until the condition holds or `limit` seconds have passed; true when it held.
    bool RunUntil(const std::function<bool()>& condition, float limit) {
        for (int i = 0; i < static_cast<int>(std::lround(limit / kStep)); ++i) {
            Step();
            if (condition()) return true;
        }
        return false;
    }
};

} // namespace game::testing
