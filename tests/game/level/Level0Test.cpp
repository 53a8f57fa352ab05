// The first level as the game ships it: the scene file and its templates pass the checker, the robot
// arrives and stands on its wheels, and the kept replay plays the level from arrival to the exit. The
// robot template is also run alone on a floor, with no level controller, HUD or camera.

#include "engine/audio/SoundSource.h"
#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/core/World.h"
#include "engine/data/SceneLoader.h"
#include "engine/data/SettingsStore.h"
#include "engine/data/WatchList.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Body2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "game/common/PickupTypes.h"
#include "game/enemies/EnemyRobot.h"
#include "game/input/AutoZoom.h"
#include "game/input/InputControl.h"
#include "game/level/PlayerControl.h"
#include "game/level/SceneController.h"
#include "game/level/ShotObject.h"
#include "game/progress/LevelStatsToPersist.h"
#include "game/progress/PlayerProgress.h"
#include "game/spawning/EnemyReplenisher.h"
#include "tests/game/level/LevelRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace game;
using game::test::LevelRun;

namespace {

const std::string kReplay = std::string(ZARBO_REPLAYS_DIR) + "/Level-0.txt";
const std::string kRobotAlone =
    std::string(ZARBO_TEST_FIXTURES) + "/../game/level/fixtures/scenes/ZarboAlone.json";

// The robot's height above a floor it stands on upright: its wheels reach 1.4 below its centre.
constexpr float kStandingHeight = 1.4f;

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Screen buttons in pixels at 1280 x 720 (1.6 pixels a reference unit, the screen's centre at (640, 360)).
constexpr engine::Vec2 kResumeButton{640.0f - 170.0f * 1.6f, 360.0f - 40.0f * 1.6f};
constexpr engine::Vec2 kContinueButton{640.0f + 200.0f * 1.6f, 360.0f + 20.0f * 1.6f};

// A mouse click at `at`, early in a run.
std::string Click(engine::Vec2 at) {
    const std::string point = std::to_string(at.x) + " " + std::to_string(at.y);
    return "0.1 mouse down " + point + "\n0.15 mouse up " + point + "\n";
}

} // namespace

TEST(Level0, TheSceneAndEveryTemplateItNamesPassTheChecker) {
    const std::vector<std::string> problems = game::test::SceneProblems("Level-0");
    EXPECT_TRUE(problems.empty()) << problems.front();
}

TEST(Level0, TheRobotArrivesAtItsStartAndRestsOnTheFloor) {
    LevelRun level("Level-0");
    ASSERT_TRUE(level.loaded);
    const engine::Vec2 start = level.Body().Position();

    level.Run(1.0);
    EXPECT_FALSE(level.Robot().Owner().Find<engine::SpriteRenderer>()->Enabled()) << "still arriving";
    EXPECT_FALSE(level.Robot().landOnNonMetal->Enabled()) << "its touching the floor is silent while hidden";

    level.Run(4.0);
    PlayerControl& robot = level.Robot();
    EXPECT_TRUE(robot.Owner().Find<engine::SpriteRenderer>()->Enabled());
    EXPECT_TRUE(robot.onGround);
    EXPECT_TRUE(robot.onLevelGround);
    const engine::Vec2 at = level.Body().Position();
    EXPECT_NEAR(at.x, start.x, 0.01f);
    EXPECT_NEAR(at.y, kStandingHeight, 0.02f);
    EXPECT_NEAR(std::remainder(level.Body().Rotation(), 360.0f), 0.0f, 0.5f);
    EXPECT_EQ(level.Controller().robotHealth, 100);
}

TEST(Level0, TheReplayRollsFromTheArrivalToTheExitAndCompletesTheLevel) {
    LevelRun level("Level-0");
    ASSERT_TRUE(level.loaded);
    level.Run(14.0, ReadFile(kReplay));

    SceneController& controller = level.Controller();
    EXPECT_TRUE(controller.runEnded);
    EXPECT_EQ(controller.levelStats.levelStatus, LevelStatuses::completed);
    EXPECT_EQ(controller.levelStats.jewelsCollected, controller.levelStats.totalJewels);
    EXPECT_GT(controller.robotHealth, 0) << "the gun over the way may hit it once";
    EXPECT_EQ(controller.levelStats.pickupsCollected[static_cast<std::size_t>(PickupTypes::speed)], 1)
        << "the jump past the hanging wall takes the speed pickup";
    ASSERT_TRUE(controller.levelCompleteScreen);
    EXPECT_TRUE(controller.levelCompleteScreen->ActiveSelf());
    EXPECT_FALSE(controller.levelFailedScreen->ActiveSelf());
    EXPECT_FALSE(level.Robot().Owner().ActiveSelf()) << "the completion hides the robot";
    // Completion does not save; the completion screen's Continue button does, with the crystals.
    EXPECT_FALSE(level.store.HasKey("Level-0"));
    level.Run(0.5, Click(kContinueButton));
    const auto stored = LevelStatsToPersist::FromJsonText(level.store.GetString("Level-0"));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->levelStatus, LevelStatuses::completed);
    const auto progress = PlayerProgress::FromJsonText(level.store.GetString("PlayerProgress"));
    ASSERT_TRUE(progress);
    EXPECT_EQ(progress->totalJewelsEver, 2);
}

// The level's presence zones widen the view over the start and more over the mirror floor, where the
// shot off the mirror is taught, and go back to the usual size for the gun and the exit; its adjustment
// zones keep the floor out of the middle of the view, so that more of what lies above shows.
TEST(Level0, TheCameraZoomsAsTheRobotEntersEachZoneAndKeepsTheFloorLow) {
    LevelRun level("Level-0");
    ASSERT_TRUE(level.loaded);
    const auto ticks =
        level.Watch(11.0, "*.InputControl.zCamPos,Zarbo.Transform.position,Main Camera.Transform.position",
                    ReadFile(kReplay), 60.0f);
    const auto* zoom = level.world.FindFirst<AutoZoom>();
    ASSERT_TRUE(zoom);
    ASSERT_EQ(zoom->targetCameraZPositions.size(), 3u);
    const std::vector<float>& targets = zoom->targetCameraZPositions;
    const InputControl& input = *level.world.FindFirst<InputControl>();
    EXPECT_LT(targets[1], targets[0]) << "the mirror floor is seen from farther";
    EXPECT_LT(targets[0], input.proposedCameraZ);
    EXPECT_NEAR(targets[2], input.proposedCameraZ, 0.05f);

    auto robotX = [&](std::size_t i) { return ticks[i]["Zarbo.Transform.position"][0].get<float>(); };
    auto zoomAt = [&](std::size_t i) { return ticks[i]["*.InputControl.zCamPos"].get<float>(); };
    for (const auto& [zone, enteredAt] : {std::pair{1, 44.0f}, std::pair{2, 82.0f}}) {
        SCOPED_TRACE(zone);
        // The watch shows each step's end; the camera step sees where the robot was at its start.
        std::size_t in = 0;
        while (in < ticks.size() && robotX(in) < enteredAt) ++in;
        ASSERT_LT(in + 1, ticks.size());
        EXPECT_FLOAT_EQ(zoomAt(in), targets[static_cast<std::size_t>(zone - 1)]);
        EXPECT_FLOAT_EQ(zoomAt(in + 1), targets[static_cast<std::size_t>(zone)]) << "on the step it is in";
        // A second later the camera has got there.
        const std::size_t later = in + 50;
        ASSERT_LT(later, ticks.size());
        EXPECT_NEAR(ticks[later]["Main Camera.Transform.position"][2].get<float>(), zoomAt(in + 1), 0.5f);
    }

    // At 3 s the robot rolls along the start floor: the floor (y 0) lies at the bottom edge of the middle
    // 60 % of the view's height, well below the robot.
    const engine::Json& rolling = ticks[149];
    ASSERT_NEAR(rolling["t"].get<float>(), 3.0f, 1e-3f);
    const float cameraZ = rolling["Main Camera.Transform.position"][2].get<float>();
    const float halfHeight = std::fabs(cameraZ) * std::tan(30.0f * engine::kRadiansPerDegree);
    EXPECT_NEAR(rolling["Main Camera.Transform.position"][1].get<float>(), 0.3f * 2.0f * halfHeight, 0.05f);
    EXPECT_LT(rolling["Zarbo.Transform.position"][1].get<float>(), 2.0f);
}

// Escape pauses: the pause menu is shown, time stands still; its Resume button carries on.
TEST(Level0, EscapePausesAndThePauseMenusResumeButtonResumes) {
    LevelRun level("Level-0");
    ASSERT_TRUE(level.loaded);
    level.Run(3.0, "2.5 key down escape\n2.55 key up escape\n");
    SceneController& controller = level.Controller();
    EXPECT_TRUE(controller.pauseMenu->ActiveSelf());
    EXPECT_EQ(level.world.GetTime().timeScale, 0.0f);
    const float pausedAt = level.world.GetTime().Now();

    level.Run(1.0, Click(kResumeButton));
    EXPECT_FALSE(controller.pauseMenu->ActiveSelf());
    EXPECT_EQ(level.world.GetTime().timeScale, 1.0f);
    EXPECT_GT(level.world.GetTime().Now(), pausedAt);
    EXPECT_FALSE(level.world.FindFirst<InputControl>()->inputDisabled);
    level.Run(0.5);
    EXPECT_EQ(controller.levelStats.shotsFiredByPlayer, 0) << "the click on Resume is no shot";
}

// From the mirror floor a shot straight up bounces off the mirror panel onto the target: no miss. A shot
// into the floor is one.
TEST(Level0, AShotUpBouncesOffTheMirrorPanelOntoTheTarget) {
    for (const bool up : {true, false}) {
        LevelRun level("Level-0");
        ASSERT_TRUE(level.loaded);
        level.Run(2.5);
        level.Body().SetPosition({60.0f, kStandingHeight + 0.01f});
        level.Run(0.5);
        SceneController& controller = level.Controller();
        controller.FireBullet(up ? engine::Vec3{60.0f, 30.0f, 0.0f} : engine::Vec3{64.0f, -2.0f, 0.0f});
        level.Run(3.5);
        EXPECT_EQ(controller.levelStats.shotsFiredByPlayer, 1);
        EXPECT_EQ(controller.levelStats.shotsMissedByPlayer, up ? 0 : 1) << (up ? "up" : "down");
    }
}

// The magnet pickup beside the start: the robot takes it, jumps at the metal wall, clings, climbs it round
// the corner and hangs from the metal ceiling, standing still there when let go.
TEST(Level0, WithTheMagnetTheRobotClimbsTheMetalWallOntoTheCeiling) {
    LevelRun level("Level-0");
    ASSERT_TRUE(level.loaded);
    level.Run(3.1, "2.2 key down left\n2.7 key down space\n2.75 key up space\n");
    PlayerControl& robot = level.Robot();
    EXPECT_TRUE(robot.gotMagneticBoots);
    EXPECT_TRUE(robot.usingMagnetism) << "clinging to the wall";
    EXPECT_NEAR(std::remainder(level.Body().Rotation(), 360.0f), -90.0f, 1.0f);

    level.Run(3.0, "1.4 key up left\n");
    EXPECT_TRUE(robot.onMetal);
    EXPECT_TRUE(robot.usingMagnetism);
    EXPECT_NEAR(std::fabs(std::remainder(level.Body().Rotation(), 360.0f)), 180.0f, 1.0f) << "upside down";
    EXPECT_EQ(level.Body().GravityScale(), 0.0f);
    EXPECT_NEAR(level.Body().Velocity().Length(), 0.0f, 0.01f);
    EXPECT_NEAR(level.Body().Position().y, 24.0f - kStandingHeight, 0.05f) << "under the ceiling";
    EXPECT_LT(level.Controller().timeWithMagnetism, 20.0f) << "the magnet time runs while clinging";
}

// A failure destroys the robot for all to see: its parts fly apart from where it was, the explosions
// follow, and the health bar shows it empty while it explodes (it neither stays full nor refills).
TEST(Level0, AFailureBlowsTheRobotApartAndEmptiesTheHealthBar) {
    LevelRun level("Level-0");
    ASSERT_TRUE(level.loaded);
    level.Run(2.5);
    SceneController& controller = level.Controller();
    const engine::Vec2 robotAt = level.Body().Position();
    ASSERT_TRUE(controller.healthHUD);
    EXPECT_FLOAT_EQ(controller.healthHUD->FillAmount(), 1.0f);
    controller.ReduceZarboHealth(200);
    ASSERT_TRUE(controller.runEnded);

    level.Run(0.4);
    std::vector<engine::Vec3> pieces;
    level.world.ForEachObject([&](engine::SceneObject& o) {
        if (o.Find<ShotObject>()) pieces.push_back(o.GetTransform().Position());
    });
    ASSERT_GE(pieces.size(), 5u) << "the robot's parts";
    float left = 0.0f, right = 0.0f;
    for (const engine::Vec3& p : pieces) {
        left = std::min(left, p.x - robotAt.x);
        right = std::max(right, p.x - robotAt.x);
        EXPECT_LT(p.z, 0.0f) << "toward the viewer";
    }
    EXPECT_LT(left, -1.0f) << "apart, both ways";
    EXPECT_GT(right, 1.0f);
    for (int i = 0; i < 5; ++i) {
        EXPECT_FLOAT_EQ(controller.healthHUD->FillAmount(), 0.0f) << "at " << i * 0.5 << " s";
        level.Run(0.5);
    }
    EXPECT_TRUE(controller.levelFailedScreen->ActiveSelf());
    EXPECT_FLOAT_EQ(controller.healthHUD->FillAmount(), 0.0f);
    EXPECT_EQ(controller.robotHealth, 10000) << "immune while it explodes";
}

// The fixed gun on its ledge guards the way to the exit: a robot standing in its zone is shot, one at the
// start is not.
TEST(Level0, TheFixedGunHurtsTheRobotOnlyInItsZone) {
    for (const bool inZone : {false, true}) {
        LevelRun level("Level-0");
        ASSERT_TRUE(level.loaded);
        level.Run(2.5);
        if (inZone) level.Body().SetPosition({96.0f, kStandingHeight + 0.01f});
        level.Run(12.0);
        if (inZone)
            EXPECT_LT(level.Controller().robotHealth, 100);
        else
            EXPECT_EQ(level.Controller().robotHealth, 100);
    }
}

// The arrival on the start floor, which is "landable": the hidden robot rests there upright (its
// look-ahead from rest finds the floor without a normal) and a jump asked for meanwhile is served once it
// is shown, whatever the frame rate.
TEST(Level0, AJumpAskedForDuringTheArrivalIsServedAtAnyFrameRate) {
    for (const float fps : {30.0f, 50.0f, 60.0f, 144.0f}) {
        SCOPED_TRACE(fps);
        LevelRun level("Level-0");
        ASSERT_TRUE(level.loaded);
        const auto ticks = level.Watch(3.5, "Zarbo.Body2D.rotation,Zarbo.Transform.position",
                                       "1.0 key down space\n1.1 key up space\n", fps);
        ASSERT_FALSE(ticks.empty());
        float worstTurn = 0.0f, highest = 0.0f;
        for (const engine::Json& tick : ticks) {
            const float rotation = tick["Zarbo.Body2D.rotation"].get<float>();
            if (tick["t"].get<float>() < 2.0f)
                worstTurn = std::max(worstTurn, std::fabs(std::remainder(rotation, 360.0f)));
            highest = std::max(highest, tick["Zarbo.Transform.position"][1].get<float>());
        }
        EXPECT_LT(worstTurn, 1.0f) << "turned over on the floor while hidden";
        EXPECT_GT(highest - kStandingHeight, 12.0f) << "the jump asked for during the arrival";
    }
}

// The enemy host's robot patrols the shelf above the start by its program and stays up there.
TEST(Level0, TheEnemyRobotPatrolsTheShelfAboveTheStart) {
    LevelRun level("Level-0");
    ASSERT_TRUE(level.loaded);
    auto* enemy = level.world.FindFirst<EnemyRobot>();
    ASSERT_NE(enemy, nullptr);
    EXPECT_NE(enemy->Owner().Parent()->Find<EnemyReplenisher>(), nullptr) << "a child of the enemy host";
    float lowest = 1e9f, left = 1e9f, right = -1e9f;
    for (int second = 0; second < 20; ++second) {
        level.Run(1.0);
        const engine::Vec3 at = enemy->GetTransform().Position();
        lowest = std::min(lowest, at.y);
        left = std::min(left, at.x);
        right = std::max(right, at.x);
    }
    EXPECT_GT(lowest, 27.0f) << "on the shelf";
    EXPECT_LT(left, -30.0f);
    EXPECT_GT(right, -18.0f);
    EXPECT_EQ(level.Controller().robotHealth, 100) << "out of reach of the robot at the start";
}

// The template alone on a floor: no controller, HUD, camera or arrival, so it is shown from the start.
TEST(Level0, TheRobotTemplateStandsRollsAndJumpsWithoutALevelController) {
    LevelRun alone(kRobotAlone);
    ASSERT_TRUE(alone.loaded);
    alone.Run(1.0);
    PlayerControl& robot = alone.Robot();
    EXPECT_TRUE(robot.onGround);
    EXPECT_NEAR(alone.Body().Position().y, kStandingHeight, 0.02f);

    for (int step = 0; step < 50; ++step) {
        robot.pressingRight();
        alone.world.Tick(0.02f);
    }
    EXPECT_NEAR(alone.Body().Velocity().x, 18.0f, 0.5f) << "full steering rolls at 18 units a second";
    EXPECT_NEAR(alone.Body().Velocity().y, 0.0f, 0.1f);
    EXPECT_NEAR(std::remainder(alone.Body().Rotation(), 360.0f), 0.0f, 1.0f) << "it does not tip over";
    EXPECT_TRUE(robot.Owner().Find<engine::SpriteRenderer>()->FlipX()) << "facing right";

    alone.Run(2.0);
    EXPECT_NEAR(alone.Body().Velocity().x, 0.0f, 0.1f) << "let go, it grips the floor and stops";
    robot.TriggerJump();
    alone.world.Tick(0.02f);
    EXPECT_GT(alone.Body().Velocity().y, 45.0f);
    alone.Run(8.0);
    EXPECT_TRUE(robot.onGround) << "it lands on its wheels again";
    EXPECT_NEAR(std::remainder(alone.Body().Rotation(), 360.0f), 0.0f, 1.0f);
    EXPECT_FALSE(alone.log.Contains("Scene: ")) << "no problem with the scene data";
}

namespace {

// The robot's fall: the project's gravity times the robot's gravity scale.
constexpr float kFall = 9.81f * PlayerControl::gScale;

struct Flight {
    float rise = 0.0f;
    float airtime = 0.0f;
};

// A jump from standing still, stepped until the robot stands on the floor again.
Flight JumpFromRest(LevelRun& alone) {
    engine::Body2D& body = alone.Body();
    const float standing = body.Position().y;
    alone.Robot().TriggerJump();
    Flight flight;
    int steps = 0;
    do {
        alone.world.Tick(0.02f);
        ++steps;
        flight.rise = std::max(flight.rise, body.Position().y - standing);
    } while (body.Position().y > standing + 0.05f && steps < 500);
    flight.airtime = static_cast<float>(steps) * 0.02f;
    return flight;
}

} // namespace

// Jumps last about a second: 50 up rises v^2 / 2g and lands 2v / g later, a superjump of 75 likewise.
TEST(Level0, TheRobotTemplateJumpsAboutThirteenHighForAboutASecond) {
    for (const float speed : {50.0f, 75.0f}) {
        SCOPED_TRACE(speed);
        LevelRun alone(kRobotAlone);
        ASSERT_TRUE(alone.loaded);
        alone.Run(1.0);
        alone.Robot().superjumps = speed > 50.0f ? 1 : 0;
        const Flight flight = JumpFromRest(alone);
        const float rise = speed * speed / (2.0f * kFall);
        const float airtime = 2.0f * speed / kFall;
        EXPECT_NEAR(flight.rise, rise, 0.05f * rise);
        EXPECT_NEAR(flight.airtime, airtime, 0.05f * airtime);
        alone.world.Tick(0.02f);
        EXPECT_TRUE(alone.Robot().onGround);
    }
}

// Without drag the wheels' drive is the speed: 18, and 27 with the speed power-up, less the little that
// the floor's grip on the freely rolling robot (friction 0.05 against 0.4) takes in each step.
TEST(Level0, TheRobotTemplateRollsAtEighteenAndTwentySevenWithSpeed) {
    for (const bool speedy : {false, true}) {
        SCOPED_TRACE(speedy);
        LevelRun alone(kRobotAlone);
        ASSERT_TRUE(alone.loaded);
        alone.Run(1.0);
        PlayerControl& robot = alone.Robot();
        robot.gotSpeedyBoots = speedy;
        const auto roll = [&](int steps) {
            for (int step = 0; step < steps; ++step) {
                robot.pressingRight();
                alone.world.Tick(0.02f);
            }
        };
        roll(25);
        const float from = alone.Body().Position().x;
        roll(50);
        EXPECT_NEAR(alone.Body().Position().x - from, speedy ? 27.0f : 18.0f, 0.3f) << "in a second";
        EXPECT_NEAR(alone.Body().Velocity().y, 0.0f, 0.01f);
    }
}
