#pragma once

#include <string_view>

namespace engine {

class AudioSystem;
class GameObject;

// Static access to the audio of the current world; without an audio system nothing happens.
class Audio {
public:
    static AudioSystem* system();

    static void PostEvent(std::string_view name, const GameObject* on = nullptr);
    static void PlayMusic(std::string_view name);
    static void StopMusic();
    static void SetMusicEnabled(bool enabled);
    static void SetSfxEnabled(bool enabled);
    static bool musicEnabled();
    static bool sfxEnabled();
};

} // namespace engine
