#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/ObjectMacros.h"
#include "engine/log/EnumNames.h"

namespace engine {

class LoadContext;
class RefRemapper;

enum class Waveform { Sine, Square, Saw, Triangle, Noise };
ENGINE_ENUM_NAMES(Waveform, Sine, Square, Saw, Triangle, Noise);

enum class SweepShape { Exponential, Linear };
ENGINE_ENUM_NAMES(SweepShape, Exponential, Linear);

// A frequency in hertz, written as a number or a note name ("A4" = 440, "C#5", "Eb3").
struct Pitch {
    float hz = 440;
    friend bool operator==(const Pitch&, const Pitch&) = default;
};
void ReadValue(const nlohmann::json& value, Pitch& out, LoadContext& ctx);
inline void RemapValue(Pitch&, const RefRemapper&) {}

// Loudness over one note: rises over `attack`, falls to `sustain` over `decay`, holds, and fades
// out over the last `release` seconds. Times in seconds, `sustain` in [0, 1].
struct Envelope {
    ENGINE_RECORD(Envelope)
public:
    float attack = 0.005f;
    float decay = 0.05f;
    float sustain = 0.7f;
    float release = 0.05f;
};

// One voice of a sound.
struct SoundLayer {
    ENGINE_RECORD(SoundLayer)
public:
    Waveform wave = Waveform::Sine;
    // Noise takes a new random value `frequency` times a second (higher is hissier).
    Pitch frequency;
    // Glides from `frequency` to this over the layer.
    std::optional<Pitch> sweepTo;
    SweepShape sweep = SweepShape::Exponential;
    // An arpeggio: the layer plays these in turn, `noteLength` seconds each, repeating, the
    // envelope restarting with every note. `frequency` and `sweepTo` are then unused.
    std::vector<Pitch> notes;
    float noteLength = 0.125f;
    // Share of each cycle a square wave is high.
    float duty = 0.5f;
    float volume = 1;
    // Seconds from the start of the sound; a duration of 0 runs to its end.
    float start = 0;
    float duration = 0;
    Envelope envelope;
    // Frequency wobble: `vibratoDepth` is a fraction of the frequency.
    float vibratoRate = 0;
    float vibratoDepth = 0;
    // A one-pole low-pass filter's cutoff in hertz (0: none), gliding to `lowpassTo`.
    float lowpass = 0;
    std::optional<float> lowpassTo;
};

// A sound as data/audio/sounds/<name>.json describes it: layers mixed, then scaled so the
// loudest sample is at `volume`.
struct SoundDesc {
    ENGINE_RECORD(SoundDesc)
public:
    float duration = 0.2f;
    float volume = 0.9f;
    // Music and ambience: the PCM is played in a loop.
    bool loop = false;
    // Seeds the noise; the same description always renders the same samples.
    std::uint32_t seed = 1;
    std::vector<SoundLayer> layers;
};

// Fields, then the checks (positive duration up to a minute, at least one layer, audible
// frequencies, duty and sustain in range, layers inside the sound).
void ReadValue(const nlohmann::json& value, SoundLayer& out, LoadContext& ctx);
void ReadValue(const nlohmann::json& value, SoundDesc& out, LoadContext& ctx);

// Mono samples in [-1, 1] at `sampleRate`.
std::vector<float> Synthesize(const SoundDesc& sound, int sampleRate);

} // namespace engine
