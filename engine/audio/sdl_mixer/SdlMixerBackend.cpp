/*
 * Plays synthesised sounds on SDL_mixer channels. Open starts the SDL audio subsystem and then the
 * mixer, and the destructor shuts them down in reverse. Load converts each sound's float samples
 * to the device's format and wraps the result in a chunk. The play calls find that chunk by sound
 * index; a sound that could not be prepared has a null chunk and stays silent.
 */
#include "engine/audio/sdl_mixer/SdlMixerBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>
#include <cstring>

#include "engine/audio/VoiceTable.h"
#include "engine/log/Log.h"

namespace engine {

namespace {
// One channel per voice plus the music's: voice 0 plays on channel 1, voice 1 on channel 2.
constexpr int kMixChannels = VoiceTable::kVoices + 1;
constexpr int kMusicChannel = 0;

// MIX_MAX_VOLUME is 128, so 0.5 gives 64, 0.999 gives 127 and anything above 1 gives 128.
int MixVolume(float volume) {
    // Rounded down: a voice is never louder than the mix gain allowed for.
    return static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME);
}
} // namespace

std::unique_ptr<SdlMixerBackend> SdlMixerBackend::Open(std::string* error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (error)
            *error = SDL_GetError();
        return nullptr;
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        if (error)
            *error = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<SdlMixerBackend> backend(new SdlMixerBackend());
    // The count really allocated is kept, because PlaySfx and StopAllSfx bound their channels by
    // it.
    backend->channels_ = Mix_AllocateChannels(kMixChannels);
    // Channel 0 is the music's: sound effects asking for any channel never take it.
    Mix_ReserveChannels(1);
    return backend;
}

SdlMixerBackend::~SdlMixerBackend() {
    Mix_HaltChannel(-1);
    for (Chunk& c : chunks_)
        if (c.chunk)
            Mix_FreeChunk(c.chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlMixerBackend::Load(const std::vector<SynthesizedSound>& sounds) {
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    chunks_.clear();
    // Skipped sounds keep an empty slot, so an index into the sound list is also an index into
    // chunks_.
    chunks_.resize(sounds.size());
    for (std::size_t i = 0; i < sounds.size(); ++i) {
        const SynthesizedSound& s = sounds[i];
        if (s.failed || s.samples.empty())
            continue;
        SDL_AudioCVT cvt;
        if (SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, 1, s.sampleRate, format,
                              static_cast<Uint8>(channels), frequency) < 0) {
            Log::Error("Audio: cannot convert sound '{0}' for the device: {1}", s.name,
                       SDL_GetError());
            continue;
        }
        const int bytes = static_cast<int>(s.samples.size() * sizeof(float));
        Chunk& c = chunks_[i];
        // SDL converts in place, so the buffer needs len_mult times the source size even if the
        // result is shorter.
        c.pcm.resize(static_cast<std::size_t>(bytes) * static_cast<std::size_t>(cvt.len_mult));
        std::memcpy(c.pcm.data(), s.samples.data(), static_cast<std::size_t>(bytes));
        cvt.buf = c.pcm.data();
        cvt.len = bytes;
        if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
            Log::Error("Audio: cannot convert sound '{0}' for the device: {1}", s.name,
                       SDL_GetError());
            c.pcm.clear();
            continue;
        }
        // This last resize must come before the chunk is made, since the chunk holds a raw pointer
        // into the buffer.
        c.pcm.resize(static_cast<std::size_t>(cvt.needed ? cvt.len_cvt : bytes));
        c.chunk = Mix_QuickLoad_RAW(c.pcm.data(), static_cast<Uint32>(c.pcm.size()));
        if (!c.chunk)
            Log::Error("Audio: cannot load sound '{0}': {1}", s.name, Mix_GetError());
    }
}

Mix_Chunk* SdlMixerBackend::ChunkOf(int sound) const {
    if (sound < 0 || sound >= static_cast<int>(chunks_.size()))
        return nullptr;
    return chunks_[sound].chunk;
}

void SdlMixerBackend::PlaySfx(int sound, float volume, int voice) {
    Mix_Chunk* chunk = ChunkOf(sound);
    const int channel = kMusicChannel + 1 + voice;
    if (!chunk || voice < 0 || channel >= channels_)
        return;
    // Halted before the volume changes, so the old sound is not heard at the new one's volume.
    Mix_HaltChannel(channel);
    Mix_Volume(channel, MixVolume(volume));
    Mix_PlayChannel(channel, chunk, 0);
}

void SdlMixerBackend::SetMixGain(float gain) {
    // The master volume scales every channel, so it covers the music too, which plays here as an
    // ordinary chunk.
    Mix_MasterVolume(MixVolume(gain));
}

void SdlMixerBackend::PlayMusic(int sound, float volume) {
    // Halting comes before the look-up, so an unknown or unplayable sound still ends the previous
    // music.
    Mix_HaltChannel(kMusicChannel);
    Mix_Chunk* chunk = ChunkOf(sound);
    if (!chunk)
        return;
    Mix_Volume(kMusicChannel, MixVolume(volume));
    Mix_PlayChannel(kMusicChannel, chunk, -1);
}

void SdlMixerBackend::StopMusic() {
    Mix_HaltChannel(kMusicChannel);
}

void SdlMixerBackend::StopAllSfx() {
    for (int channel = kMusicChannel + 1; channel < channels_; ++channel)
        Mix_HaltChannel(channel);
}

} // namespace engine
