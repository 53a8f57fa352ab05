// Firing and the bolt's three endings, in a small level: the robot at the origin fires along +x from
// 0.25 below its centre, at walls, mirrors, switches and targets placed on that line.

#include "ShotsWorld.h"
#include "engine/core/MathUtil.h"
#include "game/common/Utilities.h"
#include "game/level/Explosion.h"
#include "game/level/ShootableItem.h"
#include "game/mechanisms/ContactSwitch.h"

#include <gtest/gtest.h>

using namespace game;
using namespace game::testing;
using engine::Vec2;

namespace {

constexpr float kMuzzleY = -0.25f;
const Vec2 kAlongX{30.0f, kMuzzleY};

class Target final : public ShootableItem {
public:
    std::vector<Vec2> shots;
    void ItemShot(Vec2 bulletVelocity) override { shots.push_back(bulletVelocity); }
};

class LaserBoltTest : public ::testing::Test {
protected:
    std::unique_ptr<ShotsWorld> w;

    void SetUp() override { Fresh(); }

    // A new level for the next case of a table: the robot, the controller, and time past the first
    // interval.
    void Fresh() {
        w.reset();
        w = std::make_unique<ShotsWorld>();
        w->Robot({0.0f, 0.0f}, engine::Body2D::Type::Kinematic, false);
        w->Controller();
        w->Run(0.2f);
    }

    engine::Body2D& OnlyBolt() {
        const auto bolts = w->Bolts();
        EXPECT_EQ(bolts.size(), 1u);
        return *bolts.at(0)->Find<engine::Body2D>();
    }

    Target* TargetAt(Vec2 centre, Vec2 size) {
        return w->Box("target", centre, size)->AddComponent<Target>();
    }
};

TEST_F(LaserBoltTest, RequestsCloserThanTheIntervalAreDropped) {
    struct Case {
        float gap;
        int bolts;
    };
    for (const Case c : {Case{0.1f, 1}, Case{0.2f, 2}}) {
        SCOPED_TRACE(c.gap);
        Fresh();
        w->Fire(kAlongX);
        w->Run(c.gap);
        w->Fire(kAlongX);
        w->Run(0.02f);
        EXPECT_EQ(w->Bolts().size(), static_cast<size_t>(c.bolts));
        EXPECT_EQ(w->controller->levelStats.shotsFiredByPlayer, c.bolts);
        EXPECT_EQ(w->controller->playerAmmo, 100 - c.bolts);
    }
}

TEST_F(LaserBoltTest, NoBoltWithoutAmmunitionOrWhileTheRobotIsHidden) {
    struct Case {
        const char* name;
        std::function<void(ShotsWorld&)> prepare;
    };
    const Case cases[] = {
        {"no ammunition", [](ShotsWorld& s) { s.controller->playerAmmo = 0; }},
        {"robot hidden", [](ShotsWorld& s) { s.robotSprite->SetEnabled(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        c.prepare(*w);
        w->Fire(kAlongX);
        w->Run(0.02f);
        EXPECT_TRUE(w->Bolts().empty());
        EXPECT_EQ(w->controller->levelStats.shotsFiredByPlayer, 0);
    }
}

TEST_F(LaserBoltTest, FliesFromBelowTheRobotsCentreAtTheAimingPoint) {
    w->Fire({30.0f, 30.0f + kMuzzleY});
    engine::Body2D& bolt = OnlyBolt();
    w->Run(0.02f);
    const Vec2 v = bolt.Velocity();
    EXPECT_NEAR(v.x, 50.0f / std::sqrt(2.0f), 1e-3f);
    EXPECT_NEAR(v.y, 50.0f / std::sqrt(2.0f), 1e-3f);
    // Out of the robot it started in: it has flown on, not ended at the muzzle.
    EXPECT_NEAR(bolt.Position().x, bolt.Position().y - kMuzzleY, 1e-3f);
    EXPECT_GT(bolt.Position().x, 0.5f);
    EXPECT_FLOAT_EQ(bolt.Rotation(), engine::MathUtil::SignedAngle({-1.0f, 0.0f}, v));
}

TEST_F(LaserBoltTest, EachEndingCountsAMissUnlessItHitAContactSwitch) {
    struct Case {
        const char* name;
        std::function<void(ShotsWorld&)> place; // on the bolt's line at x = 8, or nothing
        float runFor;
        int misses;
    };
    const Case cases[] = {
        {"wall",
         [](ShotsWorld& s) {
             s.Box("wall", {8.0f, 0.0f}, {0.5f, 4.0f});
         },
         0.5f, 1},
        {"contact switch",
         [](ShotsWorld& s) {
             s.Box("switch", {8.0f, 0.0f}, {0.5f, 4.0f})->AddComponent<ContactSwitch>();
         },
         0.5f, 0},
        {"empty space, before the fade ends", [](ShotsWorld&) {}, 2.9f, 0},
        // Each of the five waits may end up to a frame late.
        {"empty space, faded out", [](ShotsWorld&) {}, 3.25f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        c.place(*w);
        w->Fire(kAlongX);
        w->Run(c.runFor);
        EXPECT_EQ(w->Misses(), c.misses);
        EXPECT_EQ(w->Bolts().size(), c.runFor == 2.9f ? 1u : 0u);
    }
}

TEST_F(LaserBoltTest, AMissOnASurfaceLeavesASilentImpactAndTheMissSoundWhereItStruck) {
    w->Box("wall", {8.0f, 0.0f}, {0.5f, 4.0f});
    w->Fire(kAlongX);
    for (int i = 0; i < 30 && w->world->FindAll<Explosion>().empty(); ++i) w->Run(0.02f);
    const auto impacts = w->world->FindAll<Explosion>();
    ASSERT_EQ(impacts.size(), 1u);
    EXPECT_TRUE(impacts[0]->hitNothingInteresting);
    const engine::Vec3 at = impacts[0]->GetTransform().Position();
    EXPECT_NEAR(at.x, 7.75f, 0.4f);
    EXPECT_NEAR(at.y, kMuzzleY, 1e-3f);
    EXPECT_FLOAT_EQ(at.z, -0.5f);
    EXPECT_NEAR(w->missSound->GetTransform().Position().x, at.x, 1e-4f);
}

TEST_F(LaserBoltTest, TwoMirrorBouncesThenAShootableIsAHitWithAVectorOf25IntoIt) {
    // Up off the first mirror, left off the second, into the target.
    w->Box("mirror-up", {8.0f, kMuzzleY}, {4.0f, 0.4f}, 45.0f, "mirror");
    w->Box("mirror-left", {8.0f, 7.75f}, {4.0f, 0.4f}, -45.0f, "mirror");
    Target* target = TargetAt({-3.0f, 7.75f}, {1.0f, 3.0f});
    w->Fire(kAlongX);
    for (int i = 0; i < 50 && target->shots.empty(); ++i) w->Run(0.02f);
    ASSERT_EQ(target->shots.size(), 1u);
    EXPECT_NEAR(target->shots[0].x, -25.0f, 1e-3f);
    EXPECT_NEAR(target->shots[0].y, 0.0f, 1e-3f);
    EXPECT_EQ(w->Misses(), 0);
    EXPECT_TRUE(w->Bolts().empty());
    EXPECT_EQ(w->world->FindAll<Explosion>().size(), 1u);
    EXPECT_FALSE(w->world->FindAll<Explosion>()[0]->hitNothingInteresting);
}

TEST_F(LaserBoltTest, AHeadOnMirrorReturnsTheBoltAlongItsPathAtFullSpeed) {
    w->Box("mirror", {8.0f, 0.0f}, {0.4f, 4.0f}, 0.0f, "mirror");
    w->Fire(kAlongX);
    engine::Body2D& bolt = OnlyBolt();
    w->Run(0.3f);
    EXPECT_TRUE(w->Bolts().at(0)->isReflected);
    EXPECT_NEAR(bolt.Velocity().x, -50.0f, 1e-3f);
    EXPECT_NEAR(bolt.Velocity().y, 0.0f, 1e-3f);
    EXPECT_NEAR(bolt.Position().y, kMuzzleY, 1e-3f);
    EXPECT_LT(bolt.Position().x, 7.5f);
    EXPECT_EQ(w->Misses(), 0);
}

TEST_F(LaserBoltTest, ABouncedBoltIsBroughtBackTo50AndTurnedAlongItsFlight) {
    w->Box("mirror", {8.0f, 0.0f}, {0.4f, 4.0f}, 0.0f, "mirror");
    w->Fire(kAlongX);
    engine::Body2D& bolt = OnlyBolt();
    w->Run(0.3f);
    // Slowed and turned, as a glancing contact would leave it.
    bolt.SetVelocity({-12.0f, 16.0f});
    w->Run(0.02f);
    EXPECT_NEAR(bolt.Velocity().Length(), 50.0f, 1e-3f);
    EXPECT_NEAR(bolt.Velocity().x / bolt.Velocity().y, -12.0f / 16.0f, 1e-4f);
    w->Run(0.02f);
    EXPECT_NEAR(bolt.Rotation(), Utilities::VectorToAngle(bolt.Velocity()) - 90.0f, 1e-3f);
    EXPECT_NEAR(w->Bolts().at(0)->previousVelocity.Length(), 50.0f, 1e-3f);
}

// Fires once, from its own physics step, as the input does for a click or the right stick.
class FiresInAPhysicsStep final : public engine::Component {
public:
    ShotsWorld* w = nullptr;
    Vec2 aim;
    void PhysicsStep() override {
        if (w) w->Fire(aim);
        w = nullptr;
    }
};

// Fired inside a physics step, the bolt meets a mirror in the very Box2D step that follows, before its
// first frame: it bounces all the same, as one fired between frames does.
TEST_F(LaserBoltTest, ABoltFiredInAPhysicsStepBouncesOffAMirrorRightAtTheMuzzle) {
    for (const bool inStep : {false, true}) {
        SCOPED_TRACE(inStep ? "fired in a physics step" : "fired between frames");
        Fresh();
        w->Box("mirror", {0.8f, 0.0f}, {0.4f, 4.0f}, 0.0f, "mirror");
        if (inStep) {
            auto* firing = w->Make("firing", [](engine::SceneObject& o) {
                                o.AddComponent<FiresInAPhysicsStep>();
                            })->Find<FiresInAPhysicsStep>();
            w->Run(0.02f);
            firing->w = w.get();
            firing->aim = kAlongX;
        } else {
            w->Fire(kAlongX);
        }
        w->Run(0.02f);
        ASSERT_EQ(w->Bolts().size(), 1u) << "it bounced rather than ended";
        EXPECT_TRUE(w->Bolts().at(0)->isReflected);
        EXPECT_NEAR(OnlyBolt().Velocity().x, -50.0f, 1e-3f);
        w->Run(0.1f);
        EXPECT_EQ(w->Misses(), 0);
        EXPECT_EQ(w->controller->levelStats.shotsFiredByPlayer, 1);
    }
}

} // namespace
