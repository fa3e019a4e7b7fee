#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

// A sound rendered at start-up: mono float samples in [-1, 1].
struct SynthesizedSound {
    std::string name;
    int sampleRate = 44100;
    bool loop = false;
    std::vector<float> samples;
    // Its description could not be read; it plays nothing.
    bool failed = false;
};

// Where sounds are heard. Sound ids index the list given to Load.
class IAudioBackend {
public:
    virtual ~IAudioBackend() = default;
    virtual std::string_view name() const = 0;
    // Once, before anything plays; `sounds` outlives the backend's use of it.
    virtual void Load(const std::vector<SynthesizedSound>& sounds) = 0;
    virtual void PlaySfx(int sound, float volume) = 0;
    // Replaces the music; loops until StopMusic.
    virtual void PlayMusic(int sound, float volume) = 0;
    virtual void StopMusic() = 0;
    virtual void StopAllSfx() = 0;
    // Every post, known or not, before it is acted on (`on` may be null).
    virtual void OnPosted(std::string_view /*event*/, double /*time*/, const GameObject* /*on*/) {}
};

} // namespace engine
