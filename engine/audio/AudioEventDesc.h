#pragma once

#include <string>

#include "engine/core/ObjectMacros.h"
#include "engine/log/EnumNames.h"

namespace engine {

// Sound effects play once each, many at a time; music loops, one track at a time.
enum class AudioKind { Sfx, Music };
ENGINE_ENUM_NAMES(AudioKind, Sfx, Music);

// What posting the event does: play its sound, or work the switches (the settings screen's
// events "musicOn", "sfxOff", ... are data like any other).
enum class AudioAction { Play, StopMusic, MusicOn, MusicOff, SfxOn, SfxOff };
ENGINE_ENUM_NAMES(AudioAction, Play, StopMusic, MusicOn, MusicOff, SfxOn, SfxOff);

// One entry of data/audio/events.json: {"sound": "laser", "volume": 0.6, "kind": "sfx"}.
struct AudioEventDesc {
    ENGINE_RECORD(AudioEventDesc)
public:
    AudioAction action = AudioAction::Play;
    // The file data/audio/sounds/<sound>.json; needed to play.
    std::string sound;
    float volume = 1;
    AudioKind kind = AudioKind::Sfx;
    // Posts of a sound effect closer together than this (real seconds) are dropped, so a
    // volley of fifty bullets is one shot, not fifty.
    float minInterval = 0;
    // Voices of this effect at once (0: no limit of its own); a post over it replaces the
    // event's oldest voice.
    int maxVoices = 4;
    // When every voice is busy a post takes the voice of a lower (or equal) priority effect.
    int priority = 0;
};

} // namespace engine
