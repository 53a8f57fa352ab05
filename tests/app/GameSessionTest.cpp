// The scene the program opens without --scene: the first of the game's scene list that has a file, the
// preload scene, which opens the start screen.

#include "app/core/GameSession.h"

#include <gtest/gtest.h>

namespace {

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
