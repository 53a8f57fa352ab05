// Mixing clips for the audio device: volume, pitch and rate conversion, looping, ending and stopping.

#include "app/core/AudioMixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using app::AudioMixer;
using engine::SoundClip;

namespace {

std::shared_ptr<const SoundClip> Clip(std::vector<float> samples, int rate) {
    return std::make_shared<const SoundClip>("test", std::move(samples), rate);
}

TEST(AudioMixer, ScalesByVolumeIntoEveryChannelAndSums) {
    AudioMixer mixer(100, 2);
    mixer.Play(1, Clip({0.5f, 0.5f}, 100), 0.5f, 1.0f, false);
    mixer.Play(2, Clip({0.2f, 0.2f}, 100), 1.0f, 1.0f, false);
    std::vector<float> out(4);
    mixer.Mix(out);
    // The four floats are two frames of two channels, each 0.5 * 0.5 + 0.2 * 1.0 = 0.45.
    for (float s : out) EXPECT_FLOAT_EQ(s, 0.45f);
}

TEST(AudioMixer, ConvertsRateAndPitchByLinearSteps) {
    // A ramp at 50 Hz read at 100 Hz takes half steps; pitch 2 makes them whole again.
    AudioMixer mixer(100, 1);
    const auto ramp = Clip({0.0f, 0.4f, 0.8f}, 50);
    mixer.Play(7, ramp, 1.0f, 1.0f, false);
    std::vector<float> out(4);
    mixer.Mix(out);
    // Each output frame moves 50 / 100 = 0.5 samples, so the reads fall at 0, 0.5, 1 and 1.5, and
    // the halves lie midway between their neighbours.
    EXPECT_EQ(out, (std::vector<float>{0.0f, 0.2f, 0.4f, 0.6f}));
    // Starting the same voice again restarts it.
    mixer.Play(7, ramp, 1.0f, 2.0f, false);
    mixer.Mix(out);
    // Pitch 2 makes the step 1, so the three samples run out before the fourth frame. That slot
    // held 0.6 from the mix before, so the 0 shows that Mix overwrites the buffer.
    EXPECT_EQ(out, (std::vector<float>{0.0f, 0.4f, 0.8f, 0.0f}));
}

TEST(AudioMixer, VoicesEndLoopOrStop) {
    AudioMixer mixer(10, 1);
    const AudioMixer::VoiceId once = 1, looped = 2;
    mixer.Play(once, Clip({1, 1, 1}, 10), 0.25f, 1.0f, false);
    mixer.Play(looped, Clip({0.5f, 0.5f}, 10), 1.0f, 1.0f, true);
    std::vector<float> out(5);
    mixer.Mix(out);
    // Three frames sum to 0.25 + 0.5; then the short clip has ended and the looped one, wrapping
    // after every two samples, plays on alone.
    EXPECT_EQ(out, (std::vector<float>{0.75f, 0.75f, 0.75f, 0.5f, 0.5f}));
    EXPECT_FALSE(mixer.IsPlaying(once));
    EXPECT_TRUE(mixer.IsPlaying(looped));
    mixer.Stop(looped);
    EXPECT_FALSE(mixer.IsPlaying(looped));
    mixer.Mix(out);
    EXPECT_EQ(out, std::vector<float>(5, 0.0f));
    EXPECT_EQ(mixer.VoiceCount(), 0u);
}

TEST(AudioMixer, ChangesApplyWhilePlayingAndTheMixIsClamped) {
    AudioMixer mixer(10, 1);
    const AudioMixer::VoiceId a = 1;
    mixer.Play(a, Clip(std::vector<float>(8, 0.9f), 10), 1.0f, 1.0f, false);
    mixer.Play(2, Clip(std::vector<float>(8, 0.9f), 10), 1.0f, 1.0f, true);
    std::vector<float> out(2);
    mixer.Mix(out);
    // The sum is 0.9 + 0.9 = 1.8, held at 1.
    EXPECT_EQ(out, (std::vector<float>{1.0f, 1.0f}));
    mixer.SetVolume(a, 0.0f);
    mixer.Mix(out);
    EXPECT_FLOAT_EQ(out[0], 0.9f);
    // Pitch 0, or no number at all, holds a voice silent but playing.
    mixer.SetVolume(a, 1.0f);
    for (float pitch : {0.0f, std::nanf(""), INFINITY}) {
        mixer.SetPitch(a, pitch);
        mixer.Mix(out);
        // Voice 2 alone gives 0.9. Had voice a added its sample, the sum would be clamped to 1.
        EXPECT_FLOAT_EQ(out[0], 0.9f) << pitch;
        EXPECT_TRUE(mixer.IsPlaying(a)) << pitch;
    }
}

TEST(AudioMixer, EmptyOrMissingClipsDoNotPlay) {
    AudioMixer mixer(10, 1);
    mixer.Play(1, nullptr, 1.0f, 1.0f, false);
    // Looping is on here because a loop of no samples has no position to wrap to.
    mixer.Play(2, Clip({}, 10), 1.0f, 1.0f, true);
    EXPECT_FALSE(mixer.IsPlaying(1));
    EXPECT_FALSE(mixer.IsPlaying(2));
}

} // namespace
