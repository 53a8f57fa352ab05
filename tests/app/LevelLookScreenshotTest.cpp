// Level-0 in the desktop program without a display, as it opens with the whole level in view: above the
// level the picture is its look's far layer (the sky and its stars), and below it the middle layer's
// silhouettes stand in front of that sky. Colours are checked by region against the look's own data,
// not pixel by pixel.

#ifdef ZARBO_APP_PATH

#include "tests/app/OffscreenProgram.h"
#include "tests/app/StoredPng.h"

#include "engine/data/AssetDatabase.h"
#include "engine/render/SceneLook.h"
#include "game/level/CategoryLook.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 360;
constexpr float kTolerance = 10.0f / 255.0f;

// The colours between two ends, as a gradient shows them.
struct Span {
    engine::Color from, to;

    // Whether a pixel lies on the gradient, within the tolerance on every channel.
    bool Holds(const uint8_t* px) const {
        const float p[3] = {px[0] / 255.0f, px[1] / 255.0f, px[2] / 255.0f};
        const float a[3] = {from.r, from.g, from.b};
        const float d[3] = {to.r - from.r, to.g - from.g, to.b - from.b};
        float t = 0.0f;
        float len = 0.0f;
        for (int i = 0; i < 3; ++i) {
            t += (p[i] - a[i]) * d[i];
            len += d[i] * d[i];
        }
        t = len > 0.0f ? std::clamp(t / len, 0.0f, 1.0f) : 0.0f;
        for (int i = 0; i < 3; ++i)
            if (std::fabs(a[i] + d[i] * t - p[i]) > kTolerance) return false;
        return true;
    }
};

// Every gradient a layer paints with: its fill and each shape's.
std::vector<Span> SpansOf(const engine::BackdropLayerLook& layer) {
    std::vector<Span> spans;
    if (layer.top.a > 0.0f) spans.push_back({layer.bottom, layer.top});
    for (const auto& shape : layer.shapes)
        if (shape.top.a >= 1.0f) spans.push_back({shape.bottom, shape.top});
    return spans;
}

// The share of a region's pixels that one of the spans holds.
float ShareIn(const testpng::Image& img, int x0, int y0, int x1, int y1, const std::vector<Span>& spans) {
    int held = 0;
    int all = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x, ++all)
            held +=
                std::any_of(spans.begin(), spans.end(), [&](const Span& s) { return s.Holds(img.At(x, y)); });
    return all ? static_cast<float>(held) / static_cast<float>(all) : 0.0f;
}

} // namespace

TEST(LevelLookScreenshot, TheTutorialShowsItsSkyAboveTheLevelAndItsSilhouettesBelow) {
    engine::AssetDatabase assets(ZARBO_ASSETS_DIR);
    const auto look = engine::SceneLook::Load(assets, game::CategoryLook::LookName(0));
    ASSERT_GE(look->Layers().size(), 2u);
    const std::vector<Span> far = SpansOf(look->Layers()[0]);
    const std::vector<Span> middle = SpansOf(look->Layers()[1]);

    const std::string png = offscreen::TempPath("level-look.png");
    const auto run = offscreen::RunZarbo(
        {"--scene", "Level-0", "--size", "640x360", "--screenshot", png, "--frames", "5"});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto img = testpng::Read(png);
    std::filesystem::remove(png);
    ASSERT_TRUE(img);
    ASSERT_EQ(img->width, kWidth);

    // Above the level, clear of the head-up display at the corners: the far layer alone.
    EXPECT_GT(ShareIn(*img, kWidth / 3, 0, 2 * kWidth / 3, kHeight / 12, far), 0.9f);
    // Below it, the silhouettes cover much of the sky.
    const float silhouettes = ShareIn(*img, 0, kHeight - kHeight / 12, kWidth, kHeight, middle);
    EXPECT_GT(silhouettes, 0.3f);
    EXPECT_LT(ShareIn(*img, 0, kHeight - kHeight / 12, kWidth, kHeight, far), 1.0f - silhouettes + 0.05f);
}

#endif
