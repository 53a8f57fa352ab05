/*
 * Reads a sound recipe from JSON and mixes it, layers included, into samples. RecipeReader fills a
 * recipe that already holds its defaults, guided by tables that pair each numeric member with its
 * range. Mix walks the tree of layers through Render, which has RenderVoice add each voice into
 * one shared buffer of doubles, and clips only the finished sum. SampleCount walks the same tree
 * without making sound and has to place the voice ends exactly as rendering does, because
 * SoundLibrary hands that count to a clip before its samples exist.
 */
#include "engine/audio/SoundRecipe.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <utility>

namespace engine {

namespace {

// A new wave needs a row here, a case in RenderVoice and a place in the message at the end of
// RecipeReader::Wave.
constexpr std::pair<const char*, SoundRecipe::Wave> kWaves[] = {
    {"square", SoundRecipe::Wave::Square}, {"sine", SoundRecipe::Wave::Sine},
    {"saw", SoundRecipe::Wave::Saw},       {"triangle", SoundRecipe::Wave::Triangle},
    {"noise", SoundRecipe::Wave::Noise},
};

std::string KindOf(const Json& value) {
    switch (value.type()) {
    case Json::value_t::object:
        return "an object";
    case Json::value_t::array:
        return "an array";
    case Json::value_t::string:
        return "a string";
    case Json::value_t::boolean:
        return "a boolean";
    case Json::value_t::null:
        return "null";
    // The JSON library keeps signed, unsigned and floating-point numbers as separate types; they
    // all end up here.
    default:
        return "a number";
    }
}

// The numeric members of a recipe part, with the values each accepts: [lo, hi], or (lo, hi) when open.
template <class T> struct NumberMember {
    const char* name;
    double T::*field;
    double lo, hi;
    bool open = false;
};

constexpr double kMaxFrequency = SoundRecipe::kMaxFrequency;
constexpr double kMaxSeconds = SoundRecipe::kMaxSeconds;

// startFrequency stays above 0 because RenderVoice divides by it and takes the logarithm of the
// ratio. duty is open at both ends because at 0 or 1 the two saws that make the square coincide
// and cancel to silence.
constexpr NumberMember<SoundRecipe> kRecipeNumbers[] = {
    {"startFrequency", &SoundRecipe::startFrequency, 1e-3, kMaxFrequency},
    {"endFrequency", &SoundRecipe::endFrequency, 0, kMaxFrequency},
    {"duty", &SoundRecipe::duty, 0, 1, true},
    {"noise", &SoundRecipe::noise, 0, 1},
    {"lowPass", &SoundRecipe::lowPass, 0, kMaxFrequency},
    {"volume", &SoundRecipe::volume, 0, 4},
    {"delay", &SoundRecipe::delay, 0, kMaxSeconds},
};
constexpr NumberMember<SoundRecipe::Envelope> kEnvelopeNumbers[] = {
    {"attack", &SoundRecipe::Envelope::attack, 0, kMaxSeconds},
    {"sustain", &SoundRecipe::Envelope::sustain, 0, kMaxSeconds},
    {"decay", &SoundRecipe::Envelope::decay, 0, kMaxSeconds},
    {"punch", &SoundRecipe::Envelope::punch, 0, 4},
};
constexpr NumberMember<SoundRecipe::Vibrato> kVibratoNumbers[] = {
    {"depth", &SoundRecipe::Vibrato::depth, 0, 1},
    {"rate", &SoundRecipe::Vibrato::rate, 0, kMaxFrequency},
};

// Reads members into a recipe, reporting each problem once as "where: member: message".
class RecipeReader {
public:
    explicit RecipeReader(const std::string& where) : where_(where) {}

    // Calls itself by way of Layers, so the path grows with the nesting: a bad decay in the second
    // layer is reported under layers[1].envelope.decay. A bad member does not end the loop; the
    // ones after it are still read.
    void Recipe(const Json& json, const std::string& path, SoundRecipe& recipe) const {
        if (!IsObject(json, path)) return;
        for (const auto& [key, value] : json.items()) {
            const std::string member = path.empty() ? key : path + "." + key;
            if (NumberIn(kRecipeNumbers, key, value, member, recipe)) continue;
            if (key == "comment")
                String(value, member);
            else if (key == "wave")
                Wave(value, member, recipe.wave);
            else if (key == "vibrato")
                Numbers(kVibratoNumbers, value, member, recipe.vibrato);
            else if (key == "envelope")
                Numbers(kEnvelopeNumbers, value, member, recipe.envelope);
            else if (key == "layers")
                Layers(value, member, recipe.layers);
            else
                Report(member, "unknown member");
        }
    }

private:
    void Report(const std::string& member, const std::string& message) const {
        Log::Error("Audio", where_ + (member.empty() ? "" : ": " + member) + ": " + message);
    }

    bool IsObject(const Json& value, const std::string& member) const {
        if (value.is_object()) return true;
        Report(member, "should be an object, is " + KindOf(value));
        return false;
    }

    void String(const Json& value, const std::string& member) const {
        if (!value.is_string()) Report(member, "should be a string, is " + KindOf(value));
    }

    // Reads key into target when the table lists it; false when it does not.
    template <class T, std::size_t N>
    bool NumberIn(const NumberMember<T> (&table)[N], const std::string& key, const Json& value,
                  const std::string& member, T& target) const {
        for (const auto& m : table) {
            if (key != m.name) continue;
            Number(value, member, m, target.*m.field);
            // The key counts as handled even if Number refused its value, so the caller does not
            // report it a second time as unknown.
            return true;
        }
        return false;
    }

    // An object of numbers only (the envelope, the vibrato).
    template <class T, std::size_t N>
    void Numbers(const NumberMember<T> (&table)[N], const Json& json, const std::string& path,
                 T& target) const {
        if (!IsObject(json, path)) return;
        for (const auto& [key, value] : json.items()) {
            const std::string member = path + "." + key;
            if (!NumberIn(table, key, value, member, target)) Report(member, "unknown member");
        }
    }

    template <class T>
    void Number(const Json& value, const std::string& member, const NumberMember<T>& m, double& out) const {
        if (!value.is_number()) {
            Report(member, "should be a number, is " + KindOf(value));
            return;
        }
        const double v = value.get<double>();
        // Both tests are negated range checks, so a NaN, which fails every comparison, is refused
        // rather than stored.
        if (m.open ? !(v > m.lo && v < m.hi) : !(v >= m.lo && v <= m.hi)) {
            Report(member, value.dump() + " is out of range " + (m.open ? "(" : "[") + Log::Num(m.lo) + ", " +
                               Log::Num(m.hi) + (m.open ? ")" : "]"));
            return;
        }
        out = v;
    }

    void Wave(const Json& value, const std::string& member, SoundRecipe::Wave& out) const {
        if (!value.is_string()) {
            Report(member, "should be a string, is " + KindOf(value));
            return;
        }
        const auto& text = value.get_ref<const std::string&>();
        for (const auto& [name, wave] : kWaves) {
            if (text == name) {
                out = wave;
                return;
            }
        }
        Report(member, "unknown wave \"" + text + "\" (square, sine, saw, triangle or noise)");
    }

    void Layers(const Json& value, const std::string& member, std::vector<SoundRecipe>& layers) const {
        if (!value.is_array()) {
            Report(member, "should be an array, is " + KindOf(value));
            return;
        }
        for (std::size_t i = 0; i < value.size(); ++i) {
            const std::string path = member + "[" + std::to_string(i) + "]";
            // A layer that is not an object is left out rather than played as a default beep.
            if (!IsObject(value[i], path)) continue;
            // The reference into layers stays valid during the call, because the nested call grows
            // only the new element's own layers.
            Recipe(value[i], path, layers.emplace_back());
        }
    }

    // Held by reference, so a reader must not outlive the string it was given; FromJson uses its
    // reader within one statement.
    const std::string& where_;
};

// xorshift32: a tiny generator of our own, so that noise is the same on every platform and every run.
class Noise {
public:
    // A state of 0 would stay 0 through every shift and xor, so a zero seed is replaced.
    explicit Noise(std::uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
    // Uniform in [-1, 1].
    double Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        // The state runs from 1 to 4294967295, so the quotient ends at exactly 2 and the result at
        // exactly 1.
        return state_ / 2147483647.5 - 1.0;
    }

private:
    std::uint32_t state_;
};

// Keeps the fractional part, for negative input too: 1.3 becomes 0.3 and -0.25 becomes 0.75.
double Wrap(double phase) {
    return phase - std::floor(phase);
}

// Rounds off the saw's fall of 2 at phase 0 over the samples next to it (polyBLEP), so that saw and
// square waves keep their edge without the aliasing whine that a bare jump makes at high pitches.
double EdgeCorrection(double phase, double step) {
    // Just after the fall the correction climbs from -1 to 0 (-0.25 half a step in), which lifts
    // the saw's start from -1 to 0. With a step of 0 neither branch is taken, so nothing is
    // divided by zero.
    if (phase < step) {
        const double x = phase / step;
        return 2 * x - x * x - 1;
    }
    // Just before the fall x goes from -1 to 0 and the correction from 0 to 1, which brings the
    // saw down from 1 to 0, where the other side picks it up.
    if (phase > 1 - step) {
        const double x = (phase - 1) / step;
        return x * x + 2 * x + 1;
    }
    return 0;
}

std::size_t SampleAt(double seconds) {
    return static_cast<std::size_t>(std::lround(seconds * SoundClip::kSampleRate));
}

// One recipe's own wave, without its layers, added into mix from `startSeconds` on.
void RenderVoice(const SoundRecipe& r, double startSeconds, std::uint32_t seed, std::vector<double>& mix) {
    constexpr double rate = SoundClip::kSampleRate;
    constexpr double twoPi = 2 * std::numbers::pi;
    const auto& env = r.envelope;
    const std::size_t start = SampleAt(startSeconds);
    // The end is rounded as a point in time and the start subtracted, instead of rounding the
    // length, so that start + count is the same number EndOfVoices computes.
    const std::size_t count = SampleAt(startSeconds + env.LengthSeconds()) - start;
    if (mix.size() < start + count) mix.resize(start + count, 0.0);
    // Comes after the resize, so a silent voice still lengthens the mix and agrees with
    // SampleCount.
    if (r.volume == 0) return;

    const double endFrequency = r.endFrequency > 0 ? r.endFrequency : r.startFrequency;
    // The glide is even in the logarithm of the frequency. From 880 to 220 Hz it is ln(0.25),
    // about -1.386; halfway through the voice the factor is exp(-0.693), or 0.5, giving 440 Hz,
    // one octave down with one to go.
    const double glide = std::log(endFrequency / r.startFrequency);
    const double filterCoefficient = r.lowPass > 0 ? 1 - std::exp(-twoPi * r.lowPass / rate) : 1;

    Noise noise(seed);
    double phase = 0;
    double heldNoise = noise.Next();
    bool secondHalf = false;
    double low1 = 0, low2 = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const double t = i / rate;

        double frequency = r.startFrequency * std::exp(glide * i / count);
        if (r.vibrato.depth > 0) frequency *= 1 + r.vibrato.depth * std::sin(twoPi * r.vibrato.rate * t);
        // Vibrato can push the frequency past half the sample rate. The clamp keeps the step at
        // 0.5 or less, so the two ranges in EdgeCorrection do not overlap and a sample passes no
        // more than one half-cycle boundary.
        const double step = std::clamp(frequency, 0.0, rate / 2) / rate; // of the phase, per sample

        // With attack 0, sustain 0.05, decay 0.2 and punch 0.3 the level starts at 1.3, is 1.15 at
        // 0.025 s, 1 at 0.05 s and 0.5 at 0.15 s. A stage of zero length is skipped or tested for,
        // so it never becomes a divisor.
        double level;
        if (t < env.attack)
            level = t / env.attack;
        else if (t < env.attack + env.sustain)
            level = 1 + env.punch * (1 - (t - env.attack) / env.sustain);
        else
            level = env.decay > 0 ? std::max(0.0, 1 - (t - env.attack - env.sustain) / env.decay) : 0;

        const auto saw = [step](double p) { return 2 * p - 1 - EdgeCorrection(p, step); };
        double value = 0;
        switch (r.wave) {
        // The difference of two saws a duty apart: high for the duty, low for the rest, and centred on
        // zero whatever the duty (2 - 2 duty high, -2 duty low).
        case SoundRecipe::Wave::Square:
            value = saw(Wrap(phase + 1 - r.duty)) - saw(phase);
            break;
        case SoundRecipe::Wave::Sine:
            value = std::sin(twoPi * phase);
            break;
        case SoundRecipe::Wave::Saw:
            value = saw(phase);
            break;
        case SoundRecipe::Wave::Triangle:
            // Gives -1 at phase 0, 0 at 0.25 and 1 at 0.5, then falls back.
            value = 1 - 4 * std::abs(phase - 0.5);
            break;
        case SoundRecipe::Wave::Noise:
            value = heldNoise;
            break;
        }
        // A blend, not a sum: a wave value of 1 and a random -1 at noise 0.25 give 0.5, and at
        // noise 1 nothing of the wave is left.
        if (r.noise > 0) value += r.noise * (noise.Next() - value);

        // Two one-pole stages in a row form the two-pole filter. Without a cutoff the coefficient
        // is 1 and the value passes straight through both.
        low1 += filterCoefficient * (value - low1);
        low2 += filterCoefficient * (low1 - low2);
        mix[start + i] += low2 * level * r.volume;

        // The phase is accumulated rather than computed from t, so a changing frequency bends the
        // wave without making it jump.
        phase = Wrap(phase + step);
        // Noise holds a value for half a cycle, so its frequency sets how rough or rumbling it is.
        if ((phase >= 0.5) != secondHalf) {
            secondHalf = !secondHalf;
            heldNoise = noise.Next();
        }
    }
}

// voice is one counter for the whole tree, passed by reference, so each voice gets its own seed
// and two noise layers do not play identical noise. Delays add up on the way down: a layer with
// delay 0.2 inside a recipe with delay 0.1 starts at 0.3 s.
void Render(const SoundRecipe& recipe, double offset, std::uint32_t& voice, std::vector<double>& mix) {
    const double start = offset + recipe.delay;
    RenderVoice(recipe, start, 0x9E3779B9u * ++voice, mix);
    for (const auto& layer : recipe.layers) Render(layer, start, voice, mix);
}

} // namespace

SoundRecipe SoundRecipe::FromJson(const Json& json, const std::string& where) {
    SoundRecipe recipe;
    RecipeReader(where).Recipe(json, "", recipe);
    return recipe;
}

double SoundRecipe::LengthSeconds() const {
    double longest = envelope.LengthSeconds();
    // A layer's length includes its own delay. With delay 0.1, an envelope of 0.3 and a layer
    // lasting 0.5 the result is 0.6.
    for (const auto& layer : layers) longest = std::max(longest, layer.LengthSeconds());
    return delay + longest;
}

std::vector<float> SoundRecipe::Mix() const {
    std::vector<double> mix;
    std::uint32_t voice = 0;
    Render(*this, 0, voice, mix);
    std::vector<float> samples(mix.size());
    // Clipping waits until the voices are summed, so 1.5 and -0.7 at the same sample give 0.8
    // rather than 0.3.
    std::transform(mix.begin(), mix.end(), samples.begin(),
                   [](double v) { return static_cast<float>(std::clamp(v, -1.0, 1.0)); });
    return samples;
}

SoundClip SoundRecipe::Synthesize(std::string name) const {
    SoundClip clip(std::move(name), Mix());
    return clip;
}

namespace {
// The end of the last voice, as Render lays the voices out.
std::size_t EndOfVoices(const SoundRecipe& recipe, double offset) {
    // The seconds are summed first and rounded once, as in RenderVoice; rounding each delay
    // separately could end a sample off.
    const double start = offset + recipe.delay;
    std::size_t end = SampleAt(start + recipe.envelope.LengthSeconds());
    for (const auto& layer : recipe.layers) end = std::max(end, EndOfVoices(layer, start));
    return end;
}
} // namespace

size_t SoundRecipe::SampleCount() const {
    return EndOfVoices(*this, 0);
}

} // namespace engine
