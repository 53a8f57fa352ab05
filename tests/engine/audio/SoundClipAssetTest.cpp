/*
 * Checks loading a clip by name through the asset database: loading a name again gives the same
 * clip, a name with path parts or no characters is refused with a log line, and a missing recipe
 * is reported once.
 */
#include "engine/audio/SoundClip.h"
#include "engine/core/Log.h"
#include "engine/data/AssetDatabase.h"

#include <gtest/gtest.h>

TEST(SoundClipAsset, LoadsRecipesByNameOnceAndRefusesNamesOutsideSounds) {
    engine::AssetDatabase assets(ZARBO_ASSETS_DIR);
    engine::LogCapture log;
    auto clip = engine::SoundClip::Load(assets, "explosion");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Name(), "explosion");
    EXPECT_GT(clip->LengthSeconds(), 0.0);
    EXPECT_EQ(engine::SoundClip::Load(assets, "explosion"), clip);
    EXPECT_TRUE(log.Lines().empty());

    // The first name would lead back to a real recipe if joined to the sounds folder, so refusing
    // it shows that the name itself is checked.
    for (const char* name : {"../sounds/explosion", "sub/explosion", ""}) {
        log.Clear();
        EXPECT_EQ(engine::SoundClip::Load(assets, name), nullptr);
        EXPECT_EQ(log.Lines(),
                  std::vector<std::string>{"Audio: bad sound name \"" + std::string(name) + "\""});
    }
    log.Clear();
    EXPECT_EQ(engine::SoundClip::Load(assets, "no-such-sound"), nullptr);
    // The failure is remembered: the second load gives null again without a second line.
    EXPECT_EQ(engine::SoundClip::Load(assets, "no-such-sound"), nullptr);
    EXPECT_EQ(log.Lines().size(), 1u);
}
