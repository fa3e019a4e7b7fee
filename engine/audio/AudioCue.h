#pragma once

#include <string>

#include "engine/core/Behaviour.h"

namespace engine {

// Posts an audio event for its object: each time the object is shown (a screen's music, a
// banner's siren) and whenever its animation calls "PlayAudioCue" (a notice that is shown
// again by replaying its animation). With `stopMusicOnDisable` a music event stops when the
// object goes, unless another track has replaced it meanwhile.
//
// JSON fields: "event", "onEnable", "stopMusicOnDisable".
class AudioCue final : public Behaviour {
    ENGINE_OBJECT(AudioCue)
public:
    std::string event;
    bool onEnable = true;
    bool stopMusicOnDisable = false;

    void PlayAudioCue();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace engine
