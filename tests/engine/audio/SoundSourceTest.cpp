/*
 * Checks sound sources inside a small world that plays to a null audio backend, which records
 * voices instead of making sound. A test creates a source with a clip of known length, calls Play,
 * advances the world in frames of 0.1 s and compares the source's state with the voices the
 * backend holds. Playing time follows game time scaled by pitch, so the expected frame counts can
 * be worked out by hand. The listener's volume is shared by all tests, so the fixture resets it.
 */
#include "engine/audio/SoundSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/SoundListener.h"
#include "engine/core/World.h"
#include "engine/data/JsonFieldWriter.h"

#include <gtest/gtest.h>

#include <string>

using engine::SoundListener;
using engine::SoundSource;

namespace {

// A field as the runner's --watch shows it.
engine::Json Watch(engine::Component& component, const std::string& field) {
    // The writer fills this object while the component goes through its fields. The filter has to
    // be set before Fields runs, so that just the wanted field is written.
    engine::Json out;
    engine::JsonFieldWriter writer(out);
    writer.OnlyField(field);
    component.Fields(writer);
    return out[field];
}

class SoundSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The volume is static and outlives the world, so it is set before each test and put back
        // after it.
        SoundListener::SetVolume(1.0f);
        listener = world.CreateObject("camera")->AddComponent<SoundListener>();
    }
    void TearDown() override { SoundListener::SetVolume(1.0f); }

    // A source with a clip of `seconds` (at 100 samples a second, so lengths are exact).
    SoundSource& Source(const std::string& name = "sound", double seconds = 0.45) {
        auto* source = world.CreateObject(name)->AddComponent<SoundSource>();
        // Adding 0.5 rounds to the nearest count, so 0.45 s gives 45 samples even if the product
        // falls slightly short.
        const auto samples = static_cast<size_t>(seconds * 100 + 0.5);
        source->SetClip(std::make_shared<const engine::SoundClip>(name, std::vector<float>(samples), 100));
        return *source;
    }
    const std::map<engine::AudioBackend::Voice, engine::NullAudioBackend::VoiceState>& Voices() {
        // The cast holds only while the world's audio system runs on the null backend, as it does
        // in these tests.
        return static_cast<engine::NullAudioBackend&>(world.System<engine::AudioSystem>().Backend()).Voices();
    }
    // Call it only while exactly one voice is playing.
    const engine::NullAudioBackend::VoiceState& OnlyVoice() {
        EXPECT_EQ(Voices().size(), 1u);
        return Voices().begin()->second;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Tick(0.1f);
    }

    engine::World world;
    // Points to a component owned by the world, so it is valid as long as the world is.
    SoundListener* listener = nullptr;
};

TEST_F(SoundSourceTest, PlayingEndsOnceTheClipHasPlayedInGameTime) {
    struct Case {
        float pitch;
        bool loop;
        int stillPlayingAfter; // frames of 0.1 s
        int endedAfter;        // 0: never
    };
    // Pitch divides the playing time: at 2 the clip takes 0.225 s and ends in the third frame, at
    // 0.5 it takes 0.9 s. That falls right on the ninth frame, so frames 8 and 10 are checked
    // instead. A pitch of 0 never advances, and a loop never ends by itself.
    const Case cases[] = {
        {1.0f, false, 4, 5}, // the clip lasts 0.45 s
        {2.0f, false, 2, 3}, {0.5f, false, 8, 10}, {0.0f, false, 100, 0}, {1.0f, true, 100, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("pitch " + std::to_string(c.pitch) + (c.loop ? " looped" : ""));
        // Each pass adds a source to the same world. The earlier ones have ended or been stopped
        // by then, which keeps OnlyVoice valid.
        SoundSource& s = Source();
        s.SetPitch(c.pitch);
        s.SetLoop(c.loop);
        s.Play();
        Frames(c.stillPlayingAfter);
        EXPECT_TRUE(s.IsPlaying());
        EXPECT_EQ(Watch(s, "isPlaying"), true);
        EXPECT_EQ(OnlyVoice().loop, c.loop);
        if (c.endedAfter > 0) {
            Frames(c.endedAfter - c.stillPlayingAfter);
            EXPECT_FALSE(s.IsPlaying());
            EXPECT_EQ(Watch(s, "isPlaying"), false);
            EXPECT_TRUE(Voices().empty());
        } else {
            // Stopping takes effect at once, without a frame in between.
            s.Stop();
            EXPECT_FALSE(s.IsPlaying());
            EXPECT_TRUE(Voices().empty());
        }
    }
}

TEST_F(SoundSourceTest, GameTimeAtScaleZeroHoldsTheSound) {
    SoundSource& s = Source();
    s.Play();
    Frames(2);
    // 0.2 s have been played. The 50 frames at scale zero add nothing, so the sound is still on at
    // 0.4 s and over at 0.5 s.
    world.SetTimeScale(0.0f);
    Frames(50);
    EXPECT_TRUE(s.IsPlaying());
    world.SetTimeScale(1.0f);
    Frames(2);
    EXPECT_TRUE(s.IsPlaying());
    Frames(1);
    EXPECT_FALSE(s.IsPlaying());
}

TEST_F(SoundSourceTest, PlayStartsFromTheBeginningAndPitchCountsFromWhenItChanges) {
    SoundSource& s = Source();
    s.Play();
    Frames(3);
    // Starts over after 0.3 s. Without that the clip would be finished 0.4 s later. The one voice
    // counted below shows that the old voice was replaced, not joined by a second.
    s.Play();
    Frames(4);
    EXPECT_TRUE(s.IsPlaying());
    EXPECT_EQ(Voices().size(), 1u);
    Frames(1);
    EXPECT_FALSE(s.IsPlaying());

    // 0.2 s of the clip at pitch 1, then the remaining 0.25 s at half speed take 0.5 s.
    s.Play();
    Frames(2);
    s.SetPitch(0.5f);
    // Four frames at half speed add 0.2 s, reaching 0.4 s of the 0.45 s. Two more reach 0.5 s.
    Frames(4);
    EXPECT_TRUE(s.IsPlaying());
    Frames(2);
    EXPECT_FALSE(s.IsPlaying());
}

TEST_F(SoundSourceTest, DisabledSourcesAndInactiveObjectsPlayNothing) {
    SoundSource& disabled = Source("disabled");
    disabled.SetEnabled(false);
    SoundSource& inactive = Source("inactive");
    inactive.Owner().SetActive(false);
    SoundSource& silent = Source("silent");
    silent.SetClip(nullptr);
    for (SoundSource* s : {&disabled, &inactive, &silent}) {
        s->Play();
        EXPECT_FALSE(s->IsPlaying());
    }
    Frames(1);
    EXPECT_TRUE(Voices().empty());

    // Disabling a playing source or its object stops it for good.
    SoundSource& a = Source("a", 5.0);
    SoundSource& b = Source("b", 5.0);
    a.Play();
    b.Play();
    a.SetEnabled(false);
    b.Owner().SetActive(false);
    // The voices are gone before any frame has run.
    EXPECT_TRUE(Voices().empty());
    a.SetEnabled(true);
    b.Owner().SetActive(true);
    Frames(1);
    EXPECT_FALSE(a.IsPlaying());
    EXPECT_FALSE(b.IsPlaying());
}

TEST_F(SoundSourceTest, PlayOnCreatePlaysOnceWhenTheSourceFirstStarts) {
    SoundSource& now = Source("now", 0.15);
    now.SetPlayOnCreate(true);
    SoundSource& later = Source("later");
    later.SetPlayOnCreate(true);
    later.Owner().SetActive(false);
    Frames(1);
    EXPECT_TRUE(now.IsPlaying());
    EXPECT_FALSE(later.IsPlaying());
    Frames(2);
    EXPECT_FALSE(now.IsPlaying());

    // The first activation is the first start for one source. The other has already started once,
    // so switching it off and on doesn't play it again.
    later.Owner().SetActive(true);
    now.Owner().SetActive(false);
    now.Owner().SetActive(true);
    Frames(1);
    EXPECT_TRUE(later.IsPlaying());
    EXPECT_FALSE(now.IsPlaying());
}

TEST_F(SoundSourceTest, TheBackendHearsSourceTimesListenerVolume) {
    SoundListener::SetVolume(0.5f);
    SoundSource& effect = Source("effect", 5.0);
    SoundSource& ambient = Source("ambient", 5.0);
    effect.SetVolume(0.8f);
    ambient.SetVolume(0.8f);
    ambient.SetIgnoreListenerVolume(true);
    effect.Play();
    ambient.Play();
    // Keyed by clip name, which works because Source() names the clip after its object.
    auto volumes = [&] {
        std::map<std::string, float> out;
        for (const auto& [voice, state] : Voices()) out[state.clip] = state.volume;
        return out;
    };
    EXPECT_EQ(volumes(), (std::map<std::string, float>{{"effect", 0.4f}, {"ambient", 0.8f}}));

    SoundListener::SetVolume(0.25f);
    // The source's volume is limited to 1 before the listener's is applied: the result is 0.25,
    // not 1.5 * 0.25 = 0.375.
    effect.SetVolume(1.5f); // heard at most at full volume
    effect.SetPitch(0.5f);
    Frames(1);
    EXPECT_EQ(volumes(), (std::map<std::string, float>{{"effect", 0.25f}, {"ambient", 0.8f}}));
    // The effect was played first, so its voice comes first in the map.
    EXPECT_EQ(Voices().begin()->second.pitch, 0.5f);

    // Without an enabled listener nothing is heard, not even the source that ignores the
    // listener's volume.
    listener->SetEnabled(false);
    Frames(1);
    EXPECT_EQ(volumes(), (std::map<std::string, float>{{"effect", 0.0f}, {"ambient", 0.0f}}));
    listener->SetEnabled(true);
    Frames(1);
    EXPECT_EQ(volumes(), (std::map<std::string, float>{{"effect", 0.25f}, {"ambient", 0.8f}}));

    // Volumes above 1 are cut to 1 when set.
    SoundListener::SetVolume(3.0f);
    EXPECT_EQ(SoundListener::Volume(), 1.0f);
}

} // namespace
