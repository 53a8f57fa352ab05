// Breeders and ice breeders from their templates in the arena: how far a family splits at each
// difficulty, how they drift toward the robot, grow back and shrug off enemy shots, and what their touch
// does to the robot (Zarbo.json, three colliders).

#include "tests/game/enemies/ArenaWorld.h"

#include "engine/physics/Contact.h"
#include "game/spawning/BreederIce.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace game;
using namespace game::testing;

namespace {

// Destroyed breeders can still turn up in the world's search, so they are filtered out here. The
// result is a snapshot: pieces born while a caller walks it are not in it, and front() needs at
// least one breeder left alive.
std::vector<Breeder*> Alive(ArenaWorld& w) {
    std::vector<Breeder*> breeders = w.world.FindAll<Breeder>();
    std::erase_if(breeders, [](const Breeder* b) { return b->Owner().IsDestroying(); });
    return breeders;
}

TEST(BreederTest, AFamilySplitsUntilItsDifficultysLastGenerationAndEveryPieceCountsAKill) {
    struct Case {
        const char* templateName;
        EnemyTypes type;
        int difficulty;
        int generations;
    };
    // Difficulties 2 and 3 share a limit, and the ice breeder goes one generation further than the
    // plain one at each difficulty.
    const Case cases[] = {
        {"Breeder", EnemyTypes::breeder, 0, 4},       {"Breeder", EnemyTypes::breeder, 1, 5},
        {"Breeder", EnemyTypes::breeder, 2, 6},       {"Breeder", EnemyTypes::breeder, 3, 6},
        {"BreederIce", EnemyTypes::iceBreeder, 0, 5}, {"BreederIce", EnemyTypes::iceBreeder, 1, 6},
        {"BreederIce", EnemyTypes::iceBreeder, 2, 7}, {"BreederIce", EnemyTypes::iceBreeder, 3, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.templateName) + " at difficulty " + std::to_string(c.difficulty));
        ArenaWorld w(c.difficulty);
        // Fifty units away the robot is beyond both kinds' chase distance, so the family is
        // neither drawn to it nor touches it.
        w.HoldRobotAt({-50.0f, 15.0f});
        w.Spawn<Breeder>(c.templateName, {0.0f, 15.0f});
        w.Step();
        ASSERT_EQ(Alive(w).front()->noOfGenerations, c.generations);
        int hits = 0;
        // Each round hits every piece alive at its start once, and the pieces that come of it wait
        // for the next round. Seven rounds are enough for the longest case; the cap of 20 ends the
        // loop if a family never dies out.
        for (int round = 0; round < 20 && !Alive(w).empty(); ++round) {
            for (Breeder* breeder : Alive(w)) {
                breeder->ItemShot({25.0f, 0.0f});
                ++hits;
            }
            w.Step();
        }
        EXPECT_TRUE(Alive(w).empty());
        // The breeder that is shot stays on as one of its two pieces, so a split adds one piece.
        // With 4 generations, 1 << 3 gives 8 last pieces: 7 splitting hits and 8 killing hits make
        // 15, which is 2 * 8 - 1, and only the 8 killing hits count as kills.
        const int pieces = 1 << (c.generations - 1);
        EXPECT_EQ(w.Kills(c.type), pieces);
        EXPECT_EQ(hits, 2 * pieces - 1);
    }
}

TEST(BreederTest, ASplitMakesTwoSmallerPiecesWhichGrowBackByAFifthASecond) {
    ArenaWorld w;
    w.HoldRobotAt({-50.0f, 15.0f});
    auto* breeder = w.Spawn<Breeder>("Breeder", {0.0f, 15.0f});
    w.Step();
    breeder->ItemShot({25.0f, 0.0f});
    // No step runs between the shot and this check: the split has to be complete when ItemShot
    // returns.
    ASSERT_EQ(Alive(w).size(), 2u);
    for (const Breeder* piece : Alive(w)) {
        EXPECT_EQ(piece->breederGeneration, 1);
        EXPECT_FLOAT_EQ(piece->breederSizeScale, 0.6f);
    }
    // A tenth of the shot's velocity of 25. It is read before the next step can change it.
    EXPECT_EQ(breeder->_breederBody->Velocity(), (engine::Vec2{2.5f, 0.0f}));
    // From 0.6 back to full size takes 2 s; from 0.36, 3.2 s.
    const float start = w.Now();
    ASSERT_TRUE(w.RunUntil([&] { return breeder->breederSizeScale >= 1.0f; }, 3.0f));
    EXPECT_NEAR(w.Now() - start, 2.0f, 0.03f);
    EXPECT_NEAR(breeder->GetTransform().LocalScale().x, breeder->breederSizeScale, 1e-6f);
    // 0.36 is 0.6 times 0.6. Setting it directly leaves the breeder's generation alone; at a fifth
    // a second the missing 0.64 takes 3.2 s.
    breeder->breederSizeScale = 0.36f;
    const float again = w.Now();
    ASSERT_TRUE(w.RunUntil([&] { return breeder->breederSizeScale >= 1.0f; }, 4.0f));
    EXPECT_NEAR(w.Now() - again, 3.2f, 0.03f);
}

TEST(BreederTest, AnEnemyShotKnocksABreederAlongItForASecondButNeverSplitsIt) {
    ArenaWorld w;
    w.HoldRobotAt({-50.0f, 15.0f});
    auto* breeder = w.Spawn<Breeder>("Breeder", {0.0f, 15.0f});
    w.Step();
    // Ten shots leave the same 2.5 as one would, so a shot replaces the velocity and does not add
    // to it.
    for (int i = 0; i < 10; ++i) breeder->ItemShotByEnemy({0.0f, 25.0f});
    EXPECT_EQ(breeder->_breederBody->Velocity(), (engine::Vec2{0.0f, 2.5f}));
    EXPECT_NEAR(breeder->nextVelocityUpdate, w.Now() + 1.0f, 1e-4f);
    w.Step();
    EXPECT_EQ(Alive(w).size(), 1u);
    EXPECT_EQ(breeder->breederGeneration, 0);
}

// The mean drift toward the robot over many course changes, with the breeder put back each time.
float MeanDriftTowardRobot(ArenaWorld& w, Breeder& breeder, engine::Vec2 from) {
    const engine::Vec2 toRobot = (w.robotBody->Position() - from).Normalized();
    float sum = 0.0f;
    constexpr int kSamples = 60;
    for (int i = 0; i < kSamples; ++i) {
        breeder._breederBody->SetPosition(from);
        breeder._breederBody->SetVelocity({});
        // A course change that is already due makes the next step choose a new velocity, so every
        // sample is a fresh choice.
        breeder.nextVelocityUpdate = w.Now() - 0.001f;
        w.Step();
        const engine::Vec2 v = breeder._breederBody->Velocity();
        // The dot product keeps only the part of the velocity along the line to the robot. Random
        // jitter along that line averages out over the samples, which leaves the chase speed.
        sum += v.x * toRobot.x + v.y * toRobot.y;
    }
    return sum / kSamples;
}

TEST(BreederTest, ItHeadsForARobotCloserThanItsChaseDistanceAndOnlyWandersOtherwise) {
    struct Case {
        const char* templateName;
        float distance;
        float drift; // the chase speed, or 0 for a wander
    };
    // Each pair straddles a chase distance, and a robot at exactly that distance is already out of
    // reach.
    const Case cases[] = {
        {"Breeder", 19.9f, 1.0f},
        {"Breeder", 20.0f, 0.0f},
        {"BreederIce", 24.9f, 2.0f},
        {"BreederIce", 25.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.templateName) + " at " + std::to_string(c.distance));
        ArenaWorld w;
        w.HoldRobotAt({-20.0f, 15.0f});
        const engine::Vec2 from{-20.0f + c.distance, 15.0f};
        auto* breeder = w.Spawn<Breeder>(c.templateName, from);
        w.Step();
        // The tolerance stays below half the smaller chase speed, so no mean can pass both as a
        // chase at 1 and as a wander at 0.
        EXPECT_NEAR(MeanDriftTowardRobot(w, *breeder, from), c.drift, 0.45f);
    }
}

TEST(BreederTest, ARobotAtItsVeryCentreGivesNoDirectionToChaseIn) {
    ArenaWorld w;
    w.HoldRobotAt({0.0f, 15.0f});
    auto* breeder = w.Spawn<Breeder>("Breeder", {0.0f, 15.0f});
    w.Step();
    // Put back after the first step, which may have moved it, so that the offset to the robot is
    // exactly zero and has no length to normalize by.
    breeder->_breederBody->SetPosition({0.0f, 15.0f});
    breeder->_breederBody->SetVelocity({});
    breeder->nextVelocityUpdate = w.Now() - 0.001f;
    w.Step();
    const engine::Vec2 v = breeder->_breederBody->Velocity();
    ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y));
    EXPECT_LE(std::fabs(v.x), 2.0f); // the jitter alone
    EXPECT_LE(std::fabs(v.y), 2.0f);
}

TEST(BreederTest, ItsTouchHurtsAndThrowsTheRobotOnceAndTheIceBreedersFreezesIt) {
    struct Case {
        const char* templateName;
        int health; // after the touch, at youngChild
        bool freezes;
    };
    for (const Case& c : {Case{"Breeder", 95, false}, Case{"BreederIce", 93, true}}) {
        SCOPED_TRACE(c.templateName);
        ArenaWorld w(0);
        w.Step();
        const engine::Vec2 robotAt = w.robotBody->Position();
        // Touching the robot's box and its right wheel.
        w.Spawn<Breeder>(c.templateName, {robotAt.x + 1.9f, robotAt.y - 0.55f});
        // The breeder meets two of the robot's colliders in this step, yet the health must show a
        // single touch.
        w.Step();
        EXPECT_EQ(w.controller->robotHealth, c.health);
        // The breeder sits to the robot's right, so the throw goes left.
        EXPECT_LT(w.robotBody->Velocity().x, -1.0f);
        const float stunnedFor = w.robot->robotStunnedUntil - w.Now();
        if (c.freezes)
            EXPECT_NEAR(stunnedFor, 3.0f, 0.05f);
        else
            EXPECT_LT(stunnedFor, 0.6f);
        w.Run(0.3f);
        EXPECT_EQ(w.controller->robotHealth, c.health);
    }
}

TEST(BreederTest, ABreederOutsideTheEnemyHostIsLoggedAndPlaysAtTheDefaultDifficulty) {
    ArenaWorld w(3);
    // The last argument keeps the breeder out of the enemy host. The arena's difficulty 3 would
    // give 6 generations; the 5 expected below is the count for difficulty 1.
    auto* breeder = w.Spawn<Breeder>("Breeder", {0.0f, 15.0f}, 0.0f, false);
    w.Step();
    EXPECT_EQ(breeder->noOfGenerations, 5);
    EXPECT_TRUE(w.log.Contains("Breeder is not a child of the enemy host"));
}

TEST(BreederTest, TouchingShootableThingsKnockEachOtherApartUnlessTheContactHasNoNormal) {
    ArenaWorld w;
    w.HoldRobotAt({-50.0f, 15.0f});
    auto* breeder = w.Spawn<Breeder>("Breeder", {0.0f, 15.0f});
    auto* other = w.Spawn<Breeder>("Breeder", {10.0f, 15.0f});
    w.Step();
    for (const engine::Vec2 normal : {engine::Vec2{}, engine::Vec2{-1.0f, 0.0f}}) {
        // Reset on each pass, so that the zero normal has a known velocity to leave untouched and
        // the second knock does not build on the first.
        other->_breederBody->SetVelocity({0.5f, 0.5f});
        engine::Contact contact;
        contact.otherObject = &other->Owner();
        contact.normal = normal;
        breeder->OnContactBegin(contact);
        breeder->OnContactEnd(contact);
        // Knocked away along the normal's reverse at a tenth of ten; a zero normal knocks nowhere.
        const engine::Vec2 expected =
            normal == engine::Vec2{} ? engine::Vec2{0.5f, 0.5f} : engine::Vec2{1.0f, 0.0f};
        // For the normal (-1, 0) the reverse is (1, 0), and a tenth of ten gives a speed of 1. The
        // y part drops from 0.5 to 0 because the knock replaces the old velocity.
        EXPECT_EQ(other->_breederBody->Velocity(), expected);
    }
}

} // namespace
