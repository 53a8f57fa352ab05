// The drawings' texture cache with a stand-in rasteriser (the tests do not link librsvg): the scale
// steps, the first sight rasterised at once, a zoom drawn with the nearest picture until the worker has
// made the right one, a drawing that cannot be made said once and drawn as nothing; and the painter's
// reading of the scale a run of a drawing's triangles shows it at.

#ifdef ZARBO_APP_SDL

#include "app/SpriteTextureCache.h"
#include "app/DrawListPainter.h"
#include "app/GameWindow.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace {

class SpriteTextureCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        std::string error;
        window = app::GameWindow::Open({64, 64, false, true, false}, error);
        ASSERT_TRUE(window) << error;
        robot = Drawing("robot.svg", R"(<svg viewBox="-100 -50 200 100" width="2" height="1"/>)");
        ASSERT_TRUE(robot);
    }
    void TearDown() override {
        window.reset();
        SDL_Quit();
        for (const std::string& p : written) std::filesystem::remove(p);
    }
    std::shared_ptr<const engine::Sprite> Drawing(const std::string& name, const std::string& text) {
        const std::string path =
            ::testing::TempDir() + "zarbo-cache-" + std::to_string(getpid()) + "-" + name;
        std::ofstream(path) << text;
        written.push_back(path);
        return engine::Sprite::FromSvg(path);
    }
    // Records each request and fills the picture with one colour; fails for files named "broken".
    app::SpriteTextureCache::Rasterise StandIn() {
        return [this](const std::string& path, int w, int h, std::vector<uint8_t>& rgba, std::string& error) {
            {
                std::lock_guard lock(mutex);
                asked.push_back({path, w, h});
            }
            if (path.find("broken") != std::string::npos) {
                error = path + ": cannot be drawn";
                return false;
            }
            rgba.assign(static_cast<size_t>(w) * h * 4, 200);
            return true;
        };
    }
    struct Asked {
        std::string path;
        int width, height;
    };
    std::unique_ptr<app::GameWindow> window;
    std::shared_ptr<const engine::Sprite> robot;
    std::vector<std::string> written;
    std::mutex mutex;
    std::vector<Asked> asked;
};

TEST_F(SpriteTextureCacheTest, StepsAreQuarterOctavesAtOrAboveTheScale) {
    struct Case {
        float pixelsPerUnit;
        int step;
    };
    const Case cases[] = {{16, 16}, {16.5f, 17}, {19.02f, 17}, {19.1f, 18}, {1, 0}, {0.7f, -2}, {0, -24}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pixelsPerUnit);
        EXPECT_EQ(app::SpriteTextureCache::StepOf(c.pixelsPerUnit), c.step);
        EXPECT_GE(app::SpriteTextureCache::ScaleOf(c.step), std::max(c.pixelsPerUnit, 1.0f / 64) * 0.999f);
    }
}

TEST_F(SpriteTextureCacheTest, AFirstSightIsMadeAtOnceAndAZoomIsMadeOffTheGameThread) {
    app::SpriteTextureCache cache(window->Renderer(), StandIn());
    SDL_Texture* first = cache.TextureFor(*robot, 16);
    ASSERT_TRUE(first);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].width, 32); // 2 x 1 units at 16 pixels a unit
    EXPECT_EQ(asked[0].height, 16);
    EXPECT_EQ(cache.TextureFor(*robot, 15.5f), first) << "the same step is the same picture";

    // Zoomed in: the old picture until the worker's arrives, then the new one, at its own size.
    SDL_Texture* zoomed = cache.TextureFor(*robot, 64);
    EXPECT_EQ(zoomed, first);
    for (int i = 0; i < 200 && zoomed == first; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        zoomed = cache.TextureFor(*robot, 64);
    }
    ASSERT_NE(zoomed, first);
    int w = 0, h = 0;
    SDL_QueryTexture(zoomed, nullptr, nullptr, &w, &h);
    EXPECT_EQ(w, 128);
    EXPECT_EQ(h, 64);
    EXPECT_EQ(cache.TextureCount(), 2u);
    std::lock_guard lock(mutex);
    EXPECT_EQ(asked.size(), 2u) << "a zoom asked for once, however many frames wait for it";
}

TEST_F(SpriteTextureCacheTest, PreparedDrawingsAreMadeTogetherAndOneThatFailsIsSaidOnce) {
    const auto broken = Drawing("broken.svg", R"(<svg viewBox="0 0 10 10"/>)");
    const auto crystal = Drawing("crystal.svg", R"(<svg viewBox="0 0 10 10" width="0.5" height="0.5"/>)");
    app::SpriteTextureCache cache(window->Renderer(), StandIn());
    engine::LogCapture log;
    cache.Prepare({robot.get(), broken.get(), crystal.get(), robot.get()}, 16);
    EXPECT_EQ(asked.size(), 3u) << "each drawing once";
    EXPECT_EQ(cache.TextureCount(), 2u);
    const size_t before = asked.size();
    EXPECT_TRUE(cache.TextureFor(*crystal, 16));
    EXPECT_FALSE(cache.TextureFor(*broken, 16));
    EXPECT_FALSE(cache.TextureFor(*broken, 40));
    EXPECT_EQ(asked.size(), before) << "nothing made twice, nothing retried";
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("broken.svg: cannot be drawn"));
    EXPECT_TRUE(cache.Unseen({{robot.get(), 20}, {crystal.get(), 16}}).empty());
}

TEST_F(SpriteTextureCacheTest, DrawingsLeftToTheWorkerAreReadyWhenFirstSeen) {
    const auto crystal = Drawing("crystal.svg", R"(<svg viewBox="0 0 10 10" width="0.5" height="0.5"/>)");
    app::SpriteTextureCache cache(window->Renderer(), StandIn());
    cache.Prepare({robot.get()}, 16);
    cache.PrepareLater({robot.get(), crystal.get()}, 16);
    // The worker's pictures are taken up on the game thread, by the next look-up.
    for (int i = 0; i < 200 && cache.TextureCount() < 2; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        cache.TextureFor(*robot, 16);
    }
    EXPECT_EQ(cache.TextureCount(), 2u);
    EXPECT_TRUE(cache.TextureFor(*crystal, 16));
    std::lock_guard lock(mutex);
    EXPECT_EQ(asked.size(), 2u) << "the robot's picture, made already, is not made again";
}

TEST_F(SpriteTextureCacheTest, TheScaleOfARunIsItsLargestPictureOnScreen) {
    engine::DrawList list(640, 360);
    // The 2 x 1 drawing 64 x 32 pixels at one place and 128 x 64, turned a quarter, at another.
    auto quad = [&](engine::Vec2 at, engine::Vec2 across, engine::Vec2 down) {
        const engine::DrawVertex v[4] = {{at, {}, {0, 0}},
                                         {at + across, {}, {1, 0}},
                                         {at + across + down, {}, {1, 1}},
                                         {at + down, {}, {0, 1}}};
        list.AddArtTriangle(*robot, v[0], v[1], v[2], engine::Color::White());
        list.AddArtTriangle(*robot, v[0], v[2], v[3], engine::Color::White());
    };
    quad({10, 100}, {64, 0}, {0, -32});
    EXPECT_NEAR(app::DrawListPainter::PixelsPerUnit(list, list.Commands()[0]), 32.0f, 1e-3f);
    quad({300, 100}, {0, 128}, {64, 0});
    ASSERT_EQ(list.Commands().size(), 1u);
    EXPECT_NEAR(app::DrawListPainter::PixelsPerUnit(list, list.Commands()[0]), 64.0f, 1e-3f);
}

} // namespace

#endif
