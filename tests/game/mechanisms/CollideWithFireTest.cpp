// Fire particles that touch things: the player robot floating in the air (so that a push shows in its
// velocity after one physics step) or shootable things, next to fire effects of each kind of name.

#include "game/mechanisms/CollideWithFire.h"

#include "engine/core/Layers.h"
#include "engine/physics/Body2D.h"
#include "engine/physics/CircleCollider.h"
#include "engine/render/ParticleEffect.h"
#include "game/level/ShootableItem.h"
#include "tests/game/enemies/EnemyRobotWorld.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace game;
using namespace game::testing;
using engine::Vec2;

namespace {

constexpr Vec2 kFirePosition{0.0f, 20.0f};

// A fire effect at kFirePosition whose flame points along `angle` (counter-clockwise from up).
CollideWithFire* Fire(ShotsWorld& w, const std::string& name, float angle,
                      engine::SceneObject* carrier = nullptr) {
    return w
        .Make(
            name,
            [&](engine::SceneObject& o) {
                o.GetTransform().SetLocalPosition({kFirePosition.x, kFirePosition.y, 0.0f});
                o.GetTransform().SetLocalAngles({0.0f, 0.0f, angle});
                o.AddComponent<CollideWithFire>();
            },
            carrier)
        ->Find<CollideWithFire>();
}

engine::SceneObject* Shootable(ShotsWorld& w, Vec2 at, bool withBody) {
    return w.Make("crate", [&](engine::SceneObject& o) {
        o.GetTransform().SetLocalPosition({at.x, at.y, 0.0f});
        if (withBody) {
            o.AddComponent<engine::Body2D>()->SetGravityScale(0.0f);
            o.AddComponent<engine::CircleCollider>()->SetRadius(0.5f);
        }
        o.AddComponent<ShootableItem>();
    });
}

void ExpectAlong(Vec2 velocity, Vec2 direction, float speed) {
    EXPECT_NEAR(velocity.x, direction.x * speed, 0.5f) << velocity.x << "," << velocity.y;
    EXPECT_NEAR(velocity.y, direction.y * speed, 0.5f) << velocity.x << "," << velocity.y;
}

TEST(CollideWithFire, FireHurtsAndPushesTheRobotByTheEffectsName) {
    struct Case {
        const char* name;
        Vec2 robotOffset;
        int healthLost;
        Vec2 push; // velocity gained in one physics step, beyond the step's fall
    };
    // The flame points right (270): a flame thrower pushes across it, toward the robot's side of it.
    const Case cases[] = {
        {"Flamethrower-EnemyRobot", {3.0f, 1.0f}, 1, {0.0f, 20.0f}},
        {"Flamethrower-EnemyRobot", {3.0f, -1.0f}, 1, {0.0f, -20.0f}},
        {"RingOfFire", {3.0f, -1.0f}, 3, {0.0f, 50.0f}},
        {"Campfire", {3.0f, 4.0f}, 2, Vec2{0.6f, 0.8f} * 60.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.name << " " << c.robotOffset.y);
        EnemyRobotWorld w;
        w.Player(kFirePosition + c.robotOffset);
        CollideWithFire* fire = Fire(w, c.name, 270.0f);
        w.Step();
        const int health = w.controller->robotHealth;
        const Vec2 before = w.playerBody->Velocity();
        fire->OnParticleContact(w.player->Owner());
        w.Step();
        EXPECT_EQ(health - w.controller->robotHealth, c.healthLost);
        const Vec2 fall = w.playerBody->GravityAcceleration() * 0.02f;
        ExpectAlong(w.playerBody->Velocity() - before - fall, c.push.Normalized(), c.push.Length());
    }
}

TEST(CollideWithFire, FirePushesShootablesAwayUnharmedWhenTheyHaveSomewhereToGo) {
    struct Case {
        const char* name;
        Vec2 offset;
        bool withBody;
        Vec2 push;
    };
    const Case cases[] = {
        {"pushed away", {0.0f, -2.0f}, true, {0.0f, -60.0f}},
        {"at the fire's centre", {0.0f, 0.0f}, true, {}},
        {"without a body", {0.0f, -2.0f}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EnemyRobotWorld w;
        w.Player({-40.0f, kOnFloor});
        engine::SceneObject* crate = Shootable(w, kFirePosition + c.offset, c.withBody);
        CollideWithFire* fire = Fire(w, "Flamethrower-EnemyRobot", 0.0f);
        w.Step();
        fire->OnParticleContact(*crate);
        w.Step();
        if (auto* body = crate->Find<engine::Body2D>())
            ExpectAlong(body->Velocity(), c.push.Normalized(), c.push.Length());
        EXPECT_EQ(w.controller->robotHealth, 100);
    }
}

TEST(CollideWithFire, AFlameDoesNotPushWhatCarriesIt) {
    EnemyRobotWorld w;
    engine::SceneObject* carrier = Shootable(w, kFirePosition + Vec2{0.0f, -1.0f}, true);
    CollideWithFire* fire = Fire(w, "Flamethrower-EnemyRobot", 0.0f, carrier);
    w.Step();
    fire->OnParticleContact(*carrier);
    w.Step();
    EXPECT_EQ(carrier->Find<engine::Body2D>()->Velocity(), Vec2{});
}

TEST(CollideWithFire, TheEnemyRobotsBurstBurnsTheRobotThroughItsParticles) {
    EnemyRobotWorld w;
    w.Player({kFirePosition.x + 3.0f, kFirePosition.y}, engine::Body2D::Type::Kinematic);
    engine::CreateInstance(*w.world->ActiveScene(), "Flamethrower-EnemyRobot", nullptr,
                           {kFirePosition.x, kFirePosition.y, 0.0f}, engine::Quat::Euler(0.0f, 0.0f, 270.0f));
    w.Run(1.0f);
    EXPECT_LT(w.controller->robotHealth, 100);
    // The burst is over and gone.
    w.Run(1.0f);
    EXPECT_EQ(w.Flames(), 0u);
}

} // namespace

// One burst of the enemy robot's flame, seen at 30, 60 and 144 frames a second: it costs the robot, and
// pushes a crate, the same whatever the frame rate.
TEST(CollideWithFire, AFlameBurstHurtsAndPushesAlikeAtAnyFrameRate) {
    struct Outcome {
        int healthLost = 0;
        float crateSpeed = 0.0f;
    };
    const auto burst = [](float fps) {
        Outcome out;
        for (const bool crate : {false, true}) {
            EnemyRobotWorld w;
            const Vec2 target = kFirePosition + Vec2{4.0f, 0.0f};
            w.Player(crate ? Vec2{-40.0f, kOnFloor} : target, engine::Body2D::Type::Kinematic);
            engine::SceneObject* box = crate ? Shootable(w, target, true) : nullptr;
            if (box) {
                box->SetLayer(engine::Layers::NameToLayer("Shootables"));
                // Heavy enough to stay in the flame: each push adds the same little speed.
                box->Find<engine::Body2D>()->SetMass(1000.0f);
            }
            engine::CreateInstance(*w.world->ActiveScene(), "Flamethrower-EnemyRobot", nullptr,
                                   {kFirePosition.x, kFirePosition.y, 0.0f},
                                   engine::Quat::Euler(0.0f, 0.0f, 270.0f));
            w.Run(1.5f, 1.0f / fps);
            if (box)
                out.crateSpeed = box->Find<engine::Body2D>()->Velocity().Length();
            else
                out.healthLost = 100 - w.controller->robotHealth;
        }
        return out;
    };
    const Outcome at60 = burst(60.0f);
    ASSERT_GT(at60.healthLost, 5);
    ASSERT_GT(at60.crateSpeed, 1.0f);
    for (const float fps : {30.0f, 144.0f}) {
        SCOPED_TRACE(fps);
        const Outcome o = burst(fps);
        EXPECT_NEAR(o.healthLost, at60.healthLost, 0.1f * static_cast<float>(at60.healthLost));
        EXPECT_NEAR(o.crateSpeed, at60.crateSpeed, 0.1f * at60.crateSpeed);
    }
}

// A wall between the flame and the robot: the flame dies on it and never reaches the robot behind it.
TEST(CollideWithFire, AFlameStopsAtAWallAndNeverBurnsThroughIt) {
    for (const bool wall : {false, true}) {
        SCOPED_TRACE(wall ? "behind a wall" : "in the open");
        EnemyRobotWorld w;
        w.Player(kFirePosition + Vec2{4.0f, 0.0f}, engine::Body2D::Type::Kinematic);
        if (wall) w.Box("wall", kFirePosition + Vec2{2.0f, 0.0f}, {0.3f, 6.0f});
        const engine::Ref<engine::ParticleEffect> flame =
            engine::CreateInstance(*w.world->ActiveScene(), "Flamethrower-EnemyRobot", nullptr,
                                   {kFirePosition.x, kFirePosition.y, 0.0f},
                                   engine::Quat::Euler(0.0f, 0.0f, 270.0f))
                ->Find<engine::ParticleEffect>();
        float farthest = kFirePosition.x;
        // Until the burst has played out and its effect is gone.
        for (int i = 0; i < 100 && flame; ++i) {
            w.Step();
            if (flame)
                for (const engine::Particle& p : flame->Particles())
                    farthest = std::max(farthest, p.position.x);
        }
        if (wall) {
            EXPECT_EQ(w.controller->robotHealth, 100);
            EXPECT_LT(farthest, kFirePosition.x + 2.0f) << "no flame beyond the wall";
        } else {
            EXPECT_LT(w.controller->robotHealth, 100);
        }
    }
}
