#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/SoundDesc.h"

namespace engine {

class GameObject;

// A sound as its file describes it, rendered at start-up to mono float samples in [-1, 1] for
// a backend that plays them (see IAudioBackend::playsSamples).
struct SynthesizedSound {
    std::string name;
    int sampleRate = 44100;
    bool loop = false;
    SoundDesc desc;
    std::vector<float> samples;
    // Its description could not be read; it plays nothing.
    bool failed = false;
};

// Where sounds are heard. Sound ids index the list given to Load.
class IAudioBackend {
public:
    virtual ~IAudioBackend() = default;
    virtual std::string_view name() const = 0;
    // False for a backend that only records what plays: sounds are then not synthesised.
    virtual bool playsSamples() const { return true; }
    // Once, before anything plays; `sounds` outlives the backend's use of it.
    virtual void Load(const std::vector<SynthesizedSound>& sounds) = 0;
    // Plays on mixing voice `voice` (0 … VoiceTable::kVoices - 1), cutting off what played there.
    virtual void PlaySfx(int sound, float volume, int voice) = 0;
    // Scales everything heard, music included (see VoiceTable::MixGain).
    virtual void SetMixGain(float /*gain*/) {}
    // Replaces the music; loops until StopMusic.
    virtual void PlayMusic(int sound, float volume) = 0;
    virtual void StopMusic() = 0;
    virtual void StopAllSfx() = 0;
    // Every post, known or not, before it is acted on (`on` may be null).
    virtual void OnPosted(std::string_view /*event*/, double /*time*/, const GameObject* /*on*/) {}
};

} // namespace engine
