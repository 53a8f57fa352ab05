#pragma once
// A sound described by a few numbers, in the manner of the old sound-effect generators: one wave whose
// pitch glides from a start to an end frequency, shaped by an envelope, roughened by noise, softened by
// a low-pass filter, and optionally mixed with further recipes (layers) that start after a delay, for
// explosions, chords and arpeggios. Recipes are the files in assets/sounds/:
//
//   { "comment": "what the sound is for",
//     "wave": "square", "startFrequency": 880, "endFrequency": 220, "duty": 0.25,
//     "vibrato": { "depth": 0.02, "rate": 8 },
//     "envelope": { "attack": 0, "sustain": 0.05, "decay": 0.2, "punch": 0.3 },
//     "noise": 0.1, "lowPass": 4000, "volume": 0.5, "delay": 0,
//     "layers": [ RECIPE, ... ] }
//
// Every member is optional and has the default written beside it below; "comment" is for the reader
// and is not kept. Synthesis is deterministic: the same recipe always gives the same samples.

#include "engine/audio/SoundClip.h"
#include "engine/data/JsonText.h"

#include <string>
#include <vector>

namespace engine {

class SoundRecipe {
public:
    enum class Wave { Square, Sine, Saw, Triangle, Noise };

    struct Vibrato {
        double depth = 0; // pitch swing as a share of the frequency, 0 .. 1 (0.06 is about a semitone)
        double rate = 6;  // swings per second
    };

    // Seconds, one after the other: rise from 0 to full, hold, fall back to 0.
    struct Envelope {
        double attack = 0.01;
        double sustain = 0.1;
        double decay = 0.2;
        double punch = 0; // extra level at the start of the hold, falling to full by its end

        double LengthSeconds() const { return attack + sustain + decay; }
    };

    Wave wave = Wave::Square;
    double startFrequency = 440; // Hz
    double endFrequency = 0; // Hz reached at the end of the envelope, gliding evenly in pitch; 0: no glide
    Vibrato vibrato;
    double duty = 0.5; // square wave: the share of each cycle spent high, strictly between 0 and 1
    Envelope envelope;
    double noise = 0;                // share of white noise mixed into the wave, 0 .. 1
    double lowPass = 0;              // cutoff of a two-pole low-pass filter, Hz; 0: unfiltered
    double volume = 0.5;             // peak amplitude of this recipe's own wave
    double delay = 0;                // seconds of silence before this recipe, its layers included, starts
    std::vector<SoundRecipe> layers; // mixed in; each layer's delay counts from this recipe's start

    // Reads a recipe. Unknown members, members of the wrong kind and values out of range are logged
    // once each (tag "Audio", naming `where` and the member) and leave the default in place.
    static SoundRecipe FromJson(const Json& json, const std::string& where);

    // Delay plus the longest of the envelope and the layers.
    double LengthSeconds() const;

    // The clip at SoundClip::kSampleRate, the mix clipped to [-1, 1], its samples made now.
    SoundClip Synthesize(std::string name) const;
    // The mix alone, SampleCount() samples long.
    std::vector<float> Mix() const;
    // How many samples the mix has, without making it.
    size_t SampleCount() const;

    // Ranges of the numbers that FromJson accepts.
    static constexpr double kMaxFrequency = SoundClip::kSampleRate / 2.0;
    static constexpr double kMaxSeconds = 60; // for each envelope stage and each delay
};

} // namespace engine
