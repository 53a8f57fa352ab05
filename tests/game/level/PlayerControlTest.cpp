// The robot's motion in small worlds built in code: a round robot on platforms of layer 9 (flat ground,
// slopes, walls and ceilings with their tags), under the project's gravity, one physics step per frame.

#include "game/level/PlayerControl.h"
#include "engine/animation/AnimationController.h"
#include "engine/animation/AnimationGraph.h"
#include "engine/audio/SoundClip.h"
#include "engine/audio/SoundSource.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/SceneLoader.h"
#include "engine/physics/Body2D.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/SurfaceMaterial.h"
#include "engine/render/SpriteRenderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

using namespace game;
using engine::Vec2;

namespace {

// Builds a fresh world for each situation, lays tilted boxes as floors, walls and ceilings, sets a
// round robot on or above them and advances time one physics step at a time. Cases steer by
// calling the robot's press methods before a step and then read its flags, the body's velocity and
// the material in use. Geometry comes from a surface angle: Platform puts a face there and RobotOn
// rests the robot against it with the same tilt. Platforms and robot belong to the current world,
// so both must be built again after Fresh.
constexpr float kRadius = 1.2f;
// The robot's fall: the project's gravity (9.81) times the robot's gravity scale (9.81).
constexpr float kFall = 9.81f * PlayerControl::gScale;
constexpr int kPlatforms = 9;

// The name travels with the reference, and the cases tell the two grips apart by it through the
// body's Material().name.
engine::AssetRef<engine::SurfaceMaterial> Material(const char* name, float friction) {
    auto material = std::make_shared<engine::SurfaceMaterial>();
    material->friction = friction;
    return {name, material};
}

// A vector of length `amount` pointing `degrees` counter-clockwise from +x. A surface tilted by a
// has its outward normal at a + 90: for level ground Along(90, 1) is (0, 1).
Vec2 Along(float degrees, float amount) {
    const double r = degrees * std::numbers::pi / 180.0;
    return {static_cast<float>(std::cos(r) * amount), static_cast<float>(std::sin(r) * amount)};
}

class PlayerControlTest : public ::testing::Test {
protected:
    // Owns everything `robot` and `body` point at. Fresh replaces the world without resetting
    // those two, so they must not be used again until Robot or RobotOn has run.
    std::unique_ptr<engine::World> worldPtr;
    PlayerControl* robot = nullptr;
    engine::Body2D* body = nullptr;
    // Both materials outlive Fresh and are handed to every robot built, so a table of cases shares
    // them.
    engine::AssetRef<engine::SurfaceMaterial> low = Material("low", 0.0f);
    engine::AssetRef<engine::SurfaceMaterial> high = Material("high", 1.0f);

    engine::World& world() { return *worldPtr; }

    void SetUp() override { Fresh(); }

    // An empty level; the cases of a table each start from one.
    void Fresh() {
        worldPtr = std::make_unique<engine::World>();
        world().CreateScene("Level-0");
    }

    // A box whose top face is centred on `top` and tilted by `angle` degrees.
    engine::SceneObject* Platform(Vec2 top, float width, float angle, const char* tag = "Untagged") {
        const float thickness = 2.0f;
        // Steps back from the face by half the thickness, against the normal. Angle 90 at (2, 0)
        // gives centre (3, 0), a wall to the right facing left; 180 at (0, 10) gives (0, 11), a
        // ceiling; 270 makes a wall facing right.
        const Vec2 centre = top - Along(angle + 90.0f, thickness / 2.0f);
        world().BeginBuild();
        engine::SceneObject* o = world().CreateObject(tag);
        o->SetTag(tag);
        o->SetLayer(kPlatforms);
        o->GetTransform().SetLocalPosition({centre.x, centre.y, 0.0f});
        o->GetTransform().SetLocalAngles({0.0f, 0.0f, angle});
        o->AddComponent<engine::BoxCollider>()->SetSize({width, thickness});
        world().EndBuild();
        world().OnCreateTree(*o);
        return o;
    }

    // The robot resting on a surface through `contact` whose outward normal points at `angle` + 90.
    // `more` adds components to the robot before it wakes.
    using Extra = std::function<void(engine::SceneObject&)>;
    void RobotOn(Vec2 contact, float angle, const Extra& more = {}) {
        // The centre lies one radius plus a gap of 0.01 out along the normal, so the circle starts
        // close to the surface without overlapping it. On the wall at (2, 0) with angle 90 that is
        // (0.79, 0), the robot's own up pointing left, away from the wall.
        Robot(contact + Along(angle + 90.0f, kRadius + 0.01f), angle, more);
    }

    void Robot(Vec2 position, float rotation, const Extra& more = {}) {
        world().BeginBuild();
        engine::SceneObject* o = world().CreateObject("Zarbo");
        o->SetLayer(8);
        o->GetTransform().SetLocalPosition({position.x, position.y, 0.0f});
        o->GetTransform().SetLocalAngles({0.0f, 0.0f, rotation});
        body = o->AddComponent<engine::Body2D>();
        o->AddComponent<engine::CircleCollider>()->SetRadius(kRadius);
        robot = o->AddComponent<PlayerControl>();
        robot->zarboLowFriction = low;
        robot->zarboHighFriction = high;
        // Runs after the robot's own components exist and before OnCreateTree, so `more` can find
        // PlayerControl on the object and fill its references in time for the wake-up.
        if (more) more(*o);
        world().EndBuild();
        world().OnCreateTree(*o);
    }

    // One frame of one physics step.
    void Step() {
        // The cases count time in steps, so a tick that made none or two would shift all their
        // numbers. The assertion ends only this helper, not the case calling it.
        const uint64_t before = world().GetTime().fixedStepCount;
        world().Tick(0.02f);
        ASSERT_EQ(world().GetTime().fixedStepCount, before + 1);
    }
    void Run(float seconds) {
        // Rounded rather than cut off, because 0.02 has no exact float form and a quotient just
        // under a whole number would lose a step. 0.6 s is 30 steps.
        for (int i = 0; i < static_cast<int>(std::lround(seconds / 0.02f)); ++i) Step();
    }
    // Steering has to be renewed before each step: a step without a press ends it, which is why
    // holding is a loop and not one call.
    void HoldRight(float seconds) {
        for (int i = 0; i < static_cast<int>(std::lround(seconds / 0.02f)); ++i) {
            robot->pressingRight();
            Step();
        }
    }
    float Now() { return world().GetTime().Now(); }
};

TEST_F(PlayerControlTest, HeldSteeringRampsToFullSpeedOnLevelGround) {
    for (const bool speedy : {false, true}) {
        SCOPED_TRACE(speedy ? "with speed" : "without");
        Fresh();
        Platform({0.0f, 0.0f}, 400.0f, 0.0f);
        RobotOn({-150.0f, 0.0f}, 0.0f);
        // Lets the robot close the 0.01 gap and come to rest before the ramp is measured.
        Run(0.2f);
        robot->gotSpeedyBoots = speedy;
        for (int i = 1; i <= 12; ++i) {
            robot->pressingRight();
            // Each press adds a tenth up to 1: the third gives 0.3, the tenth 1.0, and the last
            // two stay there. The velocity checked after the loop is therefore that of full
            // steering, 18, or half as much again with `gotSpeedyBoots`.
            EXPECT_NEAR(robot->directionFromOnScreen, std::fmin(0.1f * static_cast<float>(i), 1.0f), 1e-5f)
                << i;
            Step();
        }
        EXPECT_TRUE(robot->onGround);
        EXPECT_TRUE(robot->onLevelGround);
        EXPECT_NEAR(body->Velocity().x, speedy ? 27.0f : 18.0f, 0.05f);
        EXPECT_NEAR(body->Velocity().y, 0.0f, 0.3f);
        EXPECT_EQ(body->Material().name, "low") << "a steered robot rolls freely";
    }
}

TEST_F(PlayerControlTest, ReversingStartsFromStandstillAndReleasingStopsAndGrips) {
    Platform({0.0f, 0.0f}, 400.0f, 0.0f);
    RobotOn({0.0f, 0.0f}, 0.0f);
    Run(0.2f);
    // Five presses bring the steering to 0.5. The opposite press must then give -0.1, a new ramp
    // from zero, and not 0.4.
    HoldRight(0.1f);
    robot->pressingLeft();
    EXPECT_NEAR(robot->directionFromOnScreen, -0.1f, 1e-6f);
    Step();
    // The first step carries the left press; the second has none, so steering falls to zero and
    // the gripping material returns.
    Step();
    EXPECT_EQ(robot->directionFromOnScreen, 0.0f);
    EXPECT_EQ(robot->deltaHor, 0.0f);
    EXPECT_EQ(body->Material().name, "high");
}

TEST_F(PlayerControlTest, SteeringIsLimitedBySpeedLimiter) {
    Platform({0.0f, 0.0f}, 400.0f, 0.0f);
    RobotOn({0.0f, 0.0f}, 0.0f);
    robot->speedLimiter = 0.35f;
    // No step runs in between: the presses alone build up the steering. Ten would reach -1 without
    // the limiter.
    for (int i = 0; i < 10; ++i) robot->pressingLeft();
    EXPECT_FLOAT_EQ(robot->directionFromOnScreen, -0.35f);
}

TEST_F(PlayerControlTest, JumpsAlongLocalUpAndSpendsSuperjumpsFirst) {
    struct Case {
        int superjumps;
        float boost;
        int left;
    };
    // With three superjumps one is spent for the stronger boost of 75; with none the plain boost
    // is 50 and the count stays at 0 instead of going negative.
    for (const Case c : {Case{3, 75.0f, 2}, Case{0, 50.0f, 0}}) {
        SCOPED_TRACE(c.superjumps);
        Fresh();
        Platform({0.0f, 0.0f}, 40.0f, 0.0f);
        RobotOn({0.0f, 0.0f}, 0.0f);
        robot->superjumps = c.superjumps;
        // Longer than the pause needed between jumps, which the table of dropped requests places
        // between 0.4 and 0.6 s.
        Run(0.6f);
        const Vec2 before = body->Velocity();
        robot->TriggerJump();
        Step();
        EXPECT_FALSE(robot->jumpTriggered);
        EXPECT_EQ(robot->superjumps, c.left);
        // The boost is added to the velocity the robot had, and the same step also takes off one
        // step of gravity, about 1.92. A plain jump so ends near 48.1 and a superjump near 73.1.
        EXPECT_NEAR(body->Velocity().y - before.y, c.boost - kFall * 0.02f, 0.05f);
        EXPECT_NEAR(body->Velocity().x, before.x, 0.05f);
        EXPECT_NEAR(robot->timeOfLastJump, Now(), 0.021f);
    }
}

TEST_F(PlayerControlTest, JumpRequestsThatCannotBeServedAreDropped) {
    struct Case {
        const char* name;
        float sinceLastJump;
        float speed;
        bool stunned;
        bool served;
    };
    // The first four rows come in pairs on either side of a limit, the pause since the last jump
    // and the speed, so moving either limit past its pair turns a row. The stunned row would pass
    // on both counts and is refused for the stun alone.
    const Case cases[] = {
        {"0.4 s after a jump", 0.4f, 0.0f, false, false},
        {"0.6 s after a jump", 0.6f, 0.0f, false, true},
        {"at speed 30", 1.0f, 30.0f, false, false},
        {"at speed 29", 1.0f, 29.0f, false, true},
        {"stunned", 1.0f, 0.0f, true, false},
    };
    // One world serves all rows here, so each row has to put back what it changed.
    Platform({0.0f, 0.0f}, 4000.0f, 0.0f);
    RobotOn({0.0f, 0.0f}, 0.0f);
    Run(1.2f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        body->SetVelocity({c.speed, 0.0f});
        // Served at the next step, whose time is one step on.
        robot->timeOfLastJump = Now() + 0.02f - c.sinceLastJump;
        robot->robotStunnedUntil = c.stunned ? Now() + 1.0f : 0.0f;
        robot->TriggerJump();
        Step();
        EXPECT_FALSE(robot->jumpTriggered);
        // A served jump leaves the robot rising at 48 or more, a refused one near zero, so 10
        // parts the two clearly.
        EXPECT_EQ(body->Velocity().y > 10.0f, c.served);
        body->SetVelocity({});
        // A served jump has left the floor by now. The robot goes back to resting height at its
        // present x, and the short run lets it find the ground again; otherwise the next request
        // would be refused for want of ground.
        body->SetPosition({body->Position().x, kRadius + 0.01f});
        Run(0.1f);
    }
}

TEST_F(PlayerControlTest, AJumpInTheAirIsDropped) {
    Robot({0.0f, 50.0f}, 0.0f);
    Run(0.6f);
    robot->TriggerJump();
    Step();
    // The request is cleared rather than kept for the landing, whereas that of a hidden robot
    // waits until it is shown.
    EXPECT_FALSE(robot->jumpTriggered);
    EXPECT_LT(body->Velocity().y, 0.0f);
}

TEST_F(PlayerControlTest, SteersOnSlopesItCanHoldOnly) {
    struct Case {
        const char* name;
        float angle;
        const char* tag;
        bool steers;
    };
    // The rows bracket the steepest slope that can be steered on: between 45 and 55 degrees on a
    // plain surface, between 30 and 40 on a mirror. 320 is a slope of 40 degrees falling to the
    // right, so the angle has to be taken around the full circle.
    const Case cases[] = {
        {"45", 45.0f, "Untagged", true},       {"320", 320.0f, "Untagged", true},
        {"55", 55.0f, "Untagged", false},      {"mirror 30", 30.0f, "mirror", true},
        {"mirror 40", 40.0f, "mirror", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        Platform({0.0f, 0.0f}, 200.0f, c.angle, c.tag);
        RobotOn({0.0f, 0.0f}, c.angle);
        // Steer from the first step, before the unsteered robot starts rolling down and turns.
        robot->timeOfLastJump = -1.0f;
        // The single press that follows lifts this to 1.0, so full speed can be expected after
        // just one step.
        robot->directionFromOnScreen = 0.9f;
        HoldRight(0.02f);
        ASSERT_TRUE(robot->onGround);
        EXPECT_EQ(robot->onMirror, std::string(c.tag) == "mirror");
        // Set along the slope at 18, less what one step of gravity and grip took off.
        const Vec2 v = body->Velocity();
        // Splits the velocity into its parts along the slope and along its normal. Exact steering
        // at 45 degrees is (12.73, 12.73), which gives 18 along and 0 across; gravity changes the
        // first by about 1.4 in a step, well inside the tolerance of 3.
        const float along = Vec2::Dot(v, Along(c.angle, 1.0f));
        const float across = Vec2::Dot(v, Along(c.angle + 90.0f, 1.0f));
        // Both parts must fit for the robot to count as steered, and the rows that cannot steer
        // must fail at least one of them.
        EXPECT_EQ(std::fabs(across) < 0.5f && std::fabs(along - 18.0f) < 3.0f, c.steers)
            << v.x << ", " << v.y;
    }
}

TEST_F(PlayerControlTest, MagnetHoldsTheRobotStillOnAVerticalMetalWall) {
    Platform({2.0f, 0.0f}, 40.0f, 90.0f, "metal");
    RobotOn({2.0f, 0.0f}, 90.0f);
    robot->gotMagneticBoots = true;
    Run(0.2f);
    // Taken after settling, so only later drift counts. With gravity still on, a free fall over
    // the next second would cover about 48 units.
    const Vec2 held = body->Position();
    Run(1.0f);
    EXPECT_TRUE(robot->onMetal);
    EXPECT_FALSE(robot->onLevelGround);
    EXPECT_TRUE(robot->usingMagnetism);
    EXPECT_EQ(body->GravityScale(), 0.0f);
    EXPECT_NEAR(body->Position().x, held.x, 0.01f);
    EXPECT_NEAR(body->Position().y, held.y, 0.01f);
}

TEST_F(PlayerControlTest, LevelMetalUsesNoMagnetTime) {
    Platform({0.0f, 0.0f}, 40.0f, 0.0f, "metal");
    RobotOn({0.0f, 0.0f}, 0.0f);
    robot->gotMagneticBoots = true;
    Run(0.3f);
    // Gravity is off here just as on the wall, so the cling does work; what differs on level metal
    // is that `usingMagnetism` stays false.
    EXPECT_EQ(body->GravityScale(), 0.0f);
    EXPECT_FALSE(robot->usingMagnetism);
}

TEST_F(PlayerControlTest, AStunnedRobotLosesTheClingAndFallsOffAMetalCeiling) {
    Platform({0.0f, 10.0f}, 40.0f, 180.0f, "metal");
    RobotOn({0.0f, 10.0f}, 180.0f);
    robot->gotMagneticBoots = true;
    robot->timeOfLastJump = -1.0f; // clinging from the first step
    Run(0.5f);
    const float clingingAt = body->Position().y;
    EXPECT_TRUE(robot->usingMagnetism);
    // The stun outlasts the half second watched, so the cling cannot return before the fall is
    // measured. A free fall of that length covers about 12 units, far beyond the 0.5 asked for.
    robot->robotStunnedUntil = Now() + 1.0f;
    Run(0.5f);
    EXPECT_FALSE(robot->usingMagnetism);
    EXPECT_EQ(body->GravityScale(), PlayerControl::gScale);
    EXPECT_LT(body->Position().y, clingingAt - 0.5f);
}

TEST_F(PlayerControlTest, WallsHitInTheAirPushTheRobotOff) {
    struct Case {
        const char* tag;
        int layer;
        float bounce;
        bool inhibitsLeft;
    };
    // Tagged and plain walls on the platform layer both push off at 10, but only the tagged ones
    // block left steering. The same plain wall on layer 10 pushes twice as hard.
    for (const Case c : {Case{"landable", kPlatforms, 10.0f, true}, Case{"mirror", kPlatforms, 10.0f, true},
                         Case{"Untagged", kPlatforms, 10.0f, false}, Case{"Untagged", 10, 20.0f, false}}) {
        SCOPED_TRACE(std::string(c.tag) + " on layer " + std::to_string(c.layer));
        Fresh();
        Platform({-2.0f, 30.0f}, 80.0f, 270.0f, c.tag)->SetLayer(c.layer);
        Robot({0.0f, 30.0f}, 0.0f);
        Step();
        // Thrown at the wall before it has fallen far.
        body->SetVelocity({-20.0f, 0.0f});
        // Stops at the first step that ends without leftward motion, so the velocity read is the
        // one the hit has just set. One step more would add gravity's 1.92 to the vertical part.
        // The limit of 50 ends the loop if the wall is missed.
        for (int i = 0; i < 50 && body->Velocity().x < 0.0f; ++i) Step();
        EXPECT_NEAR(body->Velocity().x, c.bounce, 1e-4f);
        // Zero although the robot was falling: the push replaces the whole velocity and does not
        // merely turn its horizontal part around.
        EXPECT_NEAR(body->Velocity().y, 0.0f, 1e-4f);
        EXPECT_EQ(robot->inhibitLeft, c.inhibitsLeft);
        EXPECT_FALSE(robot->inhibitRight);
    }
}

TEST_F(PlayerControlTest, ALandableWallOnTheLeftBouncesTheRobotAndBlocksLeftSteeringAWhile) {
    Platform({-2.0f, 30.0f}, 80.0f, 270.0f, "landable");
    Robot({0.0f, 30.0f}, 0.0f);
    Step();
    body->SetVelocity({-20.0f, 0.0f});
    for (int i = 0; i < 50 && !robot->inhibitLeft; ++i) Step();
    ASSERT_TRUE(robot->inhibitLeft);
    EXPECT_NEAR(body->Velocity().x, 10.0f, 1e-4f);
    EXPECT_NEAR(body->Velocity().y, 0.0f, 1e-4f);
    const float bounced = body->Velocity().x;
    // Thirteen steps are 0.26 s and the block must still hold; the next loop allows five more. The
    // block therefore ends between 0.26 and 0.36 s after the bounce.
    for (int i = 0; i < 13; ++i) {
        robot->pressingLeft();
        Step();
    }
    EXPECT_TRUE(robot->inhibitLeft);
    EXPECT_FLOAT_EQ(body->Velocity().x, bounced) << "no left force while inhibited";
    for (int i = 0; i < 5 && robot->inhibitLeft; ++i) {
        robot->pressingLeft();
        Step();
    }
    EXPECT_FALSE(robot->inhibitLeft);
    // The same press that changed nothing during the block must now slow the rightward drift.
    robot->pressingLeft();
    Step();
    EXPECT_LT(body->Velocity().x, bounced);
}

TEST_F(PlayerControlTest, TurnsToLandSquareOnlyAboveTaggedSurfaces) {
    for (const char* tag : {"landable", "Untagged"}) {
        SCOPED_TRACE(tag);
        Fresh();
        const bool turns = std::string(tag) == "landable";
        Platform({0.0f, 0.0f}, 40.0f, 0.0f, tag);
        Robot({0.0f, 8.0f}, 40.0f);
        body->SetVelocity({0.0f, -20.0f});
        bool frozeInAir = false;
        for (int i = 0; i < 40 && !robot->onGround; ++i) {
            Step();
            // Sampled only while the robot is off the ground, so a freeze at the moment of
            // touching down does not count.
            frozeInAir = frozeInAir || (!robot->onGround && body->FreezeRotation());
        }
        ASSERT_TRUE(robot->onGround);
        // Brings the angle into 0 to 360. A slight tilt to the right, -0.5, becomes 359.5, so
        // upright has to be accepted at both ends of the range.
        const float upright = std::fmod(body->Rotation() + 360.0f, 360.0f);
        if (turns) {
            EXPECT_TRUE(upright < 1.0f || upright > 359.0f) << body->Rotation();
            EXPECT_TRUE(frozeInAir);
        } else {
            EXPECT_NEAR(upright, 40.0f, 1.0f);
            EXPECT_FALSE(frozeInAir);
        }
        Step();
        EXPECT_FALSE(body->FreezeRotation()) << "the ground rays free the rotation again";
    }
}

TEST_F(PlayerControlTest, ARobotOnItsSideInALandableCornerIsKickedOut) {
    Platform({0.0f, 0.0f}, 40.0f, 0.0f);
    // The wall's face stands at x = 1.21 and reaches down to the floor. Turned by 90 degrees, the
    // robot has its up pointing left and its underside against this wall while it lies on the
    // floor.
    Platform({kRadius + 0.01f, 10.0f}, 20.0f, 90.0f, "landable");
    Robot({0.0f, kRadius + 0.01f}, 90.0f);
    bool kicked = false;
    for (int i = 0; i < 25 && !kicked; ++i) {
        Step();
        const Vec2 v = body->Velocity();
        // The kick sets exactly (-10, 10), away from the wall and upwards. It has to be caught in
        // the step that gives it, since the next step's gravity already changes the vertical part.
        kicked = std::fabs(v.x + 10.0f) < 1e-4f && std::fabs(v.y - 10.0f) < 1e-4f;
    }
    EXPECT_TRUE(kicked);
}

TEST_F(PlayerControlTest, FacesItsSteeringAndWhileHiddenIgnoresItAndKeepsAJumpWaiting) {
    Platform({0.0f, 0.0f}, 400.0f, 0.0f);
    engine::SpriteRenderer* sprite = nullptr;
    RobotOn({0.0f, 0.0f}, 0.0f,
            [&](engine::SceneObject& o) { sprite = o.AddComponent<engine::SpriteRenderer>(); });
    // Waits out the pause between jumps, so the request made later is held back by the hiding and
    // not by the time.
    Run(0.6f);
    HoldRight(0.04f);
    EXPECT_TRUE(sprite->FlipX()) << "the unflipped sprite faces left";
    robot->pressingLeft();
    Step();
    EXPECT_FALSE(sprite->FlipX());

    // Switching off the sprite is what hides the robot; its body goes on being simulated.
    sprite->SetEnabled(false);
    const float direction = robot->directionFromOnScreen;
    robot->pressingRight();
    EXPECT_EQ(robot->directionFromOnScreen, direction);
    EXPECT_FALSE(robot->rightPressed);
    robot->TriggerJump();
    Run(0.2f);
    EXPECT_FALSE(robot->onGround) << "a hidden robot stands on nothing";
    EXPECT_TRUE(robot->jumpTriggered);
    EXPECT_LT(body->Velocity().y, 1.0f);

    // Served at the first step it is shown, on the ground found then.
    sprite->SetEnabled(true);
    Step();
    EXPECT_FALSE(robot->jumpTriggered);
    EXPECT_GT(body->Velocity().y, 40.0f) << "the waiting jump is served once the robot is shown";
}

TEST_F(PlayerControlTest, SoundsFollowTheSurfaceAndTheMotion) {
    // Long enough to be still sounding when checked: from a height of 3 the robot touches down
    // after about 0.2 s, and the check comes some 0.4 s later.
    const auto clip = std::make_shared<engine::SoundClip>("beep", std::vector<float>(22050, 0.1f));
    // Each sound of the robot on a source of its own.
    const auto sounds = [&](engine::SceneObject& o) {
        PlayerControl& control = *o.Find<PlayerControl>();
        // One source for each sound, so that IsPlaying tells which of them was started; on a
        // shared source they could not be told apart.
        for (auto slot :
             {&PlayerControl::landOnMetal, &PlayerControl::landOnNonMetal, &PlayerControl::landOnMirror,
              &PlayerControl::zarboMoving, &PlayerControl::zarboJumps}) {
            auto* source = o.AddComponent<engine::SoundSource>();
            source->SetClip(clip);
            control.*slot = source;
        }
    };
    struct Case {
        const char* tag;
        // Names the slot rather than a source, because every row builds a new robot with sources
        // of its own.
        engine::Ref<engine::SoundSource> PlayerControl::*landing;
    };
    for (const Case c :
         {Case{"metal", &PlayerControl::landOnMetal}, Case{"landable", &PlayerControl::landOnNonMetal},
          Case{"mirror", &PlayerControl::landOnMirror}}) {
        SCOPED_TRACE(c.tag);
        Fresh();
        Platform({0.0f, 0.0f}, 400.0f, 0.0f, c.tag);
        Robot({0.0f, 3.0f}, 0.0f, sounds);
        Run(0.6f);
        EXPECT_TRUE((robot->*c.landing)->IsPlaying());
        // Adds up the three flags: exactly one landing sound may play, so the expected one must
        // not be joined by another.
        EXPECT_EQ(robot->landOnMetal->IsPlaying() + robot->landOnNonMetal->IsPlaying() +
                      robot->landOnMirror->IsPlaying(),
                  1);
        HoldRight(0.1f);
        EXPECT_TRUE(robot->zarboMoving->IsPlaying());
        Step();
        EXPECT_FALSE(robot->zarboMoving->IsPlaying());
        robot->TriggerJump();
        Step();
        EXPECT_TRUE(robot->zarboJumps->IsPlaying());
    }
}

TEST_F(PlayerControlTest, AnimationFollowsRollingAndGetsReadyToLandBeforeImpact) {
    engine::AssetDatabase assets(std::string(ZARBO_TEST_FIXTURES) + "/../game/level/fixtures");
    Platform({0.0f, 0.0f}, 400.0f, 0.0f);
    engine::AnimationController* animator = nullptr;
    RobotOn({0.0f, 0.0f}, 0.0f, [&](engine::SceneObject& o) {
        animator = o.AddComponent<engine::AnimationController>();
        animator->SetController(engine::AnimationGraph::Load(assets, "Robot"));
    });
    Run(0.2f);
    HoldRight(0.1f);
    EXPECT_TRUE(animator->GetBool("moving"));
    Step();
    EXPECT_FALSE(animator->GetBool("moving"));

    // From the top of a jump just above the floor, and falling fast from higher up.
    struct Fall {
        const char* name;
        float height;
        float speed;
    };
    // Both falls start just outside the look-ahead of 0.2 s, at about 0.21 and 0.26 s from
    // touching, so the landing has to be foreseen on the way down and not at the start.
    for (const Fall f : {Fall{"from rest", 3.5f, 0.0f}, Fall{"falling", 10.0f, 20.0f}}) {
        SCOPED_TRACE(f.name);
        body->SetPosition({0.0f, f.height});
        body->SetVelocity({0.0f, -f.speed});
        // Puts the animator into its jump state by hand, since the robot was placed in the air
        // without jumping.
        animator->SetTrigger("jump");
        Step();
        ASSERT_EQ(animator->CurrentClipName(), "new-zarbo-jump");
        // Drops any request still pending, so that the landing state can come only from one made
        // during the rest of this fall.
        animator->ResetTrigger("getReadyToLandTrigger");
        // Negative means that no landing state has been seen yet. If none appears, the value stays
        // -1 and fails the lower bound below.
        float timeToImpact = -1.0f;
        for (int i = 0; i < 30 && !robot->onGround; ++i) {
            Step();
            if (timeToImpact < 0.0f && animator->CurrentStateName() == "landing") {
                // When the landing circle (1.45 about the centre) will touch the floor, falling as it does.
                const float h = body->Position().y - 1.45f;
                const float v = -body->Velocity().y;
                // Solves h = v t + kFall t² / 2 for the time left. From rest with h = 2.05 that is
                // the root of 394.6 divided by 96.2, about 0.21 s.
                timeToImpact = (-v + std::sqrt(v * v + 2.0f * kFall * h)) / kFall;
            }
        }
        // Foreseen with the fall as it really is: a step or two inside the 0.2 s of the look-ahead (it
        // counts whole steps). Predicted with a fall of 9.81 it came as late as 0.08 s before.
        EXPECT_GT(timeToImpact, 0.13f) << "set by the look-ahead while still in the air";
        EXPECT_LT(timeToImpact, 0.2f);
        // Lets the robot land and settle before the next fall is set up.
        Run(0.6f);
    }
}

// Designers drop the robot into any scene: without a controller, HUD, sprite, animator or sounds it
// still stands on the floor and steers, its data read from the scene file.
TEST(PlayerControlScene, TheRobotRunsOnItsOwnInASceneFile) {
    engine::AssetDatabase assets(std::string(ZARBO_TEST_FIXTURES) + "/../game/level/fixtures");
    engine::SceneLoader loader(assets);
    engine::World world;
    world.SetAssets(&assets);
    loader.Install(world);
    // In place before the scene is loaded, so that complaints from loading are caught as well as
    // those from the two seconds of running.
    engine::LogCapture log;
    ASSERT_NE(world.LoadScene("RobotAlone"), nullptr);
    for (int i = 0; i < 100; ++i) world.Tick(0.02f);
    // The first line is read only if the expectation fails, that is, when there is one; the
    // streamed part is not evaluated otherwise.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();

    auto* robot = world.Find("Zarbo")->Find<PlayerControl>();
    auto* body = world.Find("Zarbo")->Find<engine::Body2D>();
    EXPECT_TRUE(robot->onGround);
    EXPECT_TRUE(robot->onLevelGround);
    EXPECT_NEAR(body->Position().y, 1.2f, 0.05f);
    EXPECT_EQ(robot->superjumps, 2);
    EXPECT_EQ(body->CenterOfMass(), (Vec2{0.0f, -0.3f}));
    EXPECT_EQ(body->GravityScale(), PlayerControl::gScale);
    EXPECT_EQ(body->Material().name, "high");
    // Fifteen presses, five more than the ramp needs, so the speed is measured at full steering.
    for (int i = 0; i < 15; ++i) {
        robot->pressingLeft();
        world.Tick(0.02f);
    }
    EXPECT_NEAR(body->Velocity().x, -18.0f, 0.1f);
    EXPECT_EQ(body->Material().name, "low");
}

} // namespace
