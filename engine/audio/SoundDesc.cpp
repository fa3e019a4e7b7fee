/*
 * Reads sound descriptions from JSON and renders them to mono PCM. Loading fills the fields
 * through the reflection tables and then checks their ranges, and rendering relies on those
 * checks: it divides by note lengths and raises frequency ratios to powers without testing them
 * again. Synthesize lets RenderLayer add each layer, with its own noise seed, into one shared
 * buffer and scales the mix at the end.
 */
#include "engine/audio/SoundDesc.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/data/JsonValue.h"
#include "engine/data/LoadContext.h"
#include "engine/data/Reflect.h"

namespace engine {

// The strings are the JSON keys, and the checks below name the same ones in their errors, so a
// renamed key must change in both.
ENGINE_REFLECT_RECORD(Envelope, r) {
    r.Field("attack", &Envelope::attack);
    r.Field("decay", &Envelope::decay);
    r.Field("sustain", &Envelope::sustain);
    r.Field("release", &Envelope::release);
}

ENGINE_REFLECT_RECORD(SoundLayer, r) {
    r.Field("wave", &SoundLayer::wave);
    r.Field("frequency", &SoundLayer::frequency);
    r.Field("sweepTo", &SoundLayer::sweepTo);
    r.Field("sweep", &SoundLayer::sweep);
    r.Field("notes", &SoundLayer::notes);
    r.Field("noteLength", &SoundLayer::noteLength);
    r.Field("duty", &SoundLayer::duty);
    r.Field("volume", &SoundLayer::volume);
    r.Field("start", &SoundLayer::start);
    r.Field("duration", &SoundLayer::duration);
    r.Field("envelope", &SoundLayer::envelope);
    r.Field("vibratoRate", &SoundLayer::vibratoRate);
    r.Field("vibratoDepth", &SoundLayer::vibratoDepth);
    r.Field("lowpass", &SoundLayer::lowpass);
    r.Field("lowpassTo", &SoundLayer::lowpassTo);
}

ENGINE_REFLECT_RECORD(SoundDesc, r) {
    r.Field("duration", &SoundDesc::duration);
    r.Field("volume", &SoundDesc::volume);
    r.Field("loop", &SoundDesc::loop);
    r.Field("seed", &SoundDesc::seed);
    r.Field("layers", &SoundDesc::layers);
}

namespace {

constexpr float kMaxFrequency = 20000;
constexpr float kMaxDuration = 60;

// Semitones above C of the note letters A–G.
int LetterSemitone(char letter) {
    static constexpr int kSemitones[] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
    return letter >= 'A' && letter <= 'G' ? kSemitones[letter - 'A'] : -1;
}

void Check(bool ok, const char* field, const char* message, LoadContext& ctx) {
    if (ok)
        return;
    auto at = ctx.Push(field);
    ctx.Fail(message);
}

bool Audible(const Pitch& p) {
    return p.hz > 0 && p.hz <= kMaxFrequency;
}

} // namespace

// A number is taken as hertz with no range check here; the layer's checks do that. A name is a
// capital letter, an optional # or b and exactly one octave digit, so "C10" is refused.
void ReadValue(const nlohmann::json& value, Pitch& out, LoadContext& ctx) {
    if (value.is_number()) {
        ReadValue(value, out.hz, ctx);
        return;
    }
    if (!value.is_string())
        FailType(value, "a frequency in Hz or a note name such as \"A4\"", ctx);
    const std::string& text = value.get_ref<const std::string&>();
    const auto bad = [&] {
        ctx.Fail("'" + text + "' is not a note name (\"C4\", \"F#3\", \"Bb5\")");
    };
    if (text.size() < 2)
        bad();
    int semitone = LetterSemitone(text[0]);
    if (semitone < 0)
        bad();
    std::size_t i = 1;
    if (text[i] == '#') {
        ++semitone;
        ++i;
    } else if (text[i] == 'b') {
        --semitone;
        ++i;
    }
    if (i + 1 != text.size() || text[i] < '0' || text[i] > '9')
        bad();
    const int octave = text[i] - '0';
    // MIDI numbering, where A4 is 69: octave 4 gives 12 * 5 + 9. C4 gives 60 and so 440 *
    // 2^(-9/12), about 261.6 Hz. A flat or sharp may cross the octave: Cb4 is 59, the same as B3.
    const int midi = 12 * (octave + 1) + semitone;
    out.hz = 440.0f * std::pow(2.0f, static_cast<float>(midi - 69) / 12.0f);
}

void ReadValue(const nlohmann::json& value, SoundLayer& out, LoadContext& ctx) {
    ReadFields(SoundLayer::StaticType(), &out, value, ctx);
    Check(Audible(out.frequency), "frequency", "expected a frequency above 0 and up to 20000 Hz",
          ctx);
    Check(!out.sweepTo || Audible(*out.sweepTo), "sweepTo",
          "expected a frequency above 0 and up to 20000 Hz", ctx);
    for (std::size_t i = 0; i < out.notes.size(); ++i)
        if (!Audible(out.notes[i])) {
            auto notes = ctx.Push("notes");
            auto at = ctx.Push(i);
            ctx.Fail("expected a frequency above 0 and up to 20000 Hz");
        }
    // RenderLayer divides by noteLength to find the current note, so zero is refused as soon as
    // there are notes.
    Check(out.notes.empty() || out.noteLength > 0, "noteLength", "must be above 0", ctx);
    Check(out.duty > 0 && out.duty < 1, "duty", "expected a value between 0 and 1", ctx);
    Check(out.volume >= 0, "volume", "cannot be negative", ctx);
    Check(out.start >= 0, "start", "cannot be negative", ctx);
    Check(out.duration >= 0, "duration", "cannot be negative (0 runs to the end)", ctx);
    const Envelope& e = out.envelope;
    Check(e.attack >= 0 && e.decay >= 0 && e.release >= 0 && e.sustain >= 0 && e.sustain <= 1,
          "envelope", "times cannot be negative and sustain is in [0, 1]", ctx);
    // A depth below 1 keeps the wobbling frequency above 0, so the phase in RenderLayer moves
    // forward.
    Check(out.vibratoRate >= 0 && out.vibratoDepth >= 0 && out.vibratoDepth < 1, "vibratoDepth",
          "expected a rate of 0 or more and a depth in [0, 1)", ctx);
    Check(out.lowpass >= 0 && (!out.lowpassTo || *out.lowpassTo > 0), "lowpass",
          "a cutoff cannot be negative", ctx);
}

void ReadValue(const nlohmann::json& value, SoundDesc& out, LoadContext& ctx) {
    ReadFields(SoundDesc::StaticType(), &out, value, ctx);
    Check(out.duration > 0 && out.duration <= kMaxDuration, "duration",
          "expected a duration above 0 and up to 60 seconds", ctx);
    Check(out.volume > 0 && out.volume <= 1, "volume", "expected a value above 0 and up to 1", ctx);
    Check(!out.layers.empty(), "layers", "a sound needs at least one layer", ctx);
    // This needs both the layer and the sound's length. A start before the end leaves RenderLayer
    // a positive length, which it turns into an unsigned sample count.
    for (std::size_t i = 0; i < out.layers.size(); ++i)
        if (out.layers[i].start >= out.duration) {
            auto layers = ctx.Push("layers");
            auto at = ctx.Push(i);
            auto start = ctx.Push("start");
            ctx.Fail("the layer starts after the sound ends");
        }
}

// --- Synthesis -------------------------------------------------------------------------------

namespace {

// xorshift32: small, fast and the same everywhere.
class NoiseSource {
public:
    // A state of 0 would stay 0 through the shifts and give the same value forever, so it is
    // replaced.
    explicit NoiseSource(std::uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
    float Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_ & 0xFFFFFF) / static_cast<float>(0x7FFFFF) - 1.0f;
    }

private:
    std::uint32_t state_;
};

// `t` and `length` are seconds within one note. The release scales whatever level has been
// reached, so a note shorter than its attack still fades out. With the default envelope and a
// 0.125 s note, t = 0.1 is past the decay at 0.7, and having 0.025 of the 0.05 s release left
// halves it to 0.35.
float EnvelopeAt(const Envelope& e, float t, float length) {
    float level;
    if (t < e.attack)
        level = t / e.attack;
    else if (t < e.attack + e.decay)
        level = 1 - (1 - e.sustain) * (t - e.attack) / e.decay;
    else
        level = e.sustain;
    const float left = length - t;
    if (e.release > 0 && left < e.release)
        level *= std::max(0.0f, left / e.release);
    return level;
}

// Exponential covers equal musical intervals in equal times: 200 to 800 Hz is at 400 halfway,
// where Linear is at 500. It needs both ends above 0, which the load checks and the lowpass test
// in RenderLayer ensure.
float Glide(float from, float to, float u, SweepShape shape) {
    if (shape == SweepShape::Linear)
        return from + (to - from) * u;
    return from * std::pow(to / from, u);
}

void RenderLayer(const SoundLayer& layer, float soundDuration, int rate, std::uint32_t seed,
                 std::vector<float>& out) {
    const float start = layer.start;
    const float length = std::min(layer.duration > 0 ? layer.duration : soundDuration - start,
                                  soundDuration - start);
    const std::size_t first = static_cast<std::size_t>(start * static_cast<float>(rate));
    const std::size_t count = static_cast<std::size_t>(length * static_cast<float>(rate));
    NoiseSource noise(seed);
    float held = noise.Next();
    double phase = 0;
    float filtered = 0;
    const float dt = 1.0f / static_cast<float>(rate);
    for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
        const float t = static_cast<float>(i) * dt;
        const float u = length > 0 ? t / length : 0;
        float frequency;
        float envelope;
        if (!layer.notes.empty()) {
            // With three notes of 0.125 s, t = 0.4 falls in note 3, which wraps to the first one
            // and began at 0.375.
            const auto note = static_cast<std::size_t>(t / layer.noteLength);
            frequency = layer.notes[note % layer.notes.size()].hz;
            const float noteStart = static_cast<float>(note) * layer.noteLength;
            // The layer's end may cut the last note; the shorter length lets its release finish
            // there.
            const float noteLength = std::min(layer.noteLength, length - noteStart);
            envelope = EnvelopeAt(layer.envelope, t - noteStart, noteLength);
        } else {
            frequency = layer.sweepTo ? Glide(layer.frequency.hz, layer.sweepTo->hz, u, layer.sweep)
                                      : layer.frequency.hz;
            envelope = EnvelopeAt(layer.envelope, t, length);
        }
        if (layer.vibratoDepth > 0)
            frequency *= 1 + layer.vibratoDepth *
                                 std::sin(2 * std::numbers::pi_v<float> * layer.vibratoRate * t);
        // Adding up the phase, rather than computing it from t, keeps the wave continuous while
        // the frequency changes.
        phase += static_cast<double>(frequency) * dt;
        // Noise holds each value for one cycle: at 4000 Hz and 44100 samples a second, about 11
        // samples.
        if (phase >= 1) {
            phase -= std::floor(phase);
            held = noise.Next();
        }
        const float p = static_cast<float>(phase);
        float sample = 0;
        switch (layer.wave) {
        case Waveform::Sine:
            sample = std::sin(2 * std::numbers::pi_v<float> * p);
            break;
        case Waveform::Square:
            sample = p < layer.duty ? 1.0f : -1.0f;
            break;
        case Waveform::Saw:
            sample = 2 * p - 1;
            break;
        case Waveform::Triangle:
            sample = 1 - 4 * std::fabs(p - 0.5f);
            break;
        case Waveform::Noise:
            sample = held;
            break;
        }
        if (layer.lowpass > 0) {
            const float cutoff =
                layer.lowpassTo ? Glide(layer.lowpass, *layer.lowpassTo, u, SweepShape::Exponential)
                                : layer.lowpass;
            // Share of the distance to the new sample covered in one step: 1000 Hz at 44100 gives
            // about 0.13, and a higher cutoff follows faster.
            const float alpha = 1 - std::exp(-2 * std::numbers::pi_v<float> * cutoff * dt);
            filtered += alpha * (sample - filtered);
            sample = filtered;
        }
        out[first + i] += sample * envelope * layer.volume;
    }
}

} // namespace

std::vector<float> Synthesize(const SoundDesc& sound, int sampleRate) {
    std::vector<float> out(
        static_cast<std::size_t>(sound.duration * static_cast<float>(sampleRate)), 0.0f);
    for (std::size_t i = 0; i < sound.layers.size(); ++i)
        RenderLayer(sound.layers[i], sound.duration, sampleRate,
                    sound.seed * 2654435761u + static_cast<std::uint32_t>(i), out);
    // Layer volumes only set the balance between layers: a mix peaking at 1.6 with volume 0.8 is
    // scaled by 0.5, and a quiet one is raised the same way. Pure silence is left alone, as it has
    // no peak to divide by.
    float peak = 0;
    for (float s : out)
        peak = std::max(peak, std::fabs(s));
    if (peak > 0) {
        const float gain = sound.volume / peak;
        for (float& s : out)
            s *= gain;
    }
    return out;
}

} // namespace engine
