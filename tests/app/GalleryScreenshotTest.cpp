// Every stand of the gallery in the desktop program without a display, each brought up by the cycler
// before the first frame: its camera shows the pedestal's grey, the exhibit's own colours above it
// (neither the grey nor the background), and the name plate's light text at the top.

#ifdef ZARBO_APP_PATH

#include "tests/app/OffscreenProgram.h"
#include "tests/app/StoredPng.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 480;
constexpr int kHeight = 270;

bool Near(const uint8_t* px, int r, int g, int b, int tolerance) {
    return std::abs(px[0] - r) <= tolerance && std::abs(px[1] - g) <= tolerance &&
           std::abs(px[2] - b) <= tolerance;
}

struct Counts {
    float pedestal = 0.0f; // share of the lower half in the pedestal's grey
    float exhibit = 0.0f;  // share of the middle that is neither background nor pedestal
    float plate = 0.0f;    // share of the plate's strip in near-white
};

Counts Measure(const testpng::Image& img) {
    const uint8_t* background = img.At(1, kHeight - 2);
    int pedestal = 0, exhibit = 0, plate = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const uint8_t* px = img.At(x, y);
            const bool grey = Near(px, 0x5b, 0x64, 0x70, 6);
            if (y >= kHeight / 2 && grey) ++pedestal;
            if (y >= kHeight / 8 && x > kWidth / 4 && x < 3 * kWidth / 4 && !grey &&
                !Near(px, background[0], background[1], background[2], 6))
                ++exhibit;
            if (y < kHeight / 8 && x > kWidth / 3 && x < 2 * kWidth / 3 && Near(px, 0xe8, 0xf1, 0xf8, 40))
                ++plate;
        }
    return {static_cast<float>(pedestal) / (kWidth * kHeight / 2.0f),
            static_cast<float>(exhibit) / (kWidth / 2.0f * kHeight * 7.0f / 8.0f),
            static_cast<float>(plate) / (kWidth / 3.0f * kHeight / 8.0f)};
}

TEST(GalleryScreenshot, EachStandShowsItsPedestalItsExhibitAndItsNamePlate) {
    std::ifstream file(std::string(ZARBO_ASSETS_DIR) + "/scenes/Gallery.json");
    const auto scene = nlohmann::json::parse(file);
    std::vector<std::string> stands;
    for (const auto& object : scene["objects"])
        if (object.value("name", "") == "Cameras")
            for (const auto& camera : object["children"]) stands.push_back(camera["name"].get<std::string>());
    ASSERT_FALSE(stands.empty());

    const std::string input = offscreen::TempPath("gallery-input.txt");
    const std::string png = offscreen::TempPath("gallery.png");
    for (size_t i = 0; i < stands.size(); ++i) {
        std::ofstream(input) << "0 call gallery.CameraAndMaterialCycler.ShowCamera " << i << "\n";
        const auto run = offscreen::RunZarbo({"--scene", "Gallery", "--size", "480x270", "--input", input,
                                              "--screenshot", png, "--frames", "3"});
        ASSERT_EQ(run.status, 0) << stands[i] << ": " << run.err;
        const auto img = testpng::Read(png);
        ASSERT_TRUE(img) << stands[i];
        ASSERT_EQ(img->width, kWidth);
        const Counts c = Measure(*img);
        EXPECT_GT(c.pedestal, 0.01f) << stands[i];
        EXPECT_GT(c.exhibit, 0.02f) << stands[i];
        EXPECT_GT(c.plate, 0.005f) << stands[i];
    }
    std::filesystem::remove(input);
    std::filesystem::remove(png);
}

} // namespace

#endif
