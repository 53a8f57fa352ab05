// What exists and what is switched on: the difficulty filter removes its level's objects before anything
// starts; the enemy culler switches enemies by a box around the camera's view; the collider switch keeps
// level pieces on only near the robot, projectiles and active enemies.

#include "tests/game/spawning/ReplenishWorld.h"

#include "engine/physics/PolygonCollider.h"
#include "engine/render/Camera.h"
#include "game/enemies/EnemyCockroach.h"
#include "game/spawning/ColliderDeactivator.h"
#include "game/spawning/DifficultyEliminator.h"
#include "game/spawning/EnemyDeactivator.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using namespace game;
using namespace game::testing;

namespace {

// --- The difficulty filter ---

struct Removal {
    // The level the case's world is built with. Level 7 has no list among the filter's four, so
    // all five enemies must survive it.
    int difficulty;
    // Names expected to be taken out. The object easyAndHard sits in two lists, so it appears
    // under both level 1 and level 3.
    std::vector<std::string> gone;
};

// Each case builds its own world with five cockroaches under the host and checks the result twice:
// straight after the filter's creation, and again once frames have run. The lists are filled
// between BeginBuild and EndBuild, and OnCreateTree is called by hand only after that, so the
// filter works with complete lists.
TEST(DifficultyEliminator, RemovesOnlyTheListOfTheLevelBeforeAnythingStarts) {
    const Removal cases[] = {
        {0, {"young"}}, {1, {"easy", "easyAndHard"}}, {2, {"medium"}}, {3, {"hard", "easyAndHard"}}, {7, {}}};
    for (const Removal& c : cases) {
        SCOPED_TRACE(c.difficulty);
        ReplenishWorld w(c.difficulty);
        w.world.BeginBuild();
        std::map<std::string, engine::SceneObject*> placed;
        for (const char* name : {"young", "easy", "medium", "hard", "easyAndHard"}) {
            engine::SceneObject* enemy = w.world.CreateObject(name, &w.Host());
            enemy->AddComponent<EnemyCockroach>();
            placed[name] = enemy;
        }
        engine::SceneObject* filter = w.world.CreateObject("filter");
        auto* eliminator = filter->AddComponent<DifficultyEliminator>();
        eliminator->notInYoungChild = {placed["young"]};
        eliminator->notInEasy = {placed["easy"], placed["easyAndHard"]};
        eliminator->notInMedium = {placed["medium"]};
        // The null entry is a reference left empty; case 3 runs through this list and must pass
        // over it.
        eliminator->notInHard = {placed["hard"], placed["easyAndHard"], nullptr};
        w.world.EndBuild();
        w.world.OnCreateTree(*filter);
        // Before any first frame: off, and out from under the host so that nothing records it.
        for (const std::string& name : c.gone) {
            EXPECT_FALSE(placed[name]->ActiveSelf()) << name;
            EXPECT_EQ(placed[name]->Parent(), nullptr) << name;
        }
        EXPECT_TRUE(w.log.Contains("QK: Difficulty level is " + std::to_string(c.difficulty)));
        w.Tick();
        // The host has its record by the end of this first frame, so the slot count shows that the
        // filter acted earlier: level 1 loses two of five and leaves 3 slots, level 7 leaves 5.
        EXPECT_EQ(w.replenisher->SlotCount(EnemyReplenisher::Kind::cockroach), 5 - c.gone.size());
        w.Tick();
        std::size_t left = 0;
        // Counts over the whole world and not over the host's children, because a removed enemy
        // has no parent by now and would be missing there even if it still existed.
        w.world.ForEachObject([&](engine::SceneObject& o) { left += o.Find<EnemyCockroach>() != nullptr; });
        EXPECT_EQ(left, 5 - c.gone.size());
    }
}

// --- The enemy culler ---

struct CullingWorld : ReplenishWorld {
    // The culling setting is stored before the deactivator is added, so it is in place whenever
    // the component reads it.
    explicit CullingWorld(bool culling = true) : ReplenishWorld(1) {
        store.SetInt("Culling", culling ? 1 : 0);
        engine::SceneObject* cameraObject = world.CreateObject("camera");
        camera = cameraObject->AddComponent<engine::Camera>();
        camera->SetScreenSize(1280, 720);
        // Placed so that the screen shows 40 units across.
        cameraObject->GetTransform().SetPosition({0, 0, -10});
        // The width a perspective camera sees grows in proportion to distance, so one measurement
        // at distance 10 is enough. If that showed 20 across, the camera would move back to z =
        // -20 to show 40.
        const float across = camera->ScreenToWorld({1280, 0, 10}).x - camera->ScreenToWorld({0, 0, 10}).x;
        cameraObject->GetTransform().SetPosition({0, 0, -10 * 40 / across});
        culler = world.CreateObject("culled enemies");
        deactivator = culler->AddComponent<EnemyDeactivator>();
        deactivator->mainCam = camera;
    }
    // The child hangs under the object that carries the deactivator, which is how the culler comes
    // to list it. With shootable false there is no ShootableItem to ask whether the enemy may be
    // switched off.
    engine::SceneObject* Child(const std::string& name, engine::Vec2 at, bool shootable = true) {
        engine::SceneObject* o = world.CreateObject(name, culler);
        o->GetTransform().SetPosition({at.x, at.y, 0});
        if (shootable) o->AddComponent<ShootableItem>();
        return o;
    }
    engine::Camera* camera = nullptr;
    engine::SceneObject* culler = nullptr;
    EnemyDeactivator* deactivator = nullptr;
};

// A share is added on both sides of the view, so the width is 40 * (1 + 2 * share), and the share
// doubles until the result reaches 130.
TEST(EnemyDeactivator, TheBoxWidensTheViewUntilItIsAtLeast130Across) {
    CullingWorld w;
    const auto box = w.deactivator->ActivityBox();
    ASSERT_TRUE(box);
    // 40 across: a share of 0.5 gives 80 and 1 gives 120, so 2 gives 200, centred on the view.
    EXPECT_NEAR(box->right - box->left, 200.0f, 0.01f);
    EXPECT_NEAR(box->left + box->right, 0.0f, 0.01f);
    // The height grows by the same factor of five as the width: 22.5 units in view become 112.5.
    EXPECT_NEAR(box->top - box->bottom, 200.0f * 720 / 1280, 0.01f);
}

// Children are placed relative to the box that was just read, so the cases still hold if the
// widening changes. With the box at 100 to each side, "far" stands at x = 101 and "back" at x =
// -99.
TEST(EnemyDeactivator, EnemiesGoOffOutsideTheBoxAndOnInsideItAndTheEdgeChangesNothing) {
    CullingWorld w;
    w.Tick();
    const auto box = *w.deactivator->ActivityBox();
    engine::SceneObject* far = w.Child("far", {box.right + 1, 0});
    engine::SceneObject* plain = w.Child("no shootable", {0, box.top + 1}, false);
    // Both edge children stand exactly on the left side, one on and one off. Neither counts as
    // inside or outside, so each must keep the state it started with.
    engine::SceneObject* edgeOn = w.Child("edge on", {box.left, 0});
    engine::SceneObject* edgeOff = w.Child("edge off", {box.left, 0});
    edgeOff->SetActive(false);
    engine::SceneObject* back = w.Child("back", {box.left + 1, box.bottom + 1});
    back->SetActive(false);
    w.Tick();
    EXPECT_FALSE(far->ActiveSelf());
    EXPECT_FALSE(plain->ActiveSelf());
    EXPECT_TRUE(edgeOn->ActiveSelf());
    EXPECT_FALSE(edgeOff->ActiveSelf());
    EXPECT_TRUE(back->ActiveSelf());
    EXPECT_EQ(w.deactivator->enemyObjects.size(), 5u);
    // The two lists run in parallel by child index. The child without a ShootableItem keeps a null
    // entry at index 1, otherwise every later enemy would be paired with the wrong item.
    EXPECT_EQ(w.deactivator->enemyShootableItem[1], nullptr);
}

TEST(EnemyDeactivator, AnEnemyThatMayNotBeSwitchedOffStaysOnAndSaysSoEveryFrame) {
    CullingWorld w;
    w.Tick();
    const auto box = *w.deactivator->ActivityBox();
    engine::SceneObject* busy = w.Child("busy", {box.right + 50, 0});
    busy->Find<ShootableItem>()->canBeDisabledWhenOutOfRange = false;
    // Cleared so that only the two frames below are counted: one line a frame gives 2.
    w.log.Clear();
    w.Tick();
    w.Tick();
    EXPECT_TRUE(busy->ActiveSelf());
    std::size_t said = 0;
    for (const std::string& line : w.log.Lines()) said += line == "QK: busy cannot be safely disabled";
    EXPECT_EQ(said, 2u);
    // The refusal is not remembered: once the flag allows it, the next frame switches the enemy
    // off.
    busy->Find<ShootableItem>()->canBeDisabledWhenOutOfRange = true;
    w.Tick();
    EXPECT_FALSE(busy->ActiveSelf());
}

TEST(EnemyDeactivator, AViewWithNoWidthOrCullingSwitchedOffChangesNothing) {
    for (const bool culling : {true, false}) {
        SCOPED_TRACE(culling);
        CullingWorld w(culling);
        if (culling) {
            w.camera->SetOrthographic(true);
            w.camera->SetOrthographicSize(0.0f);
            // No multiple of a zero width ever reaches 130, so there is no box to compare with and
            // the enemies are left alone.
            EXPECT_FALSE(w.deactivator->ActivityBox());
        }
        // Each child is in the state a working box would change: "far" is on though well outside,
        // "near" is off though in the middle.
        engine::SceneObject* far = w.Child("far", {1000, 0});
        engine::SceneObject* near = w.Child("near", {0, 0});
        near->SetActive(false);
        w.Tick();
        EXPECT_TRUE(far->ActiveSelf());
        EXPECT_FALSE(near->ActiveSelf());
    }
}

// --- The collider switch ---

struct PieceWorld : ReplenishWorld {
    PieceWorld() : ReplenishWorld(1) {
        robot->GetTransform().SetPosition({0, 0, 0});
        HoldRobotAt({0, 0});
        pieces = world.CreateObject("pieces");
        projectilesParent = world.CreateObject("flying");
        enemies = world.CreateObject("walking");
        switcher = pieces->AddComponent<ColliderDeactivator>();
        switcher->playerObject = &robot->Owner();
        switcher->parentForProjectiles = projectilesParent;
        switcher->parentForEnemies = enemies;
        // Three different reaches, so that a piece beside one kind of mover shows which reach was
        // applied to it.
        switcher->proximityForPlayer = 10;
        switcher->proximityForProjectiles = 3;
        switcher->proximityForEnemies = 5;
    }
    // A piece whose reference point (its first child) is at `at`, far from its own position.
    engine::SceneObject* Piece(const std::string& name, engine::Vec2 at, bool withChild = true) {
        engine::SceneObject* piece = world.CreateObject(name, pieces);
        // The piece's own position is out of everyone's reach, so only a switch that measures from
        // the child point can turn it on. The point is placed in world coordinates and does not
        // inherit the 500.
        piece->GetTransform().SetPosition({500, 500, 0});
        piece->AddComponent<engine::PolygonCollider>();
        if (withChild)
            world.CreateObject(name + " point", piece)->GetTransform().SetPosition({at.x, at.y, 0});
        return piece;
    }
    engine::SceneObject* Mover(engine::SceneObject* parent, engine::Vec2 at) {
        engine::SceneObject* o = world.CreateObject("mover", parent);
        o->GetTransform().SetPosition({at.x, at.y, 0});
        return o;
    }
    engine::SceneObject* pieces = nullptr;
    engine::SceneObject* projectilesParent = nullptr;
    engine::SceneObject* enemies = nullptr;
    ColliderDeactivator* switcher = nullptr;
};

// The comparison is strict and made on each axis: a point at 10 with a reach of 10 is out, 9.9 is
// in. The enemy at (-44, 4) is about 5.7 from its piece in a straight line but only 4 on either
// axis, so a reach of 5 covers it as a square and would not as a circle.
TEST(ColliderDeactivator, APieceIsOnOnlyWhileTheRobotAProjectileOrAnActiveEnemyIsInsideItsSquare) {
    PieceWorld w;
    engine::SceneObject* beyond = w.Piece("beyond", {10, 1});
    engine::SceneObject* within = w.Piece("within", {9.9f, 1});
    engine::SceneObject* byBolt = w.Piece("by the bolt", {40, 0});
    engine::SceneObject* byEnemy = w.Piece("by the enemy", {-40, 0});
    engine::SceneObject* byIdle = w.Piece("by the idle enemy", {0, 40});
    engine::SceneObject* childless = w.Piece("childless", {0, 0}, false);
    w.Mover(w.projectilesParent, {42, 2});
    w.Mover(w.enemies, {-44, 4});
    w.Mover(w.enemies, {0, 41})->SetActive(false);
    w.Tick();
    EXPECT_EQ(w.switcher->allColliderObjects.size(), 5u) << "a piece needs a first child";
    EXPECT_FALSE(beyond->ActiveSelf());
    EXPECT_TRUE(within->ActiveSelf());
    EXPECT_TRUE(byBolt->ActiveSelf());
    EXPECT_TRUE(byEnemy->ActiveSelf());
    EXPECT_FALSE(byIdle->ActiveSelf());
    // Not listed, so it is not switched at all, though its own position is far from everything.
    EXPECT_TRUE(childless->ActiveSelf());
    // The idle enemy is in the list too; being inactive only stops it from holding a piece on.
    EXPECT_EQ(w.switcher->allEnemyList.size(), 2u);
}

TEST(ColliderDeactivator, LostPiecesAndPointsAndARiddenPieceKeepTheSwitchSound) {
    PieceWorld w;
    engine::SceneObject* gone = w.Piece("gone", {50, 0});
    engine::SceneObject* pointless = w.Piece("pointless", {50, 0});
    engine::SceneObject* ridden = w.Piece("ridden", {80, 0});
    engine::SceneObject* enemy = w.Mover(w.enemies, {-40, 0});
    w.Tick();
    // Off after the first frame, so its being on at the end must come from the loss of its point.
    EXPECT_FALSE(pointless->ActiveSelf());
    w.world.Destroy(gone);
    w.world.Destroy(pointless->Child(0));
    w.world.Destroy(enemy);
    // The robot rides the piece: switching the piece off would switch the robot off with it.
    w.robot->Owner().SetParent(ridden);
    // The ridden piece lies 80 from the robot's spot and went off in the first frame, so it has to
    // be turned on again here. The second frame shows that it then stays on.
    w.Tick();
    w.Tick();
    // Only the destroyed piece leaves the list. The one without a point stays listed and is left
    // on, since there is nothing to measure it by.
    EXPECT_EQ(w.switcher->allColliderObjects.size(), 2u);
    EXPECT_TRUE(pointless->ActiveSelf());
    EXPECT_TRUE(ridden->ActiveSelf());
    EXPECT_TRUE(w.robot->Owner().ActiveInHierarchy());
    EXPECT_TRUE(w.switcher->allEnemyList.empty());
}

} // namespace
