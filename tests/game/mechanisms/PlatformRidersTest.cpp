// The real robot rides each kind of programmed platform in the platforms' test level: it becomes the
// platform's child while it is in the platform's area, is carried along by the platform's moves and
// turns at its own size, and is set down when it leaves or when the platform goes. So do the scorpion
// family's real enemies (tests/fixtures/mechanisms/PlatformScorpions.json), at their own size and
// facing.

#include "MechanismLevel.h"

#include "game/enemies/EnemyScorpion.h"
#include "game/mechanisms/ProgrammedPlatform.h"

#include <gtest/gtest.h>

#include <functional>

using namespace game;
using engine::Vec2;
using engine::Vec3;
using game::test::MechanismLevel;

namespace {

struct Ride {
    const char* platform;
    // How the robot gets aboard, from its start on the floor.
    std::function<void(MechanismLevel&)> board;
    // How long the platform then moves or turns it.
    float seconds;
};

// Rolls right until the robot is past x.
void DriveRightTo(MechanismLevel& level, float x) {
    for (int i = 0; i < 200 && level.RobotAt().x < x; ++i) {
        level.Robot().pressingRight();
        level.Steps(1);
    }
}

// Put on top of the platform's centre, half a unit up.
std::function<void(MechanismLevel&)> DropOn(const char* platform, float top) {
    return [platform, top](MechanismLevel& level) {
        const Vec3 at = level.Object(platform).GetTransform().Position();
        level.PlaceRobot({at.x, at.y + top + 1.41f + 0.5f});
        level.Seconds(0.5f);
    };
}

const Ride kRides[] = {
    // "wait3,right4,...", flush with the floor's right end: the robot rolls on.
    {"Ferry",
     [](MechanismLevel& level) {
         level.PlaceRobot({26.0f, 1.41f});
         DriveRightTo(level, 33.0f);
         level.Seconds(0.5f);
     },
     4.0f},
    // "anticlockwise3,...", from 10 degrees.
    {"Turner", DropOn("Turner", 0.5f), 2.0f},
    // "wait1,move128:9:3,...", scaled 1.5 wide.
    {"Glider", DropOn("Glider", 0.5f), 2.5f},
};

TEST(PlatformRiders, TheRobotIsCarriedAtItsOwnSizeWhileAboardAndSetDownWhenItLeaves) {
    for (const Ride& ride : kRides) {
        SCOPED_TRACE(ride.platform);
        MechanismLevel level("Platforms");
        level.Steps(1);
        ride.board(level);
        engine::SceneObject& robot = level.Robot().Owner();
        engine::SceneObject& platform = level.Object(ride.platform);
        auto& carrier = *platform.Find<ProgrammedPlatform>();
        ASSERT_EQ(robot.Parent(), &platform);
        EXPECT_TRUE(carrier.playerInContact);
        // Where the robot sits on the platform, in the platform's frame.
        const Vec3 seat = platform.GetTransform().InverseTransformPoint(robot.GetTransform().Position());
        const Vec3 platformStart = platform.GetTransform().Position();
        const float turnStart = platform.GetTransform().Angles().z;
        level.Seconds(ride.seconds);
        ASSERT_EQ(robot.Parent(), &platform);
        const Vec3 moved = platform.GetTransform().Position() - platformStart;
        EXPECT_TRUE(moved.Length() > 1.0f || std::fabs(platform.GetTransform().Angles().z - turnStart) > 5.0f)
            << "the platform moved or turned";
        const Vec3 seatNow = platform.GetTransform().InverseTransformPoint(robot.GetTransform().Position());
        EXPECT_LT((seatNow - seat).Length(), 0.5f) << "it stayed where it sat";
        const Vec3 size = robot.GetTransform().LossyScale();
        EXPECT_NEAR(size.x, 1.0f, 1e-4f);
        EXPECT_NEAR(size.y, 1.0f, 1e-4f);

        level.PlaceRobot({0.0f, 1.41f});
        level.Steps(2);
        EXPECT_EQ(robot.Parent(), nullptr);
        EXPECT_FALSE(carrier.playerInContact);
        EXPECT_EQ(robot.GetTransform().LocalScale(), (Vec3{1.0f, 1.0f, 1.0f}));
    }
}

TEST(PlatformRiders, APlatformThatGoesSetsItsRiderDownFirst) {
    struct Case {
        const char* name;
        std::function<void(MechanismLevel&, engine::SceneObject&)> remove;
    };
    const Case cases[] = {
        {"destroyed", [](MechanismLevel& l, engine::SceneObject& p) { l.world.Destroy(&p); }},
        {"deactivated", [](MechanismLevel&, engine::SceneObject& p) { p.SetActive(false); }},
    };
    for (const Ride& ride : kRides)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(ride.platform) + " " + c.name);
            MechanismLevel level("Platforms");
            level.Steps(1);
            ride.board(level);
            engine::SceneObject& robot = level.Robot().Owner();
            engine::SceneObject& platform = level.Object(ride.platform);
            const engine::Ref<ProgrammedPlatform> carrier = platform.Find<ProgrammedPlatform>();
            ASSERT_EQ(robot.Parent(), &platform);
            c.remove(level, platform);
            level.Steps(1);
            EXPECT_EQ(robot.Parent(), nullptr);
            if (carrier) {
                EXPECT_FALSE(carrier->playerInContact) << "the robot left";
            }
            EXPECT_TRUE(robot.ActiveInHierarchy());
            EXPECT_EQ(robot.GetTransform().LocalScale(), (Vec3{1.0f, 1.0f, 1.0f}));
            level.Seconds(1.0f);
            EXPECT_NE(level.world.FindFirst<PlayerControl>(), nullptr);
        }
}

TEST(PlatformRiders, TheScorpionFamilyRidesAtItsOwnSizeAndKeepsFacingTheWayItFaced) {
    struct Case {
        const char* enemy;
        const char* platform;
        float boardFor; // until aboard, before the platform moves
        Vec2 size;      // its world scale, aboard and after
        Vec2 setDownAt;
    };
    const Case cases[] = {
        // Walks right onto the ferry, which then slides right 8.
        {"Walker", "Ferry", 3.0f, {-1.0f, 1.0f}, {10.0f, 1.0f}},
        // Faces right on a platform 1.5 wide.
        {"Rider", "Glider", 0.8f, {-1.0f, 1.0f}, {-5.0f, 1.0f}},
        // A slug, 0.75 of a scorpion, on a platform 2 wide.
        {"Slug", "SlugGlider", 0.8f, {0.75f, 0.75f}, {0.0f, 1.0f}},
        // A cockroach, 0.75 too, on a turning platform.
        {"Turning", "Turner", 0.8f, {0.75f, 0.75f}, {-20.0f, 1.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.enemy);
        MechanismLevel level("PlatformScorpions");
        engine::SceneObject& enemy = level.Object(c.enemy);
        engine::SceneObject& platform = level.Object(c.platform);
        level.Seconds(c.boardFor);
        ASSERT_EQ(enemy.Parent(), &platform);
        const Vec3 seat = platform.GetTransform().InverseTransformPoint(enemy.GetTransform().Position());
        const Vec3 platformStart = platform.GetTransform().Position();
        const float turnStart = platform.GetTransform().Angles().z;
        level.Seconds(2.5f);
        ASSERT_EQ(enemy.Parent(), &platform);
        const Vec3 moved = platform.GetTransform().Position() - platformStart;
        EXPECT_TRUE(moved.Length() > 1.0f ||
                    std::fabs(platform.GetTransform().Angles().z - turnStart) > 5.0f);
        const Vec3 seatNow = platform.GetTransform().InverseTransformPoint(enemy.GetTransform().Position());
        EXPECT_LT((seatNow - seat).Length(), 0.5f) << "it stayed where it sat";
        EXPECT_NEAR(enemy.GetTransform().LossyScale().x, c.size.x, 1e-4f);
        EXPECT_NEAR(enemy.GetTransform().LossyScale().y, c.size.y, 1e-4f);

        engine::Body2D& body = *enemy.Find<engine::Body2D>();
        body.SetPosition(c.setDownAt);
        body.SetVelocity({});
        level.Steps(2);
        EXPECT_EQ(enemy.Parent(), nullptr);
        EXPECT_EQ(enemy.GetTransform().LocalScale(), (Vec3{c.size.x, c.size.y, 1.0f}));
    }
}

} // namespace
