/*
 * Builds a playable level without a scene file and drives it with synthetic input and fixed frame
 * times. SetUp calls Fresh, which makes an empty world; a test then writes settings or adds
 * objects of its own, and Build creates the level, wires the controller and runs the first frame.
 * After that Step and Run advance the game, and the test reads the public pointers. Those pointers
 * belong to the world: Fresh makes them stale until the next Build. The settings store lives as
 * long as the fixture, so values written for one Build are still there for the next.
 */
#pragma once
// A small level built in code for the input and camera tests: an 80 x 40 level marked by two "corner"
// objects, a robot two units tall (optionally rolling on a floor), the level camera, a HUD canvas with
// the six on-screen buttons laid out for the 800-unit reference width, the three screens, and the level
// controller with SceneController and InputControl. Settings in memory; one physics step per frame.

#include "engine/audio/SoundSource.h"
#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/core/World.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/SettingsStore.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Body2D.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/SurfaceMaterial.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/input/InputControl.h"
#include "game/level/PlayerControl.h"
#include "game/level/SceneController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace inputtest {

using engine::Vec2;
using engine::Vec3;

// The active scene's name, and also the key under which a saved result appears in the store.
constexpr const char* kScene = "Level-3";
constexpr float kFieldOfView = 60.0f;

// The defaults give a robot without physics in a 1280 x 720 window; tests name just the fields
// they change.
struct Options {
    bool corners = true;
    bool floor = false; // a physics robot on a long floor
    int width = 1280;
    int height = 720;
    Vec3 robotAt{10.0f, -5.0f, 0.0f};
    // Runs on the controller's InputControl after it is set up and before its first call.
    std::function<void(game::InputControl&)> configure = {};
};

// Members are public so that case tables can reach them through a reference from plain lambdas.
class InputControlWorld : public ::testing::Test {
public:
    // Declared before the world, which gets its address; members are destroyed in reverse order,
    // so the store and the assets outlast the world that uses them.
    engine::SettingsStore store{":memory:"};
    engine::AssetDatabase assets{std::string(ZARBO_TEST_FIXTURES) + "/../game/input/fixtures"};
    std::unique_ptr<engine::World> worldPtr;
    game::InputControl* input = nullptr;
    game::SceneController* controller = nullptr;
    game::PlayerControl* robot = nullptr;
    // Set by Build only with the floor option; read it only in tests that ask for the floor.
    engine::Body2D* body = nullptr;
    engine::Camera* camera = nullptr;
    engine::SceneObject* controllerObject = nullptr;
    engine::SceneObject* pauseMenu = nullptr;
    engine::SceneObject* failedScreen = nullptr;
    engine::SceneObject* completeScreen = nullptr;
    engine::Canvas* hud = nullptr;
    engine::Text* fps = nullptr;

    engine::World& world() { return *worldPtr; }
    engine::Input& in() { return engine::InputOf(world()); }

    void SetUp() override { Fresh(); }

    void Fresh(const char* scene = kScene) {
        worldPtr = std::make_unique<engine::World>();
        world().SetSettings(&store);
        world().SetAssets(&assets);
        // Reports success and adds nothing, so a change to another scene needs no scene file and
        // gives an empty scene under the new name.
        world().SetSceneLoader([](engine::World&, engine::Scene&) { return true; });
        world().CreateScene(scene);
    }

    engine::SceneObject* Object(const char* name, engine::SceneObject* parent = nullptr, Vec3 at = {}) {
        engine::SceneObject* o = world().CreateObject(name, parent);
        o->GetTransform().SetLocalPosition(at);
        return o;
    }

    // Made in memory, so no asset file is needed; the name is just a label for the reference.
    static engine::AssetRef<engine::SurfaceMaterial> Material(const char* name, float friction) {
        auto material = std::make_shared<engine::SurfaceMaterial>();
        material->friction = friction;
        return {name, material};
    }

    engine::AssetRef<engine::Sprite> Sprite(const char* name) {
        return {name, engine::Sprite::Load(assets, name)};
    }

    // A HUD element anchored at the canvas's bottom-left corner, in reference units.
    engine::SceneObject* Button(const char* name, engine::SceneObject* canvas, Vec2 at, float size) {
        engine::SceneObject* o = Object(name, canvas);
        auto* rect = o->AddComponent<engine::UiRect>();
        // With both anchors on the same point the size delta is the full size of the button and
        // does not depend on the canvas.
        rect->SetAnchorMin({0.0f, 0.0f});
        rect->SetAnchorMax({0.0f, 0.0f});
        // The pivot at the bottom-left corner keeps that corner in place when InputControl scales
        // the button: at 16 with size 64 and scale 1.3 it still starts at 16 and ends at 99.2.
        rect->SetPivot({0.0f, 0.0f});
        rect->SetAnchoredPosition(at);
        rect->SetSizeDelta({size, size});
        o->AddComponent<engine::Image>();
        return o;
    }

    // Starts hidden, since the tests take an active screen to mean that the game has paused or
    // ended.
    engine::SceneObject* Screen(const char* name) {
        engine::SceneObject* o = Object(name);
        o->SetActive(false);
        return o;
    }

    // Builds the level and runs its first frame.
    void Build(const Options& options = {}) {
        // Set before anything is built, because the button corners depend on the window size.
        in().SetScreenSize(options.width, options.height);
        world().BeginBuild();
        // Objects that a test added before Build lie below this index and are left out of the
        // creation calls at the end.
        const size_t before = world().ActiveScene()->Roots().size();
        if (options.corners) {
            for (Vec3 at : {Vec3{-40.0f, -20.0f, 0.0f}, Vec3{40.0f, 20.0f, 0.0f}})
                Object("corner", nullptr, at)->SetTag("corner");
        }
        if (options.floor) {
            // The floor is 2 thick, so its top lies 1.21 below the robot's centre, 0.01 under the
            // circle of radius 1.2. For a robot at -5 that is a top at -6.21 and a circle ending
            // at -6.2: no overlap at the start, and almost no fall.
            engine::SceneObject* floor = Object("floor", nullptr, {0.0f, options.robotAt.y - 2.21f, 0.0f});
            floor->SetLayer(9);
            floor->AddComponent<engine::BoxCollider>()->SetSize({400.0f, 2.0f});
        }
        engine::SceneObject* zarbo = Object("Zarbo", nullptr, options.robotAt);
        zarbo->SetLayer(8);
        zarbo->AddComponent<engine::SpriteRenderer>()->SetSprite(Sprite("robot"));
        if (options.floor) {
            body = zarbo->AddComponent<engine::Body2D>();
            zarbo->AddComponent<engine::CircleCollider>()->SetRadius(1.2f);
        }
        robot = zarbo->AddComponent<game::PlayerControl>();
        robot->zarboLowFriction = Material("low", 0.0f);
        robot->zarboHighFriction = Material("high", 1.0f);

        engine::SceneObject* cameraObject = Object("Main Camera");
        camera = cameraObject->AddComponent<engine::Camera>();
        camera->SetFieldOfView(kFieldOfView);

        engine::SceneObject* canvas = Object("HUD");
        hud = canvas->AddComponent<engine::Canvas>();
        engine::SceneObject* left = Button("left", canvas, {16.0f, 16.0f}, 64.0f);
        // The position is a placeholder that InputControl replaces with one next to the scaled
        // left button.
        engine::SceneObject* right = Button("right", canvas, {0.0f, 0.0f}, 64.0f);
        engine::SceneObject* jump = Button("jump", canvas, {680.0f, 16.0f}, 64.0f);
        engine::SceneObject* pause = Button("pause", canvas, {740.0f, 380.0f}, 48.0f);
        engine::SceneObject* mode = Button("mode", canvas, {16.0f, 380.0f}, 48.0f);
        engine::SceneObject* laser = Button("laser", canvas, {80.0f, 380.0f}, 48.0f);
        engine::SceneObject* fpsObject = Object("fps", canvas);
        fps = fpsObject->AddComponent<engine::Text>();

        pauseMenu = Screen("pause menu");
        failedScreen = Screen("failed");
        completeScreen = Screen("complete");

        controllerObject = Object("controller");
        controller = controllerObject->AddComponent<game::SceneController>();
        controller->player = zarbo;
        controller->pauseMenu = pauseMenu;
        controller->levelFailedScreen = failedScreen;
        controller->levelCompleteScreen = completeScreen;
        controller->playerBulletTemplate = {"Bolt", engine::Template::Load(assets, "Bolt")};
        input = controllerObject->AddComponent<game::InputControl>();
        input->player = zarbo;
        input->mainCam = camera;
        input->cameraTemplate = {"TestCamera", engine::Template::Load(assets, "TestCamera")};
        input->hudCanvas = hud;
        input->fpsUi = fps;
        input->leftButton = left;
        input->rightButton = right;
        input->jumpButton = jump;
        input->pauseButton = pause;
        input->moveNotShootButton = mode;
        input->laserButton = laser;
        input->touchscreenInExploreMode = controllerObject->AddComponent<engine::SoundSource>();
        input->touchscreenInShootingMode = controllerObject->AddComponent<engine::SoundSource>();
        input->ambiantSound = controllerObject->AddComponent<engine::SoundSource>();
        // Comes after all the fields are filled, so a test can override any of them, and before
        // the first call that reads them.
        if (options.configure) options.configure(*input);
        world().EndBuild();
        std::vector<engine::SceneObject*> built;
        // The new roots are copied to a list first, because the creation calls may add or destroy
        // objects and so change the scene's own list.
        for (size_t i = before; i < world().ActiveScene()->Roots().size(); ++i)
            built.push_back(world().ActiveScene()->Roots()[i].get());
        for (engine::SceneObject* root : built) world().OnCreateTree(*root);
        // The first frame is already over when Build returns, so tests see a level that has taken
        // one step.
        Step();
    }

    void Step(float frame = 0.02f) { world().Tick(frame); }
    void Run(float seconds, float frame = 0.02f) {
        // Rounds and does not cut off: 1.5 s at 1/30 s may come out just below 45 in floats, and
        // cutting would lose a frame.
        for (int i = 0; i < static_cast<int>(std::lround(seconds / frame)); ++i) Step(frame);
    }
    float Now() { return world().GetTime().Now(); }

    // Long enough for the camera to close in on the robot, and for the first shot to be allowed.
    void Settle() { Run(3.0f); }

    // Counts lines, so a fragment that occurs twice in one line counts once.
    static int LinesContaining(const engine::LogCapture& log, std::string_view fragment) {
        return static_cast<int>(
            std::count_if(log.Lines().begin(), log.Lines().end(),
                          [&](const std::string& line) { return line.find(fragment) != std::string::npos; }));
    }

    // The middle of a button, in screen pixels.
    static Vec2 Middle(const game::InputControl::Corners& c) { return (c[0].xy() + c[2].xy()) * 0.5f; }

    // Writes the mode directly, without the buttons; the controller can still change it in a later
    // step, as it does when the ammunition is 0.
    void Shooting(bool shooting) { controller->movingNotShooting = !shooting; }
    int ShotsFired() const { return controller->levelStats.shotsFiredByPlayer; }
    Vec3 CameraAt() const { return camera->GetTransform().Position(); }
    static float Tan() { return std::tan(kFieldOfView * 0.5f * std::numbers::pi_v<float> / 180.0f); }
    // Distance at which the robot (two units tall) fills `share` of a landscape screen's height.
    static float DistanceForShare(float share) { return 2.0f / (2.0f * Tan() * share); }
    // World units per screen pixel on the game plane, seen from distance `depth`.
    float WorldPerPixel(float depth) {
        // The visible height at that depth divided by the screen's height: at depth 10 and 720
        // pixels, 2 x 10 x 0.577 / 720, about 0.016 units for a pixel.
        return 2.0f * depth * std::tan(kFieldOfView * 0.5f * engine::kRadiansPerDegree) /
               static_cast<float>(in().ScreenHeight());
    }
};

} // namespace inputtest
