/*
 * Checks the path from JSON text to samples: FromJson turns text into a recipe, logging and
 * defaulting what it can't use, and Synthesize turns the recipe into a clip. The sound tests have
 * no stored reference audio; they measure the samples instead, by peak level, by sign changes for
 * pitch, or by exact comparison with a simpler recipe. The parsing tests capture the log and
 * compare the members read. Fields are sometimes set directly on a parsed recipe, to vary one
 * thing at a time.
 */
#include "engine/audio/SoundRecipe.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

using engine::Json;
using engine::LogCapture;
using engine::SoundClip;
using engine::SoundRecipe;

namespace {

constexpr double kRate = SoundClip::kSampleRate;

// The name passed here is what log lines carry after "Audio: ", and the parsing tests below look
// for it. Text that is not JSON throws in Json::parse, before the recipe code runs.
SoundRecipe Parse(const char* text) {
    return SoundRecipe::FromJson(Json::parse(text), "test.json");
}

// Sample index of a time. Rounding matters because a product such as 0.3 * 22050 may land a hair
// below 6615, and truncating would then give 6614.
std::size_t At(double seconds) {
    return static_cast<std::size_t>(std::lround(seconds * kRate));
}

// Frequency of a wave from its sign changes between two times.
double FrequencyBetween(const std::vector<float>& s, double from, double to) {
    // A cycle changes sign twice, so 200 changes in 0.2 s mean 200 / 2 / 0.2 = 500 Hz. One change
    // more or less in a 0.05 s window moves the result by 10 Hz, which is why the callers allow a
    // tolerance.
    int crossings = 0;
    // Starts one sample in because each step looks back at the one before. The end time must not
    // lie beyond the end of the samples.
    for (std::size_t i = At(from) + 1; i < At(to); ++i)
        if ((s[i - 1] < 0) != (s[i] < 0)) ++crossings;
    return crossings / 2.0 / (to - from);
}

// Largest distance from zero in either direction; 0 for no samples.
float Peak(const std::vector<float>& s) {
    float peak = 0;
    for (float v : s) peak = std::max(peak, std::abs(v));
    return peak;
}

} // namespace

// Uses noise in the base, mixed into it and in a layer, so any random source that differs from run
// to run would show. The two clips have different names, so the name must not affect the noise
// either.
TEST(SoundRecipe, SameRecipeGivesIdenticalSamples) {
    const char* text = R"({"wave": "noise", "startFrequency": 3000, "endFrequency": 200, "noise": 0.5,
                           "vibrato": {"depth": 0.1, "rate": 9}, "lowPass": 2500,
                           "layers": [{"wave": "square", "duty": 0.2, "delay": 0.05, "noise": 0.3}]})";
    const SoundClip a = Parse(text).Synthesize("a");
    const SoundClip b = Parse(text).Synthesize("b");
    ASSERT_FALSE(a.Samples().empty());
    EXPECT_EQ(a.Samples(), b.Samples());
    EXPECT_EQ(a.Name(), "a");
    EXPECT_EQ(a.SampleRate(), 22050);
    EXPECT_GT(Peak(a.Samples()), 0.1f);
}

TEST(SoundRecipe, NoiseLayersDiffer) {
    // Two identical noise layers must not be the same noise, or they would just add up to a louder copy.
    const SoundRecipe layer = Parse(R"({"wave": "noise", "startFrequency": 8000})");
    SoundRecipe holder;
    // Silences the holder's own wave, so the pair is made of nothing but the two layers.
    holder.volume = 0;
    holder.layers = {layer, layer};
    const SoundClip pair = holder.Synthesize("pair");
    const SoundClip single = layer.Synthesize("single");
    ASSERT_EQ(pair.Samples().size(), single.Samples().size());
    std::size_t doubled = 0;
    // If both layers used the same noise, each sample of the pair would be twice the single one. A
    // few may match by chance, above all where the level is near zero, so up to a tenth is
    // tolerated.
    for (std::size_t i = 0; i < single.Samples().size(); ++i)
        if (std::abs(pair.Samples()[i] - 2 * single.Samples()[i]) < 1e-6f) ++doubled;
    EXPECT_LT(doubled, single.Samples().size() / 10);
}

TEST(SoundRecipe, LengthIsTheEnvelope) {
    struct Case {
        const char* text;
        double seconds;
    };
    // Members left out keep their defaults, here an attack of 0.01, a sustain of 0.1 and a decay
    // of 0.2. The last case gives 0.25 + 0.01 + 1.5 + 0.2 = 1.96 s, which is 43218 samples.
    const Case cases[] = {
        {R"({})", 0.01 + 0.1 + 0.2},
        {R"({"envelope": {"attack": 0.05, "sustain": 0.3, "decay": 0.45}})", 0.8},
        {R"({"envelope": {"attack": 0, "sustain": 0, "decay": 0.02}, "wave": "noise"})", 0.02},
        {R"({"envelope": {"sustain": 1.5}, "delay": 0.25})", 0.25 + 0.01 + 1.5 + 0.2},
    };
    for (const auto& c : cases) {
        const SoundRecipe recipe = Parse(c.text);
        EXPECT_DOUBLE_EQ(recipe.LengthSeconds(), c.seconds) << c.text;
        const SoundClip clip = recipe.Synthesize("clip");
        EXPECT_EQ(clip.Samples().size(), At(c.seconds)) << c.text;
        // The sample count is a whole number, so the clip's length can differ from the recipe's by
        // a fraction of a sample.
        EXPECT_NEAR(clip.LengthSeconds(), c.seconds, 1.0 / kRate) << c.text;
    }
}

TEST(SoundRecipe, EnvelopeShapesTheLevel) {
    // At 2205 Hz a cycle is 10 samples, so each 0.01 s window below holds about 22 cycles and its
    // peak shows the level of the envelope there.
    const SoundClip clip = Parse(R"({"wave": "square", "startFrequency": 2205, "volume": 0.5,
                  "envelope": {"attack": 0.1, "sustain": 0.1, "decay": 0.1, "punch": 1}})")
                               .Synthesize("clip");
    const std::vector<float> s = clip.Samples();
    const auto peakBetween = [&](double from, double to) {
        return Peak(std::vector<float>(s.begin() + At(from), s.begin() + At(to)));
    };
    // A straight rise to 0.5 over 0.1 s would have reached 0.05 after 0.01 s, just under the
    // limit.
    EXPECT_LT(peakBetween(0, 0.01), 0.06f);           // rising from silence
    EXPECT_NEAR(peakBetween(0.1, 0.11), 1.0f, 0.06f); // punch: twice the volume at the start of the hold
    EXPECT_NEAR(peakBetween(0.19, 0.2), 0.5f, 0.06f); // back to the volume at its end
    EXPECT_LT(peakBetween(0.29, 0.3), 0.06f);         // faded out
}

TEST(SoundRecipe, SlideGoesFromStartToEndFrequency) {
    struct Case {
        const char* wave;
        double start, end;
    };
    const Case cases[] = {{"sine", 200, 800}, {"triangle", 1000, 250}, {"square", 300, 300}};
    for (const auto& c : cases) {
        SoundRecipe recipe = Parse((std::string(R"({"wave": ")") + c.wave + R"("})").c_str());
        recipe.startFrequency = c.start;
        recipe.endFrequency = c.end;
        // Two seconds of steady sound without attack, decay or punch. The length matters: the
        // windows below reach right up to 2 s.
        recipe.envelope = {0, 2, 0, 0};
        const std::vector<float> s = recipe.Synthesize("slide").Samples();
        EXPECT_NEAR(FrequencyBetween(s, 0, 0.05), c.start, c.start * 0.06) << c.wave;
        EXPECT_NEAR(FrequencyBetween(s, 1.95, 2), c.end, c.end * 0.06) << c.wave;
        // Halfway through, an even glide in pitch is at the geometric mean: 200 to 800 Hz passes
        // 400, where a glide even in hertz would pass 500. The tolerance of 12 Hz for that case
        // tells the two apart.
        EXPECT_NEAR(FrequencyBetween(s, 0.975, 1.025), std::sqrt(c.start * c.end), c.start * 0.06)
            << c.wave << ": the glide is even in pitch";
    }
}

TEST(SoundRecipe, NoEndFrequencyHoldsThePitch) {
    const std::vector<float> s =
        Parse(R"({"wave": "sine", "startFrequency": 500, "envelope": {"sustain": 1}})")
            .Synthesize("held")
            .Samples();
    // The sound lasts 0.01 + 1 + 0.2 = 1.21 s, so the window runs into the decay. Fading changes
    // the level but not the signs, so the count still holds.
    EXPECT_NEAR(FrequencyBetween(s, 0.9, 1.1), 500, 10);
}

TEST(SoundRecipe, VibratoSwingsThePitch) {
    // At a rate of 2 one swing takes 0.5 s, so its peak is at 0.125 s and its trough at 0.375 s,
    // the middles of the two windows. A window averages over the bend, hence the tolerance of 40
    // Hz.
    const std::vector<float> s =
        Parse(R"({"wave": "sine", "startFrequency": 1000, "vibrato": {"depth": 0.2, "rate": 2},
                               "envelope": {"attack": 0, "sustain": 1, "decay": 0}})")
            .Synthesize("vibrato")
            .Samples();
    // The swing peaks a quarter of a cycle in (1200 Hz) and troughs three quarters in (800 Hz).
    EXPECT_NEAR(FrequencyBetween(s, 0.1, 0.15), 1200, 40);
    EXPECT_NEAR(FrequencyBetween(s, 0.35, 0.4), 800, 40);
}

TEST(SoundRecipe, LowPassSoftensAndNoiseRoughens) {
    const char* pure = R"({"wave": "square", "startFrequency": 3000, "envelope": {"sustain": 0.5}})";
    const std::vector<float> plain = Parse(pure).Synthesize("plain").Samples();
    SoundRecipe filtered = Parse(pure);
    // A tenth of the wave's own frequency, so even its fundamental is damped and the peak drops by
    // more than half.
    filtered.lowPass = 300;
    EXPECT_LT(Peak(filtered.Synthesize("filtered").Samples()), Peak(plain) * 0.5f);

    SoundRecipe noisy = Parse(R"({"wave": "sine", "startFrequency": 200, "envelope": {"sustain": 0.5}})");
    noisy.noise = 0.7;
    // The plain sine would measure about 200 Hz. Noise makes the signal cross zero many more
    // times, so the measured value leaps although the tone underneath is unchanged.
    EXPECT_GT(FrequencyBetween(noisy.Synthesize("noisy").Samples(), 0.1, 0.4), 2000);
}

TEST(SoundRecipe, LayersMixWithTheirDelay) {
    const char* base = R"({"wave": "sine", "startFrequency": 300, "volume": 0.3,
                           "envelope": {"attack": 0, "sustain": 0.2, "decay": 0}})";
    const char* layer = R"({"wave": "square", "startFrequency": 900, "volume": 0.25, "delay": 0.5,
                            "envelope": {"attack": 0, "sustain": 0.3, "decay": 0}})";
    // The base ends at 0.2 s and the layer starts at 0.5 s, so they never overlap, and each
    // stretch of the mix can be compared exactly with one sound made alone.
    SoundRecipe mixed = Parse(base);
    mixed.layers.push_back(Parse(layer));
    SoundRecipe layerAlone = Parse(layer);
    // Without its delay the layer starts at sample 0, and the comparison adds the 0.5 s itself.
    layerAlone.delay = 0;

    const std::vector<float> m = mixed.Synthesize("mixed").Samples();
    const std::vector<float> b = Parse(base).Synthesize("base").Samples();
    const std::vector<float> l = layerAlone.Synthesize("layer").Samples();
    EXPECT_DOUBLE_EQ(mixed.LengthSeconds(), 0.8);
    ASSERT_EQ(m.size(), At(0.8));
    // Exact equality shows that mixing doesn't rescale a sound because it has layers. The
    // assertion ends the test at the first difference, instead of reporting thousands.
    for (std::size_t i = 0; i < b.size(); ++i) ASSERT_EQ(m[i], b[i]) << "before the layer, sample " << i;
    for (std::size_t i = b.size(); i < At(0.5); ++i) ASSERT_EQ(m[i], 0.0f) << "gap, sample " << i;
    for (std::size_t i = 0; i < l.size(); ++i) ASSERT_EQ(m[At(0.5) + i], l[i]) << "layer, sample " << i;
}

TEST(SoundRecipe, OverlappingLayersAddUpAndNestedDelaysAccumulate) {
    // At this volume two copies added together stay well below full scale, so clipping can't
    // disturb the comparison with twice the tone.
    SoundRecipe tone = Parse(R"({"wave": "saw", "startFrequency": 220, "volume": 0.2,
                                 "envelope": {"attack": 0, "sustain": 0.1, "decay": 0}})");
    SoundRecipe inner = tone;
    inner.delay = 0.1;
    SoundRecipe outer = tone;
    outer.delay = 0.2;
    outer.layers = {inner}; // starts 0.2 + 0.1 after the top
    SoundRecipe top = tone;
    // The list takes copies, so outer must already have its inner layer here. The starts are 0 for
    // the top and its first layer, 0.2 s for outer and 0.3 s for inner, which ends at 0.4 s.
    top.layers = {tone, outer};

    const std::vector<float> s = top.Synthesize("top").Samples();
    const std::vector<float> one = tone.Synthesize("one").Samples();
    ASSERT_EQ(s.size(), At(0.4));
    for (std::size_t i = 0; i < one.size(); ++i) {
        // Here two sounds are summed, so a rounding difference is allowed. The other three
        // comparisons have at most one sound and must match exactly.
        ASSERT_FLOAT_EQ(s[i], 2 * one[i]) << i; // the top and its first layer together
        ASSERT_EQ(s[At(0.1) + i], 0.0f) << i;   // nothing until the outer layer
        ASSERT_EQ(s[At(0.2) + i], one[i]) << i; // the outer layer
        ASSERT_EQ(s[At(0.3) + i], one[i]) << i; // its own layer, delayed from it
    }
}

TEST(SoundRecipe, MixIsClippedToUnitRange) {
    const std::vector<float> s =
        Parse(R"({"wave": "square", "volume": 3, "layers": [{"wave": "saw", "volume": 3}]})")
            .Synthesize("loud")
            .Samples();
    // Both waves go well past full scale in each direction, so the mix must stop exactly at both
    // limits.
    EXPECT_EQ(*std::max_element(s.begin(), s.end()), 1.0f);
    EXPECT_EQ(*std::min_element(s.begin(), s.end()), -1.0f);
}

TEST(SoundRecipe, EveryWaveSounds) {
    for (const char* wave : {"square", "sine", "saw", "triangle", "noise"}) {
        const std::vector<float> s =
            Parse((std::string(R"({"wave": ")") + wave + R"(", "volume": 0.5})").c_str())
                .Synthesize(wave)
                .Samples();
        // At a volume of 0.5 a wave need not peak at exactly 0.5: anything above 0.3 and up to
        // 0.75 passes.
        EXPECT_GT(Peak(s), 0.3f) << wave;
        EXPECT_LE(Peak(s), 0.75f) << wave;
    }
}

TEST(SoundRecipe, SquareDutyIsTheShareSpentHighAndTheWaveSitsOnZero) {
    for (double duty : {0.125, 0.25, 0.5, 0.8}) {
        SoundRecipe recipe;
        recipe.duty = duty;
        recipe.startFrequency = 220.5; // 100 samples a cycle
        // One second is 220.5 cycles. The spare half cycle and an error of one sample in each
        // cycle of 100 are what the tolerance of 0.011 has to cover.
        recipe.envelope = {0, 1, 0, 0};
        const std::vector<float> s = recipe.Synthesize("square").Samples();
        double sum = 0;
        std::size_t high = 0;
        for (float v : s) {
            sum += v;
            if (v > 0) ++high;
        }
        EXPECT_NEAR(static_cast<double>(high) / s.size(), duty, 0.011) << duty;
        // For the mean to be zero, the short part must be further from zero than the long one: at
        // a duty of 0.25 the high level is three times as far out as the low level.
        EXPECT_NEAR(sum / s.size(), 0.0, 0.005) << duty;
    }
}

TEST(SoundRecipe, ReadsEveryMember) {
    LogCapture log;
    const SoundRecipe r = Parse(R"({"comment": "all of it", "wave": "triangle", "startFrequency": 880,
        "endFrequency": 110, "vibrato": {"depth": 0.05, "rate": 7}, "duty": 0.125,
        "envelope": {"attack": 0.02, "sustain": 0.3, "decay": 0.4, "punch": 0.5}, "noise": 0.25,
        "lowPass": 3000, "volume": 0.7, "delay": 0.1, "layers": [{"wave": "noise"}, {"volume": 0.1}]})");
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
    EXPECT_EQ(r.wave, SoundRecipe::Wave::Triangle);
    EXPECT_EQ(r.startFrequency, 880);
    EXPECT_EQ(r.endFrequency, 110);
    EXPECT_EQ(r.vibrato.depth, 0.05);
    EXPECT_EQ(r.vibrato.rate, 7);
    EXPECT_EQ(r.duty, 0.125);
    EXPECT_EQ(r.envelope.attack, 0.02);
    EXPECT_EQ(r.envelope.sustain, 0.3);
    EXPECT_EQ(r.envelope.decay, 0.4);
    EXPECT_EQ(r.envelope.punch, 0.5);
    EXPECT_EQ(r.noise, 0.25);
    EXPECT_EQ(r.lowPass, 3000);
    EXPECT_EQ(r.volume, 0.7);
    EXPECT_EQ(r.delay, 0.1);
    ASSERT_EQ(r.layers.size(), 2u);
    EXPECT_EQ(r.layers[0].wave, SoundRecipe::Wave::Noise);
    EXPECT_EQ(r.layers[1].volume, 0.1);
    // A layer starts from the defaults and doesn't inherit from the recipe around it: this one
    // gave just a volume, so it is a square wave, not a triangle like its parent.
    EXPECT_EQ(r.layers[1].wave, SoundRecipe::Wave::Square);
}

TEST(SoundRecipe, BadMembersAreLoggedOnceAndDefaulted) {
    struct Case {
        const char* text;
        const char* logged;
    };
    // Each text holds one mistake, paired with a part of the line it must log. Nested members are
    // named by their full path from the top, with list positions counted from 0. A round bracket
    // in a range leaves its end out, so a duty of 1 is refused.
    const Case cases[] = {
        {R"({"wav": "sine"})", "wav: unknown member"},
        {R"({"wave": 3})", "wave: should be a string, is a number"},
        {R"({"wave": "sqaure"})", "wave: unknown wave \"sqaure\""},
        {R"({"startFrequency": "high"})", "startFrequency: should be a number, is a string"},
        {R"({"startFrequency": 0})", "startFrequency: 0 is out of range"},
        {R"({"endFrequency": 20000})", "endFrequency: 20000 is out of range"},
        {R"({"duty": 1})", "duty: 1 is out of range (0, 1)"},
        {R"({"noise": true})", "noise: should be a number, is a boolean"},
        {R"({"noise": 1.5})", "noise: 1.5 is out of range [0, 1]"},
        {R"({"volume": -1})", "volume: -1 is out of range"},
        {R"({"delay": 100})", "delay: 100 is out of range"},
        {R"({"lowPass": null})", "lowPass: should be a number, is null"},
        {R"({"comment": 5})", "comment: should be a string"},
        {R"({"envelope": 0.3})", "envelope: should be an object, is a number"},
        {R"({"envelope": {"atack": 0.3}})", "envelope.atack: unknown member"},
        {R"({"envelope": {"decay": -0.1}})", "envelope.decay: -0.1 is out of range"},
        {R"({"envelope": {"sustain": 61}})", "envelope.sustain: 61 is out of range"},
        {R"({"vibrato": [1, 2]})", "vibrato: should be an object, is an array"},
        {R"({"vibrato": {"speed": 3}})", "vibrato.speed: unknown member"},
        {R"({"layers": {}})", "layers: should be an array, is an object"},
        {R"({"layers": [{}, {"envelope": {"punsh": 1}}]})", "layers[1].envelope.punsh: unknown member"},
        {R"({"layers": [{}, {"layers": [{"wave": "fm"}]}]})", "layers[1].layers[0].wave: unknown wave"},
    };
    const SoundRecipe defaults;
    const auto defaultSamples = defaults.Synthesize("default").Samples();
    for (const auto& c : cases) {
        LogCapture log;
        SoundRecipe r;
        ASSERT_NO_THROW(r = Parse(c.text)) << c.text;
        // Exactly one line: a mistake may neither pass unnoticed nor be reported again at an outer
        // level.
        ASSERT_EQ(log.Lines().size(), 1u) << c.text;
        EXPECT_TRUE(log.Lines()[0].starts_with("Audio: test.json: ")) << log.Lines()[0];
        EXPECT_TRUE(log.Contains(c.logged)) << c.text << " logged " << log.Lines()[0];
        // Recipes that kept their layers sound different from the default because the layers are
        // mixed in, so the comparison is made only without them.
        if (r.layers.empty()) {
            EXPECT_EQ(r.Synthesize("r").Samples(), defaultSamples) << c.text << ": defaults kept";
        }
    }
}

TEST(SoundRecipe, ProblemsAreLoggedTogetherAndGoodMembersStillRead) {
    LogCapture log;
    const SoundRecipe r = Parse(R"({"wave": "sine", "volume": "loud", "envelope": {"attack": 0.5, "hold": 1},
                                    "layers": [7, {"wave": "saw"}]})");
    // One line each for volume, envelope.hold and the 7 in the list. Reading goes on after a
    // problem, which is why the later ones are found too.
    EXPECT_EQ(log.Lines().size(), 3u);
    EXPECT_TRUE(log.Contains("test.json: volume: should be a number"));
    EXPECT_TRUE(log.Contains("test.json: envelope.hold: unknown member"));
    EXPECT_TRUE(log.Contains("test.json: layers[0]: should be an object, is a number"));
    EXPECT_EQ(r.wave, SoundRecipe::Wave::Sine);
    // The default, since "loud" was refused. The attack below was read even though its neighbour
    // in the envelope was unknown.
    EXPECT_EQ(r.volume, 0.5);
    EXPECT_EQ(r.envelope.attack, 0.5);
    ASSERT_EQ(r.layers.size(), 1u) << "a layer that is not an object is left out";
    // The saw layer was second in the text but moves up to index 0, while the log counts positions
    // as written.
    EXPECT_EQ(r.layers[0].wave, SoundRecipe::Wave::Saw);
}

TEST(SoundRecipe, TopLevelThatIsNotAnObjectGivesTheDefault) {
    // All four are valid JSON, so parsing succeeds and the recipe reader is what refuses them.
    for (const char* text : {"[]", "3", "\"beep\"", "null"}) {
        LogCapture log;
        const SoundRecipe r = Parse(text);
        ASSERT_EQ(log.Lines().size(), 1u) << text;
        EXPECT_TRUE(log.Contains("Audio: test.json: should be an object")) << log.Lines()[0];
        EXPECT_EQ(r.startFrequency, 440) << text;
    }
}
