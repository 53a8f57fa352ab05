// The tracker from its template, with its shipped animation: the sweep of its beam across the player
// robot, the 3 s limit of a slow scan and the beam's own 2.5 s, the fainter beam from a mirror, and
// hits that interrupt a sweep.

#include "FlyingRobotWorld.h"

#include "engine/animation/AnimationGraph.h"
#include "engine/core/MathUtil.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/common/FacingByScale.h"
#include "game/common/Utilities.h"
#include "game/enemies/RobotTracker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <optional>

using namespace game;
using namespace game::testing;
using engine::Vec2;

namespace {

constexpr Vec2 kTrackerAt{0.0f, 14.0f};

// Where the beam points, as the angle from straight up: its picture reaches along its own -x.
float BeamAngle(const EnemyLaser& beam) {
    const float z = beam.GetTransform().Angles().z * engine::kRadiansPerDegree;
    return Utilities::VectorToAngle({-std::cos(z), -std::sin(z)});
}

// The tracker's shipped animation with a change to its data.
std::shared_ptr<const engine::AnimationGraph>
TrackerAnimation(const std::function<void(engine::Json&)>& change) {
    engine::Json json = engine::Json::parse(std::ifstream(ZARBO_ASSETS_DIR "/animators/RobotTracker.json"));
    change(json);
    return engine::AnimationGraph::FromJson(json, "RobotTracker", "test");
}

// The named state's first hook in that data.
engine::Json& Hook(engine::Json& json, const std::string& state) {
    for (engine::Json& s : json["layers"][0]["states"])
        if (s["name"] == state) return s["hooks"][0];
    throw std::runtime_error("no state " + state);
}

const EnemyLaser* MainBeam(const FlyingRobotWorld& w) {
    for (const EnemyLaser* beam : w.Beams())
        if (beam->Owner().Find<engine::SpriteRenderer>()->GetColor().a > 0.5f) return beam;
    return nullptr;
}

const EnemyLaser* ReflectedBeam(const FlyingRobotWorld& w) {
    for (const EnemyLaser* beam : w.Beams())
        if (beam->Owner().Find<engine::SpriteRenderer>()->GetColor().a < 0.5f) return beam;
    return nullptr;
}

TEST(RobotTracker, TheSweepCovers30DegreesFrom15DegreesBesideThePlayerRobotAndHurtsItOncePerTouch) {
    struct Case {
        bool clockwise;
        bool facingRight;
    };
    for (const Case c : {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
        SCOPED_TRACE(::testing::Message() << (c.clockwise ? "clockwise" : "counter-clockwise") << " facing "
                                          << (c.facingRight ? "right" : "left"));
        FlyingRobotWorld w(0);
        w.Platform("floor", {0.0f, -1.0f}, {200.0f, 2.0f});
        w.Player({c.facingRight ? 3.0f : -3.0f, 1.5f}, false);
        RobotTracker* tracker =
            w.Enemy<RobotTracker>("RobotTracker", kTrackerAt, "wait100", [&](engine::SceneObject& o) {
                auto* t = o.Find<RobotTracker>();
                t->nextSweepClockwise = c.clockwise;
                if (c.facingRight) FacingByScale::Face(o.GetTransform(), t->scaleWhenFlipped);
            });
        ASSERT_TRUE(w.RunUntil([&] { return MainBeam(w) != nullptr; }, 3.0f));
        const float startedAt = w.Now();
        const float toPlayer = Utilities::VectorToAngle(tracker->offsetFromPlayer);
        // Counter-clockwise from up is toward the robot's left when it faces left.
        const float side = c.clockwise ? 1.0f : -1.0f;
        EXPECT_NEAR(engine::MathUtil::DeltaAngle(toPlayer, BeamAngle(*MainBeam(w))), 15.0f * side, 2.5f);
        const float first = BeamAngle(*MainBeam(w));
        const int health = w.controller->robotHealth;
        int worstStep = 0;
        float last = first;
        while (const EnemyLaser* beam = MainBeam(w)) {
            last = BeamAngle(*beam);
            const int before = w.controller->robotHealth;
            w.Step();
            worstStep = std::max(worstStep, before - w.controller->robotHealth);
        }
        EXPECT_LT(w.Now() - startedAt, 2.5f);
        // Within 2 degrees of its end the sweep stops.
        EXPECT_NEAR(engine::MathUtil::DeltaAngle(first, last), -29.0f * side, 1.0f);
        // The beam pushes the robot, which it may touch again; but a touch of an object hurts once,
        // whatever its number of colliders.
        EXPECT_LT(w.controller->robotHealth, health);
        EXPECT_EQ(worstStep, 5);
        EXPECT_EQ(FlyingRobotWorld::Clip(*tracker), "afterShot");
        EXPECT_EQ(tracker->FacesLeft(), !c.facingRight);
    }
}

TEST(RobotTracker, AScanEndsAfter3SecondsWhileItsBeamIsGoneAfter2AndAHalf) {
    // The scan hook's own smoothing time (30 s) barely moves the beam: only the time ends the scan.
    FlyingRobotWorld w(2);
    w.Platform("mirror", {0.0f, -1.0f}, {200.0f, 2.0f}, "mirror");
    w.Player({-3.0f, 1.5f});
    const auto slow =
        TrackerAnimation([](engine::Json& json) { Hook(json, "scanning").erase("smoothTime"); });
    RobotTracker* tracker =
        w.Enemy<RobotTracker>("RobotTracker", kTrackerAt, "wait100", [&](engine::SceneObject& o) {
            o.Find<engine::AnimationController>()->SetController(slow);
        });
    ASSERT_TRUE(w.RunUntil([&] { return FlyingRobotWorld::Clip(*tracker) == "firePosition"; }, 3.0f));
    const float startedAt = w.Now();
    // The reflection shows from the scan's first update on.
    w.Step();
    const float startAngle = tracker->GetTransform().Angles().z;
    float angleAtTwoAndAHalf = 0.0f;
    while (FlyingRobotWorld::Clip(*tracker) == "firePosition") {
        const float since = w.Now() - startedAt;
        if (since < 2.45f) {
            ASSERT_NE(MainBeam(w), nullptr) << since;
            EXPECT_NE(ReflectedBeam(w), nullptr) << since;
            angleAtTwoAndAHalf = tracker->GetTransform().Angles().z;
        } else if (since > 2.55f) {
            EXPECT_TRUE(w.Beams().empty()) << since;
        }
        w.Step();
        ASSERT_LT(w.Now(), startedAt + 4.0f);
    }
    EXPECT_NEAR(w.Now() - startedAt, 3.0f, 0.05f);
    // The sweep went on turning the tracker after its beam was gone.
    const float turned =
        std::fabs(engine::MathUtil::DeltaAngle(startAngle, tracker->GetTransform().Angles().z));
    EXPECT_GT(turned, std::fabs(engine::MathUtil::DeltaAngle(startAngle, angleAtTwoAndAHalf)));
    EXPECT_LT(turned, 10.0f);
}

TEST(RobotTracker, AMirrorShowsAFainterBeamFromTheMirrorPointUntilTheBeamLeavesTheMirror) {
    FlyingRobotWorld w(2);
    // The sweep runs from left to right across the player robot: first over the mirror, then the floor.
    w.Platform("mirror", {-23.0f, -1.0f}, {40.0f, 2.0f}, "mirror");
    w.Platform("floor", {17.0f, -1.0f}, {40.0f, 2.0f});
    w.Player({-3.0f, 1.5f});
    RobotTracker* tracker = w.Enemy<RobotTracker>("RobotTracker", kTrackerAt, "wait100");
    ASSERT_TRUE(w.RunUntil([&] { return FlyingRobotWorld::Clip(*tracker) == "firePosition"; }, 3.0f));
    // The reflection shows from the scan's first update on.
    w.Step();
    const uint32_t mask = engine::Layers::Mask({"Player", "Platforms", "Shootables"});
    int reflectedSteps = 0;
    int plainSteps = 0;
    while (const EnemyLaser* beam = MainBeam(w)) {
        const float z = beam->GetTransform().Angles().z * engine::kRadiansPerDegree;
        const Vec2 along{-std::cos(z), -std::sin(z)};
        const engine::CastHit end = w.world->System<engine::Physics2D>().Raycast(
            beam->GetTransform().Position().xy(), along, 200.0f, mask);
        ASSERT_TRUE(end);
        const EnemyLaser* reflected = ReflectedBeam(w);
        if (end.object->CompareTag("mirror")) {
            ++reflectedSteps;
            ASSERT_NE(reflected, nullptr);
            EXPECT_FLOAT_EQ(reflected->Owner().Find<engine::SpriteRenderer>()->GetColor().a, 0.4f);
            EXPECT_LT((reflected->GetTransform().Position().xy() - end.point).Length(), 0.01f);
            const float r = reflected->GetTransform().Angles().z * engine::kRadiansPerDegree;
            const Vec2 back = engine::MathUtil::Reflect(along, end.normal);
            EXPECT_NEAR(engine::MathUtil::SignedAngle({-std::cos(r), -std::sin(r)}, back), 0.0f, 0.5f);
        } else {
            ++plainSteps;
            EXPECT_EQ(reflected, nullptr);
        }
        w.Step();
    }
    EXPECT_GT(reflectedSteps, 5);
    EXPECT_GT(plainSteps, 5);
    EXPECT_TRUE(w.Beams().empty());
}

TEST(RobotTracker, AHitDuringASweepEndsItAndTheHitStateEndsWithTheStun) {
    // The shipped hit state also turns the tracker upright; the plain one leaves it as it is.
    for (const char* hook : {"CancelRespondToHit", "TrackerHit"}) {
        SCOPED_TRACE(hook);
        FlyingRobotWorld w(2);
        w.Player({-3.0f, 1.5f});
        const auto animation =
            TrackerAnimation([&](engine::Json& json) { Hook(json, "hit")["type"] = hook; });
        RobotTracker* tracker =
            w.Enemy<RobotTracker>("RobotTracker", kTrackerAt, "wait100", [&](engine::SceneObject& o) {
                o.Find<engine::AnimationController>()->SetController(animation);
            });
        ASSERT_TRUE(w.RunUntil([&] { return MainBeam(w) != nullptr; }, 3.0f));
        w.Run(0.3f);
        const float tilted = tracker->GetTransform().Angles().z;
        ASSERT_GT(tilted, 30.0f);
        tracker->ItemShot({25.0f, 0.0f});
        const float hitAt = w.Now();
        w.Step();
        EXPECT_EQ(FlyingRobotWorld::Clip(*tracker), "hit");
        EXPECT_TRUE(w.Beams().empty());
        ASSERT_TRUE(w.RunUntil([&] { return FlyingRobotWorld::Clip(*tracker) == "idle"; }, 1.0f));
        EXPECT_NEAR(w.Now() - hitAt, tracker->stunDuration, 0.05f);
        // Turned back (the long way round after a clockwise sweep), nearly there when the stun ends.
        const float z = tracker->GetTransform().Angles().z;
        const float upright = tracker->nextSweepClockwise ? 359.99f : 0.0f;
        if (hook == std::string("TrackerHit")) {
            EXPECT_NEAR(z, tilted, 0.01f);
        } else {
            EXPECT_NEAR(std::fabs(engine::MathUtil::DeltaAngle(z, upright)), 0.0f, 1.0f) << z;
        }
    }
}

TEST(RobotTracker, ItKeepsFlyingItsMoveDuringASweep) {
    FlyingRobotWorld w(2);
    w.Player({-3.0f, 1.5f});
    RobotTracker* tracker = w.Enemy<RobotTracker>("RobotTracker", kTrackerAt, "move-40:14:0.5");
    ASSERT_TRUE(w.RunUntil([&] { return FlyingRobotWorld::Clip(*tracker) == "firePosition"; }, 3.0f));
    const float x = tracker->GetTransform().Position().x;
    while (FlyingRobotWorld::Clip(*tracker) == "firePosition") w.Step();
    EXPECT_LT(tracker->GetTransform().Position().x, x - 1.0f);
    EXPECT_TRUE(tracker->FacesLeft());
}

} // namespace
