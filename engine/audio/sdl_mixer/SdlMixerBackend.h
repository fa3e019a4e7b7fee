#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;

namespace engine {

// Sound through SDL_mixer: every sound becomes a chunk in the device's format; sound effects
// play on channel 1 + their voice, music loops on channel 0, which is kept for it.
class SdlMixerBackend final : public IAudioBackend {
public:
    // Null, with the reason in `error`, when no audio device can be opened.
    static std::unique_ptr<SdlMixerBackend> Open(std::string* error);
    ~SdlMixerBackend() override;
    SdlMixerBackend(const SdlMixerBackend&) = delete;
    SdlMixerBackend& operator=(const SdlMixerBackend&) = delete;

    std::string_view name() const override { return "sdl_mixer"; }
    void Load(const std::vector<SynthesizedSound>& sounds) override;
    void PlaySfx(int sound, float volume, int voice) override;
    void SetMixGain(float gain) override;
    void PlayMusic(int sound, float volume) override;
    void StopMusic() override;
    void StopAllSfx() override;

private:
    struct Chunk {
        std::vector<std::uint8_t> pcm; // owned here: the chunk only points at it
        Mix_Chunk* chunk = nullptr;
    };

    SdlMixerBackend() = default;
    Mix_Chunk* ChunkOf(int sound) const;

    std::vector<Chunk> chunks_;
    int channels_ = 0;
};

} // namespace engine
