/*
 * Checks that a clip keeps what it is given and works out its length as samples divided by rate,
 * including a clip with no samples and one with a rate of 0.
 */
#include "engine/audio/SoundClip.h"

#include <gtest/gtest.h>

using engine::SoundClip;

TEST(SoundClip, HoldsItsSamplesAndKnowsItsLength) {
    const SoundClip clip("beep", std::vector<float>(11025, 0.25f));
    EXPECT_EQ(clip.Name(), "beep");
    EXPECT_EQ(clip.SampleRate(), 22050);
    // 11025 samples at 22050 a second.
    EXPECT_DOUBLE_EQ(clip.LengthSeconds(), 0.5);
    ASSERT_EQ(clip.Samples().size(), 11025u);
    EXPECT_EQ(clip.Samples()[0], 0.25f);

    EXPECT_DOUBLE_EQ(SoundClip("fast", std::vector<float>(1000), 44100).LengthSeconds(), 1000.0 / 44100);
    // A rate of 0 is replaced by the default rate.
    EXPECT_EQ(SoundClip("bad rate", {}, 0).SampleRate(), SoundClip::kSampleRate);
    EXPECT_EQ(SoundClip("empty", {}).LengthSeconds(), 0.0);
}
