// The scene the program opens without --scene: the first of the game's scene list that has a file, the
// preload scene, which opens the start screen. A replay in the program: the frames zarbo-sim runs,
// paced by real time, at real speed or faster.

#include "app/core/GameSession.h"
#include "tests/game/level/LevelRun.h"

#include "engine/data/WatchList.h"
#include "engine/input/InputSystem.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

const std::string kReplay = std::string(ZARBO_REPLAYS_DIR) + "/Level-0.txt";
const char* const kState = "Zarbo.Transform.position,Zarbo.Body2D.velocity,*.SceneController.runEnded,"
                           "*.SceneController.levelStats.levelStatus,*.SceneController.robotHealth";

engine::Json State(const engine::World& world) {
    std::string error;
    auto watches = engine::WatchList::Parse(kState, error);
    EXPECT_TRUE(watches) << error;
    engine::Json state = engine::Json::object();
    watches->Sample(world, state);
    return state;
}

std::unique_ptr<app::GameSession> Replay() {
    std::string error;
    auto session = app::GameSession::Open(ZARBO_ASSETS_DIR, ":memory:", error);
    EXPECT_TRUE(session) << error;
    engine::InputOf(session->World()).SetScreenSize(1280, 720);
    EXPECT_TRUE(session->PlayInputFile(kReplay, error)) << error;
    EXPECT_TRUE(session->LoadFirstScene("Level-0", error)) << error;
    return session;
}

TEST(GameSession, AReplayRunsTheFramesZarboSimRunsPacedByRealTimeAtRealSpeedOrFaster) {
    // What zarbo-sim --scene Level-0 --input replays/Level-0.txt --seconds 14 ends with: 840 frames.
    game::test::LevelRun headless("Level-0");
    std::ifstream in(kReplay);
    std::stringstream text;
    text << in.rdbuf();
    headless.Run(14.0, text.str());
    const engine::Json expected = State(headless.world);
    ASSERT_EQ(expected["*.SceneController.runEnded"], true) << expected;

    // Real speed at 60 frames a second of display: one game frame each.
    auto real = Replay();
    ASSERT_FALSE(real->World().GetTime().frameCount);
    for (int i = 0; i < 840; ++i) ASSERT_EQ(real->RunReplay(1.0 / 60.0), 1) << i;
    EXPECT_EQ(State(real->World()), expected);

    // Fast: four game frames for each displayed one, the same run in a quarter of the time.
    auto fast = Replay();
    fast->ToggleReplaySpeed();
    EXPECT_EQ(fast->ReplaySpeed(), app::GameSession::kFastReplaySpeed);
    for (int i = 0; i < 210; ++i) ASSERT_EQ(fast->RunReplay(1.0 / 60.0), 4) << i;
    EXPECT_EQ(State(fast->World()), expected);
    fast->ToggleReplaySpeed();
    EXPECT_EQ(fast->ReplaySpeed(), 1.0f);
}

TEST(GameSession, AReplayBehindRealTimeSlowsDownInsteadOfCatchingUp) {
    auto session = Replay();
    // A stall of ten seconds runs at most the cap, and the frames after it are due at the usual pace.
    EXPECT_EQ(session->RunReplay(10.0), app::GameSession::kMaxReplayFramesPerCall);
    int frames = 0;
    for (int i = 0; i < 60; ++i) frames += session->RunReplay(1.0 / 60.0);
    EXPECT_EQ(frames, 60);
}

TEST(GameSession, WithoutASceneItOpensTheFirstListedSceneThatExists) {
    std::string error;
    auto session = app::GameSession::Open(ZARBO_ASSETS_DIR, ":memory:", error);
    ASSERT_TRUE(session) << error;
    std::vector<std::string> list = session->World().SceneList();
    ASSERT_TRUE(session->LoadFirstScene("", error)) << error;
    EXPECT_EQ(session->FirstScene(), "Preload");
    EXPECT_EQ(session->World().ActiveSceneName(), "Preload");
    for (int frame = 0; frame < 3; ++frame) session->RunFrame(1.0f / 60.0f);
    EXPECT_EQ(session->World().ActiveSceneName(), "StartScreen");

    list.erase(list.begin(), list.begin() + 3);
    session->World().SetSceneList(list);
    ASSERT_TRUE(session->LoadFirstScene("", error)) << error;
    EXPECT_EQ(session->FirstScene(), "Level-0");
}

} // namespace
