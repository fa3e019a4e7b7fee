/*
 * Loads sounds and events, then turns posted names into backend calls. Events refer to sounds by
 * index into sounds_, and the backend receives the same indices, so both are rebuilt together in
 * Load. A post is looked up, dispatched by its action, and then goes either to the single music
 * track or through the voice table, which picks a mixing voice or drops it. Changes to the voices
 * or the music peak are followed by ApplyMixGain, which passes the new overall gain to the
 * backend.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/audio/SoundDesc.h"
#include "engine/audio/null/NullAudioBackend.h"
#include "engine/audio/sdl_mixer/SdlMixerBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/data/DataDocument.h"
#include "engine/data/DataStore.h"
#include "engine/data/JsonValue.h"
#include "engine/data/LoadContext.h"
#include "engine/log/Log.h"

namespace engine {

namespace {

constexpr const char* kEventsFile = "audio/events.json";
constexpr const char* kSoundsFolder = "audio/sounds";

// Non-owning pointers: the constructor adds a system and the destructor removes it, so For does
// not meet a destroyed one.
std::vector<AudioSystem*>& Registry() {
    static std::vector<AudioSystem*> systems;
    return systems;
}

} // namespace

AudioSystem::AudioSystem(World& world, std::unique_ptr<IAudioBackend> backend)
    : world_(world), backend_(backend ? std::move(backend) : std::make_unique<NullAudioBackend>()) {
    // sounds_ is still empty here; Load fills it and hands it over again.
    backend_->Load(sounds_);
    Registry().push_back(this);
}

AudioSystem::~AudioSystem() {
    std::erase(Registry(), this);
    // The backend may still point at the sounds: it goes first.
    backend_.reset();
}

AudioSystem* AudioSystem::For(const World* world) {
    if (!world)
        return nullptr;
    for (AudioSystem* s : Registry())
        if (&s->world_ == world)
            return s;
    return nullptr;
}

// --- Loading ---------------------------------------------------------------------------------

void AudioSystem::Load(const std::filesystem::path& dataRoot) {
    // Playback stops before sounds_ is cleared, because the backend may still point at the
    // samples. The voices go too: event ids are numbered afresh, so an old voice would count
    // against whichever new event got its id. Sounds load before events, which resolve their sound
    // names to indices. The music and effects switches keep their settings.
    backend_->StopMusic();
    backend_->StopAllSfx();
    music_ = -1;
    voices_.Clear();
    voices_.SetMusicPeak(0);
    ApplyMixGain();
    sounds_.clear();
    events_.clear();
    LoadSounds(dataRoot);
    LoadEvents(dataRoot);
    backend_->Load(sounds_);
}

void AudioSystem::LoadSounds(const std::filesystem::path& dataRoot) {
    std::vector<std::string> names;
    const std::filesystem::path folder = dataRoot / kSoundsFolder;
    std::error_code ec;
    // With the error code overload a missing folder gives false instead of throwing, and the sound
    // list stays empty.
    if (std::filesystem::is_directory(folder, ec))
        for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
            if (entry.is_regular_file() && entry.path().extension() == ".json")
                names.push_back(entry.path().stem().string());
    // Directory order is unspecified; sorting gives the same files the same indices on every run.
    std::sort(names.begin(), names.end());
    // Only for its contexts, which name files and JSON paths the way every loader does.
    DataStore store(world_, dataRoot);
    for (const std::string& name : names) {
        SynthesizedSound sound;
        sound.name = name;
        sound.sampleRate = kSampleRate;
        // A sound that fails is still added to the list, so an event naming it finds it and does
        // not log a second, misleading "not found". The description is read even when no samples
        // are rendered, since the voice table needs its duration and volume.
        try {
            LoadContext ctx(store, std::string(kSoundsFolder) + "/" + name + ".json");
            ReadValue(ReadDataDocument(dataRoot, ctx), sound.desc, ctx);
            sound.loop = sound.desc.loop;
            if (backend_->playsSamples())
                sound.samples = Synthesize(sound.desc, kSampleRate);
        } catch (const DataError& e) {
            Log::Error("{0}", e.what());
            sound.failed = true;
        }
        sounds_.push_back(std::move(sound));
    }
}

void AudioSystem::LoadEvents(const std::filesystem::path& dataRoot) {
    DataStore store(world_, dataRoot);
    LoadContext ctx(store, kEventsFile);
    std::map<std::string, AudioEventDesc, std::less<>> descs;
    // On an error events_ stays empty, as Load cleared it, and later posts are handled as unknown
    // names.
    try {
        const nlohmann::json doc = ReadDataDocument(dataRoot, ctx);
        ExpectObject(doc, ctx);
        RejectUnknownKeys(doc, {"events"}, ctx);
        if (!ReadMember(doc, "events", descs, ctx))
            ctx.Fail("missing \"events\"");
    } catch (const DataError& e) {
        Log::Error("{0}", e.what());
        return;
    }
    auto at = ctx.Push("events");
    for (auto& [name, desc] : descs) {
        Event event;
        event.desc = desc;
        // The size before insertion gives ids 0, 1, 2 and so on; they must not be negative,
        // because the voice table marks a free voice with -1.
        event.id = static_cast<int>(events_.size());
        if (desc.action == AudioAction::Play) {
            auto key = ctx.Push(name);
            auto field = ctx.Push("sound");
            const std::string file = std::string(kSoundsFolder) + "/" + desc.sound + ".json";
            if (desc.sound.empty())
                Log::Error("{0}: {1}: a played event needs a sound", ctx.file(), ctx.pointer());
            else if ((event.sound = SoundIndex(desc.sound)) < 0)
                Log::Error("{0}: {1}: no sound '{2}' ({3} not found)", ctx.file(), ctx.pointer(),
                           desc.sound, file);
            else if (sounds_[event.sound].failed)
                event.sound = -1; // its own error is logged already
        }
        // An event without a usable sound is kept with sound -1, so posting it is silent rather
        // than warned about as unknown.
        events_.emplace(name, std::move(event));
    }
}

int AudioSystem::SoundIndex(std::string_view name) const {
    for (std::size_t i = 0; i < sounds_.size(); ++i)
        if (sounds_[i].name == name)
            return static_cast<int>(i);
    return -1;
}

// The pointer refers into sounds_ and is valid only until the next Load.
const SynthesizedSound* AudioSystem::FindSound(std::string_view name) const {
    const int i = SoundIndex(name);
    return i < 0 ? nullptr : &sounds_[i];
}

// --- Playing ---------------------------------------------------------------------------------

void AudioSystem::PostEvent(std::string_view name, const GameObject* on) {
    if (name.empty())
        return;
    backend_->OnPosted(name, world_.time().time, on);
    auto it = events_.find(name);
    if (it == events_.end()) {
        if (warnedUnknown_.emplace(name).second)
            Log::Warning("Audio: no event named '{0}' in {1}", name, kEventsFile);
        return;
    }
    Event& e = it->second;
    switch (e.desc.action) {
    case AudioAction::StopMusic:
        StopMusic();
        return;
    case AudioAction::MusicOn:
        SetMusicEnabled(true);
        return;
    case AudioAction::MusicOff:
        SetMusicEnabled(false);
        return;
    case AudioAction::SfxOn:
        SetSfxEnabled(true);
        return;
    case AudioAction::SfxOff:
        SetSfxEnabled(false);
        return;
    case AudioAction::Play:
        break;
    }
    if (e.sound < 0)
        return;
    if (e.desc.kind == AudioKind::Music) {
        // music_ is also set while music is switched off, so repeating a post neither restarts a
        // playing track nor changes the remembered one.
        if (music_ != e.sound)
            StartMusic(e.sound, e.desc.volume);
        return;
    }
    if (!sfxEnabled_)
        return;
    const double now = world_.time().realtimeSinceStartup;
    // With minInterval 0.1 and a last play at 5.0, a post at 5.05 is dropped and one at 5.2 goes
    // on. Dropped posts leave lastPlayed alone, so a steady stream still sounds at intervals.
    if (e.desc.minInterval > 0 && now - e.lastPlayed < e.desc.minInterval)
        return;
    PlaySfx(e, now);
}

void AudioSystem::PlaySfx(Event& e, double now) {
    const SoundDesc& sound = sounds_[e.sound].desc;
    const int voice = voices_.Admit(e.id, e.desc.maxVoices, e.desc.priority, now, sound.duration,
                                    Peak(e.sound, e.desc.volume));
    if (voice < 0)
        return;
    e.lastPlayed = now;
    // Quieter first, then the new voice: the sum never passes full scale in between.
    ApplyMixGain();
    backend_->PlaySfx(e.sound, e.desc.volume, voice);
}

float AudioSystem::Peak(int sound, float volume) const {
    return sounds_[sound].desc.volume * std::clamp(volume, 0.0f, 1.0f);
}

void AudioSystem::ApplyMixGain() {
    const float gain = voices_.MixGain();
    if (gain == mixGain_)
        return;
    mixGain_ = gain;
    backend_->SetMixGain(gain);
}

// Uses the same real-time clock as PostEvent, on which the voices' end times are based.
void AudioSystem::EndOfFrame(World&) {
    voices_.Expire(world_.time().realtimeSinceStartup);
    ApplyMixGain();
}

void AudioSystem::PlayMusic(std::string_view name) {
    int sound = -1;
    float volume = 1;
    // Event names win over sound names. A sound found by its own name plays at volume 1.
    if (auto it = events_.find(name); it != events_.end()) {
        sound = it->second.sound;
        volume = it->second.desc.volume;
    } else {
        sound = SoundIndex(name);
        if (sound < 0) {
            if (warnedUnknown_.emplace(name).second)
                Log::Warning("Audio: no music event or sound named '{0}'", name);
            return;
        }
        if (sounds_[sound].failed)
            return;
    }
    if (sound < 0 || sound == music_)
        return;
    StartMusic(sound, volume);
}

void AudioSystem::StartMusic(int sound, float volume) {
    // Remembered before the switch is checked, so music asked for while off starts when
    // SetMusicEnabled turns it on.
    music_ = sound;
    musicVolume_ = volume;
    if (!musicEnabled_)
        return;
    voices_.SetMusicPeak(Peak(sound, volume));
    ApplyMixGain();
    backend_->PlayMusic(sound, volume);
}

void AudioSystem::StopMusic() {
    // Forgets the track, unlike switching music off, so switching music on later starts nothing.
    music_ = -1;
    backend_->StopMusic();
    voices_.SetMusicPeak(0);
    ApplyMixGain();
}

void AudioSystem::StopMusicOf(std::string_view event) {
    // Compares sounds, not event names: two music events sharing a sound count as the same track.
    auto it = events_.find(event);
    if (it != events_.end() && it->second.desc.kind == AudioKind::Music && it->second.sound >= 0 &&
        it->second.sound == music_)
        StopMusic();
}

void AudioSystem::SetMusicEnabled(bool enabled) {
    if (enabled == musicEnabled_)
        return;
    // Set before StartMusic is called, which would otherwise return without playing. Switching off
    // keeps music_ and musicVolume_ for the restart.
    musicEnabled_ = enabled;
    if (!enabled) {
        backend_->StopMusic();
        voices_.SetMusicPeak(0);
        ApplyMixGain();
    } else if (music_ >= 0) {
        StartMusic(music_, musicVolume_);
    }
}

void AudioSystem::SetSfxEnabled(bool enabled) {
    if (enabled == sfxEnabled_)
        return;
    sfxEnabled_ = enabled;
    if (!enabled) {
        backend_->StopAllSfx();
        // Cleared along with the backend's effects; otherwise silent voices would hold the gain
        // down until they expired.
        voices_.Clear();
        ApplyMixGain();
    }
}

// The view points into sounds_, so it must not be kept across a Load.
std::string_view AudioSystem::currentMusic() const {
    return music_ >= 0 ? std::string_view(sounds_[music_].name) : std::string_view();
}

// --- Factory ---------------------------------------------------------------------------------

AudioSystem& CreateAudioSystem(World& world, bool headless, const std::filesystem::path& dataRoot) {
    std::unique_ptr<IAudioBackend> backend;
    if (!headless) {
        std::string error;
        backend = SdlMixerBackend::Open(&error);
        if (!backend)
            Log::Warning("Audio: no audio device ({0}); playing silently", error);
    }
    if (!backend)
        backend = std::make_unique<NullAudioBackend>();
    auto system = std::make_unique<AudioSystem>(world, std::move(backend));
    // Taken before ownership moves to the world; the object itself stays at the same address.
    AudioSystem& ref = *system;
    ref.Load(dataRoot);
    world.AddSystem(std::move(system));
    return ref;
}

} // namespace engine
