/*
 * Translates each on/off switch into one of two configured audio events, posted on this
 * component's object. No switch state is kept here, so repeating a call posts the event again.
 */
#include "game/ui/AudioController.h"

#include "engine/audio/Audio.h"
#include "engine/data/Reflect.h"
#include "engine/log/Log.h"

namespace Vexa {

ENGINE_REFLECT(AudioController, engine::Behaviour, r) {
    r.Field("musicOn", &AudioController::musicOn)
        .Field("musicOff", &AudioController::musicOff)
        .Field("sfxOn", &AudioController::sfxOn)
        .Field("sfxOff", &AudioController::sfxOff);
}

void AudioController::EnableMusic(bool enable) {
    engine::Log::Info("Toggle Music {0}", enable);
    engine::Audio::PostEvent(enable ? musicOn : musicOff, &gameObject());
}

void AudioController::EnableSFX(bool enable) {
    engine::Log::Info("Toggle SFX {0}", enable);
    engine::Audio::PostEvent(enable ? sfxOn : sfxOff, &gameObject());
}

} // namespace Vexa
