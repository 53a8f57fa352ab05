// The scene the program opens without --scene: the first of the game's scene list that has a file.

#include "app/core/GameSession.h"

#include <gtest/gtest.h>

namespace {

TEST(GameSession, WithoutASceneItOpensTheFirstListedSceneThatExists) {
    std::string error;
    auto session = app::GameSession::Open(ZARBO_ASSETS_DIR, ":memory:", error);
    ASSERT_TRUE(session) << error;
    std::vector<std::string> list = session->World().SceneList();
    ASSERT_TRUE(session->LoadFirstScene("", error)) << error;
    // The preload and start screens have no file yet.
    EXPECT_EQ(session->FirstScene(), "LevelSelection");
    EXPECT_EQ(session->World().ActiveSceneName(), "LevelSelection");

    list.erase(list.begin(), list.begin() + 3);
    session->World().SetSceneList(list);
    ASSERT_TRUE(session->LoadFirstScene("", error)) << error;
    EXPECT_EQ(session->FirstScene(), "Level-0");
}

} // namespace
