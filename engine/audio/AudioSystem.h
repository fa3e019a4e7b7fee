#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioEventDesc.h"
#include "engine/audio/VoiceTable.h"
#include "engine/core/WorldSystem.h"

namespace engine {

class GameObject;
class World;

// Named audio events of one world. At start-up the sounds of data/audio/sounds/ are read (and
// rendered to PCM when the backend plays samples) and data/audio/events.json is read; a file
// that cannot be read is logged as an error naming it, and what depends on it plays nothing,
// while the rest works. Posting an event that the file does not define is a warning, once per
// name.
class AudioSystem final : public WorldSystem {
public:
    static constexpr int kSampleRate = 44100;

    AudioSystem(World& world, std::unique_ptr<IAudioBackend> backend);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // The audio system of `world` (null when it has none); used by the Audio facade.
    static AudioSystem* For(const World* world);

    // Reads <dataRoot>/audio/ (replacing what was loaded) and hands the sounds to the backend.
    void Load(const std::filesystem::path& dataRoot);

    // An empty name does nothing (an unset event field).
    void PostEvent(std::string_view event, const GameObject* on = nullptr);
    // An event of kind music (or a sound by name) loops until stopped or replaced; asking for
    // the track already playing changes nothing.
    void PlayMusic(std::string_view name);
    void StopMusic();
    // Stops the music only while it is the track of music event `event`.
    void StopMusicOf(std::string_view event);
    // Off stops what plays; music switched back on starts its track again.
    void SetMusicEnabled(bool enabled);
    void SetSfxEnabled(bool enabled);
    bool musicEnabled() const { return musicEnabled_; }
    bool sfxEnabled() const { return sfxEnabled_; }
    // The music asked for (even while switched off); empty when none.
    std::string_view currentMusic() const;

    IAudioBackend& backend() const { return *backend_; }
    const std::vector<SynthesizedSound>& sounds() const { return sounds_; }
    const SynthesizedSound* FindSound(std::string_view name) const;
    // The sound effects playing now and the mix gain that keeps them from clipping.
    const VoiceTable& voices() const { return voices_; }

    // Frees the voices that ended and raises the mix gain again as they go.
    void EndOfFrame(World&) override;
    bool HasEvent(std::string_view name) const { return events_.contains(name); }

private:
    struct Event {
        AudioEventDesc desc;
        int sound = -1; // -1: nothing to play
        int id = 0;     // its number in the voice table
        double lastPlayed = -1e9;
    };

    void LoadSounds(const std::filesystem::path& dataRoot);
    void LoadEvents(const std::filesystem::path& dataRoot);
    int SoundIndex(std::string_view name) const;
    void StartMusic(int sound, float volume);
    void PlaySfx(Event& e, double now);
    void ApplyMixGain();
    float Peak(int sound, float volume) const;

    World& world_;
    std::unique_ptr<IAudioBackend> backend_;
    std::vector<SynthesizedSound> sounds_;
    std::map<std::string, Event, std::less<>> events_;
    std::set<std::string, std::less<>> warnedUnknown_;
    bool musicEnabled_ = true;
    bool sfxEnabled_ = true;
    int music_ = -1;
    float musicVolume_ = 1;
    VoiceTable voices_;
    float mixGain_ = 1;
};

// The audio service for the program: SDL_mixer on the desktop, the recording null backend
// headless or when no audio device opens (logged). Loads <dataRoot>/audio/, is added to
// `world` and returned.
AudioSystem& CreateAudioSystem(World& world, bool headless, const std::filesystem::path& dataRoot);

} // namespace engine
