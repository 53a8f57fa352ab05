#pragma once
// A small level built in code for the pickup, gun and projectile tests: real physics with the game's
// templates, a level controller, and a robot that is a plain round body (its own motion is switched off
// and tested elsewhere) that tests place by hand.

#include "engine/core/World.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/ProjectSettings.h"
#include "engine/data/SettingsStore.h"
#include "engine/physics/Body2D.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "game/level/PlayerControl.h"
#include "game/level/SceneController.h"
#include "game/level/ShootableItem.h"

#include <cmath>
#include <functional>
#include <string>

namespace spawning_test {

// Records what enemies' shots do to a shootable thing.
class ShotProbe final : public game::ShootableItem {
public:
    void ItemShotByEnemy(engine::Vec2 bulletVelocity) override {
        ++hitsByEnemy;
        lastHit = bulletVelocity;
    }
    int hitsByEnemy = 0;
    engine::Vec2 lastHit;
};

// Runs a function on every frame step.
class EachFrame final : public engine::Component {
public:
    void FrameStep() override { run(); }
    std::function<void()> run;
};

// One level per object, so that a table of cases can build a fresh one for each row.
struct SpawningLevel {
    static constexpr float kFrame = 0.02f;

    engine::SettingsStore store{":memory:"};
    engine::AssetDatabase assets{ZARBO_ASSETS_DIR};
    engine::World world;
    game::SceneController* controller = nullptr;
    game::PlayerControl* robot = nullptr;
    engine::Body2D* robotBody = nullptr;

    // The level around the robot; call once per test, after setting the difficulty if it matters.
    void BuildLevel(int difficulty = 0, engine::Vec2 robotAt = {0.0f, 0.0f}) {
        store.SetInt("difficulty", difficulty);
        world.SetSettings(&store);
        world.SetAssets(&assets);
        world.Seed(7);
        engine::ProjectSettings::Load(assets).ApplyTo(world);
        world.CreateScene("Level-0");
        engine::SceneObject* zarbo = Object("Zarbo", robotAt);
        robotBody = zarbo->AddComponent<engine::Body2D>();
        robotBody->SetGravityScale(0.0f);
        zarbo->AddComponent<engine::CircleCollider>();
        robot = zarbo->AddComponent<game::PlayerControl>();
        robot->SetEnabled(false);
        engine::SceneObject* level = Object("controller", {0.0f, 0.0f});
        controller = level->AddComponent<game::SceneController>();
        controller->player = zarbo;
        robot->sceneControl = controller;
    }

    engine::SceneObject* Object(const std::string& name, engine::Vec2 at,
                                engine::SceneObject* parent = nullptr) {
        engine::SceneObject* o = world.CreateObject(name, parent);
        o->GetTransform().SetPosition({at.x, at.y, 0.0f});
        return o;
    }

    // A static block; tagged "mirror" when asked.
    engine::SceneObject* Wall(const std::string& name, engine::Vec2 at, engine::Vec2 size,
                              const std::string& tag = "Untagged") {
        engine::SceneObject* o = Object(name, at);
        o->SetTag(tag);
        o->AddComponent<engine::BoxCollider>()->SetSize(size);
        return o;
    }

    void Advance(float seconds) {
        const long frames = std::lround(seconds / kFrame);
        for (long f = 0; f < frames; ++f) world.Tick(kFrame);
    }

    // Frames until `done` holds, at most `seconds`; the game time it took.
    float RunUntil(const std::function<bool()>& done, float seconds) {
        const double start = world.GetTime().now;
        for (float t = 0.0f; t < seconds && !done(); t += kFrame) world.Tick(kFrame);
        return static_cast<float>(world.GetTime().now - start);
    }

    void PlaceRobot(engine::Vec2 at) {
        robotBody->SetPosition(at);
        robotBody->SetVelocity({});
    }

    int Health() const { return controller->robotHealth; }
};

} // namespace spawning_test
