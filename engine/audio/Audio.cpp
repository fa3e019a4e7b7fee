/*
 * Forwards static audio calls to the AudioSystem of the current world, which is looked up again on
 * every call, so no pointer outlives a change of world. Without a system the commands are dropped.
 */
#include "engine/audio/Audio.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"

namespace engine {

AudioSystem* Audio::system() {
    return AudioSystem::For(World::CurrentOrNull());
}

void Audio::PostEvent(std::string_view name, const GameObject* on) {
    // No event (most spawns of pooled copies): not worth finding the world's audio for.
    if (name.empty())
        return;
    if (AudioSystem* s = system())
        s->PostEvent(name, on);
}

void Audio::PlayMusic(std::string_view name) {
    if (AudioSystem* s = system())
        s->PlayMusic(name);
}

void Audio::StopMusic() {
    if (AudioSystem* s = system())
        s->StopMusic();
}

void Audio::SetMusicEnabled(bool enabled) {
    if (AudioSystem* s = system())
        s->SetMusicEnabled(enabled);
}

void Audio::SetSfxEnabled(bool enabled) {
    if (AudioSystem* s = system())
        s->SetSfxEnabled(enabled);
}

// False can mean two things here: music is switched off, or the current world has no audio system.
bool Audio::musicEnabled() {
    AudioSystem* s = system();
    return s ? s->musicEnabled() : false;
}

bool Audio::sfxEnabled() {
    AudioSystem* s = system();
    return s ? s->sfxEnabled() : false;
}

} // namespace engine
