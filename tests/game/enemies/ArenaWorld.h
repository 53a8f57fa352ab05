#pragma once
// The arena of the crawling and floating enemies' suites, read from its fixture scene with the game's own
// templates: a floor, a metal wall and a metal ceiling, the level controller, the player robot (Zarbo.json
// with its three colliders) and the enemy host. Enemies come from their real templates, given the
// references a level gives them.

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/CreateInstance.h"
#include "engine/data/ProjectSettings.h"
#include "engine/data/SceneLoader.h"
#include "engine/data/SettingsStore.h"
#include "engine/physics/Body2D.h"
#include "engine/physics/BoxCollider.h"
#include "game/enemies/EnemyScorpion.h"
#include "game/level/PlayerControl.h"
#include "game/level/SceneController.h"
#include "game/spawning/Breeder.h"
#include "game/spawning/EnemyReplenisher.h"
#include "game/spawning/Squidrin.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace game::testing {

class ArenaWorld {
public:
    static constexpr float kStep = 0.02f;

    engine::LogCapture log;
    engine::SettingsStore store{":memory:"};
    engine::AssetDatabase assets{ZARBO_ASSETS_DIR};
    engine::SceneLoader loader{assets};
    engine::World world;
    SceneController* controller = nullptr;
    PlayerControl* robot = nullptr;
    engine::Body2D* robotBody = nullptr;
    engine::SceneObject* host = nullptr;
    engine::SceneObject* projectiles = nullptr;

    explicit ArenaWorld(int difficulty = 1, const std::string& scene = "Arena") {
        store.SetInt("difficulty", difficulty);
        world.SetSettings(&store);
        world.SetAssets(&assets);
        world.Seed(11);
        engine::ProjectSettings::Load(assets).ApplyTo(world);
        loader.Install(world);
        EXPECT_NE(world.LoadScene(ZARBO_TEST_FIXTURES "/enemies/" + scene + ".json"), nullptr);
        controller = world.FindFirst<SceneController>();
        robot = world.FindFirst<PlayerControl>();
        robotBody = robot->Find<engine::Body2D>();
        host = world.Find("enemies");
        projectiles = world.Find("projectiles");
    }

    // An enemy from its template, under the host, facing the way the template does, with the references a
    // level gives it; its start-up runs at the next step.
    template <class T>
    T* Spawn(const std::string& templateName, engine::Vec2 at, float rotation = 0.0f, bool underHost = true) {
        engine::SceneObject* o =
            engine::CreateInstance(*world.ActiveScene(), templateName, underHost ? host : nullptr,
                                   {at.x, at.y, 0.0f}, engine::Quat::Euler(0.0f, 0.0f, rotation));
        if (auto* scorpion = o->Find<EnemyScorpion>()) {
            scorpion->_player = robot;
            scorpion->parentForProjectiles = projectiles;
        }
        if (auto* breeder = o->Find<Breeder>()) breeder->playerBody = robotBody;
        if (auto* squidrin = o->Find<Squidrin>()) squidrin->_player = robot;
        return o->Find<T>();
    }

    // A static platform centred on `centre`; `more` adds to it before it wakes.
    engine::SceneObject* Box(const std::string& name, engine::Vec2 centre, engine::Vec2 size,
                             const char* tag = "landable",
                             const std::function<void(engine::SceneObject&)>& more = nullptr) {
        world.BeginBuild();
        engine::SceneObject* o = world.CreateObject(name);
        o->SetTag(tag);
        o->SetLayer(9);
        o->GetTransform().SetPosition({centre.x, centre.y, 0.0f});
        o->AddComponent<engine::BoxCollider>()->SetSize(size);
        if (more) more(*o);
        world.EndBuild();
        world.OnCreateTree(*o);
        return o;
    }

    // The robot stops driving itself and stays where it is put.
    void HoldRobotAt(engine::Vec2 at) {
        robot->SetEnabled(false);
        robotBody->SetBodyType(engine::Body2D::Type::Kinematic);
        robotBody->SetVelocity({});
        robotBody->SetPosition(at);
        robot->GetTransform().SetPosition({at.x, at.y, 0.0f});
    }

    void Step() { world.Tick(kStep); }
    void Run(float seconds) {
        for (int i = 0; i < Steps(seconds); ++i) Step();
    }
    // Steps until the condition holds or `limit` seconds have passed; true when it held.
    bool RunUntil(const std::function<bool()>& condition, float limit) {
        for (int i = 0; i < Steps(limit); ++i) {
            Step();
            if (condition()) return true;
        }
        return false;
    }
    float Now() const { return world.GetTime().Now(); }
    int Kills(EnemyTypes type) const {
        return controller->levelStats.enemiesKilled[static_cast<std::size_t>(type)];
    }
    std::size_t Named(std::string_view prefix) const {
        std::size_t found = 0;
        world.ForEachObject([&](engine::SceneObject& o) {
            if (o.Name().starts_with(prefix) && !o.IsDestroying()) ++found;
        });
        return found;
    }

private:
    static int Steps(float seconds) { return static_cast<int>(std::lround(seconds / kStep)); }
};

} // namespace game::testing
