#pragma once

#include <string>

#include "engine/core/Behaviour.h"

namespace Vexa {

// The music and sound-effect switches, on the game manager's object: each switch posts the
// audio event that turns the engine's music or sound effects on or off.
//
// JSON fields: "musicOn", "musicOff", "sfxOn", "sfxOff".
class AudioController : public engine::Behaviour {
    ENGINE_OBJECT(AudioController)
public:
    // Audio events.
    std::string musicOn;
    std::string musicOff;
    std::string sfxOn;
    std::string sfxOff;

    void EnableMusic(bool enable);
    void EnableSFX(bool enable);
};

} // namespace Vexa
