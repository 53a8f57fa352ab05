/*
 * Builds a small running world for a test and steps it by hand. The constructor sets up the layer
 * rules, the settings, the assets and an empty scene, which is enough for Spawn and Box. Tests
 * that shoot call Robot first, then Controller, which links the two, and only then Fire, Bolts and
 * Misses. Time moves only through Run. The layer lookup and the collision table are shared by the
 * whole process, so the destructor resets them and one ShotsWorld should live at a time.
 */
#pragma once
// A small level built in code for the shots, arrival, exit and squish suites: the controller, a robot
// at the origin with its barrel, and the game's own templates from the assets. The robot's and the
// bolts' layers do not collide, as the project's collision matrix must have it.

#include "engine/audio/SoundSource.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/CreateInstance.h"
#include "engine/data/ObjectBuilder.h"
#include "engine/data/SettingsStore.h"
#include "engine/data/Template.h"
#include "engine/physics/Body2D.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/render/SpriteRenderer.h"
#include "game/level/LaserBolt.h"
#include "game/level/PlayerControl.h"
#include "game/level/SceneController.h"
#include "game/level/ZarboBarrel.h"

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace game::testing {

constexpr int kPlayerLayer = 8;
constexpr int kPlatformLayer = 9;
constexpr float kRobotRadius = 1.2f;

class ShotsWorld {
public:
    engine::LogCapture log;
    // The world is given the addresses of the store and the assets. Members are destroyed in
    // reverse order, so these two must stay declared before the world to outlive it.
    engine::SettingsStore store{":memory:"};
    engine::AssetDatabase assets{ZARBO_ASSETS_DIR};
    std::unique_ptr<engine::World> world = std::make_unique<engine::World>();
    // These pointers do not own anything: the objects belong to the world. They stay null until
    // Robot or Controller fills them in.
    SceneController* controller = nullptr;
    engine::SceneObject* robot = nullptr;
    engine::Body2D* robotBody = nullptr;
    engine::SpriteRenderer* robotSprite = nullptr;
    ZarboBarrel* barrel = nullptr;
    engine::SoundSource* missSound = nullptr;
    engine::SceneObject* completeScreen = nullptr;
    engine::AssetRef<engine::Template> boltTemplate;

    ShotsWorld() {
        engine::ObjectBuilder::SetLayerLookup(
            [](std::string_view name) { return engine::Layers::NameToLayer(name); });
        engine::Layers::SetCollide(kPlayerLayer, engine::Layers::NameToLayer("PlayerShots"), false);
        world->SetSettings(&store);
        world->SetAssets(&assets);
        world->CreateScene("Level-0");
        // Loaded after the assets are attached and kept, so that Fire can hand the same template
        // to the controller for every shot.
        boltTemplate = {"LaserBolt", engine::Template::Load(assets, "LaserBolt")};
    }
    ~ShotsWorld() {
        engine::ObjectBuilder::SetLayerLookup(nullptr);
        engine::Layers::Reset();
    }
    // A copy would hold a world that still points at the first one's store and assets, and its
    // destructor would reset the shared layer state a second time.
    ShotsWorld(const ShotsWorld&) = delete;
    ShotsWorld& operator=(const ShotsWorld&) = delete;

    // Builds and wakes an object made by `make` as one tree.
    engine::SceneObject* Make(const std::string& name, const std::function<void(engine::SceneObject&)>& make,
                              engine::SceneObject* parent = nullptr) {
        // Components and children added by `make` are all in place before OnCreateTree wakes the
        // tree, so no object starts up half built.
        world->BeginBuild();
        engine::SceneObject* o = world->CreateObject(name, parent);
        make(*o);
        world->EndBuild();
        world->OnCreateTree(*o);
        return o;
    }

    // The robot at `at`: a body of the given kind, its sprite, and its barrel child; with `motion`, its
    // PlayerControl too.
    void Robot(engine::Vec2 at, engine::Body2D::Type type, bool motion) {
        robot = Make("Zarbo", [&](engine::SceneObject& o) {
            o.SetLayer(kPlayerLayer);
            o.GetTransform().SetLocalPosition({at.x, at.y, 0.0f});
            robotBody = o.AddComponent<engine::Body2D>();
            robotBody->SetBodyType(type);
            o.AddComponent<engine::CircleCollider>()->SetRadius(kRobotRadius);
            robotSprite = o.AddComponent<engine::SpriteRenderer>();
            if (motion) o.AddComponent<PlayerControl>();
            // The children are created directly rather than through Make, because they belong to
            // the robot's build and are woken with its tree.
            engine::SceneObject* barrelObject = world->CreateObject("new-zarbo-barrel", &o);
            barrelObject->AddComponent<engine::SpriteRenderer>();
            barrel = barrelObject->AddComponent<ZarboBarrel>();
            world->CreateObject("zarbo-sparks", &o)->AddComponent<engine::SpriteRenderer>();
        });
    }

    // Needs Robot to have run, since the robot is handed to the controller and then searched for
    // its PlayerControl.
    void Controller() {
        engine::SceneObject* projectiles = Make("projectiles", [](engine::SceneObject&) {});
        missSound = Make("miss", [](engine::SceneObject& o) {
                        o.AddComponent<engine::SoundSource>();
                    })->Find<engine::SoundSource>();
        // Starts inactive, so a test can tell when the level's completion switches it on.
        completeScreen = Make("complete", [](engine::SceneObject& o) { o.SetActive(false); });
        Make("controller", [&](engine::SceneObject& o) {
            controller = o.AddComponent<SceneController>();
            // The references are set inside the build step, so the controller already has them
            // when it wakes.
            controller->player = robot;
            controller->parentForProjectiles = projectiles;
            controller->laserBoltImpactOnNothingInteresting = missSound;
            controller->levelCompleteScreen = completeScreen;
        });
        // A robot made without `motion` has no PlayerControl, and the link back is then skipped.
        if (PlayerControl* motion = robot->Find<PlayerControl>()) motion->sceneControl = controller;
    }

    // A static box centred on `centre`, turned by `angle` degrees.
    engine::SceneObject* Box(const std::string& name, engine::Vec2 centre, engine::Vec2 size,
                             float angle = 0.0f, const char* tag = "Untagged") {
        // The box gets a collider but no Body2D, so nothing here sets it moving.
        return Make(name, [&](engine::SceneObject& o) {
            o.SetTag(tag);
            o.SetLayer(kPlatformLayer);
            o.GetTransform().SetLocalPosition({centre.x, centre.y, 0.0f});
            o.GetTransform().SetLocalAngles({0.0f, 0.0f, angle});
            o.AddComponent<engine::BoxCollider>()->SetSize(size);
        });
    }

    // Creates the named template at `at`, unrotated and without a parent. Neither Robot nor
    // Controller is needed for it.
    engine::SceneObject* Spawn(const std::string& templateName, engine::Vec3 at) {
        return engine::CreateInstance(*world->ActiveScene(), templateName, nullptr, at,
                                      engine::Quat::Identity());
    }

    // Goes through the controller's own FireBullet, so Controller must have been called. The aim
    // is placed in the z = 0 plane.
    void Fire(engine::Vec2 aim) {
        controller->playerBulletTemplate = boltTemplate;
        controller->FireBullet({aim.x, aim.y, 0.0f});
    }

    // The bolts still flying: an ended bolt may stay readable until the frame is over.
    std::vector<LaserBolt*> Bolts() const {
        std::vector<LaserBolt*> flying = world->FindAll<LaserBolt>();
        std::erase_if(flying, [](const LaserBolt* b) { return b->Owner().IsDestroying(); });
        return flying;
    }
    int Misses() const { return controller->levelStats.shotsMissedByPlayer; }
    float Now() const { return world->GetTime().Now(); }

    // Steps whole frames, rounded to the nearest count. In floats 0.44 - 0.36 over 0.02 comes out
    // just under 4, and cutting it off would run three ticks instead of four. Less than half a
    // frame, such as 0.005 s, runs none.
    void Run(float seconds, float frame = 0.02f) {
        for (int i = 0; i < static_cast<int>(std::lround(seconds / frame)); ++i) world->Tick(frame);
    }
};

} // namespace game::testing
