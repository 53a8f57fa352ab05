// Every recipe in assets/sounds reads cleanly and makes a sound worth hearing.

#include "engine/audio/SoundLibrary.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <regex>

namespace fs = std::filesystem;

// Reads the folder itself, so a recipe added there is covered without being listed here. Each one
// is loaded by its file name without the extension.
TEST(SoundAssets, EveryRecipeParsesCleanlyAndSounds) {
    const fs::path assets = ZARBO_ASSETS_DIR;
    engine::SoundLibrary library(assets);
    // Words of lower-case letters and digits joined by single dashes: "door-open-2" matches, while
    // "Door", "door--open" and "door-" do not.
    const std::regex lowerCaseWithDashes("[a-z0-9]+(-[a-z0-9]+)*");
    int recipes = 0;
    for (const auto& entry : fs::directory_iterator(assets / "sounds")) {
        const std::string name = entry.path().stem().string();
        EXPECT_EQ(entry.path().extension(), ".json") << entry.path();
        EXPECT_TRUE(std::regex_match(name, lowerCaseWithDashes)) << name;
        ++recipes;

        // Lives for one pass of the loop, so every line it holds was logged while loading this
        // recipe.
        engine::LogCapture log;
        const auto clip = library.Get(name);
        for (const auto& line : log.Lines()) ADD_FAILURE() << line;
        ASSERT_NE(clip, nullptr) << name;

        const auto& s = clip->Samples();
        ASSERT_FALSE(s.empty()) << name;
        EXPECT_LE(clip->LengthSeconds(), 10.0) << name;
        double energy = 0;
        float peak = 0;
        std::size_t clipped = 0;
        for (float v : s) {
            energy += v * v;
            peak = std::max(peak, std::abs(v));
            if (std::abs(v) >= 1.0f) ++clipped;
        }
        EXPECT_GT(peak, 0.05f) << name << " is nearly silent";
        // The root mean square catches a clip that is one short click: its peak passes the check
        // above, but its average level does not.
        EXPECT_GT(std::sqrt(energy / s.size()), 0.01) << name << " is nearly silent";
        // Up to one sample in 200 may touch full scale. The division is between integers, so 22050
        // samples allow 110 and fewer than 200 allow none.
        EXPECT_LE(clipped, s.size() / 200) << name << " clips";
    }
    // An empty folder would otherwise pass without a single check.
    EXPECT_GT(recipes, 0);
}
