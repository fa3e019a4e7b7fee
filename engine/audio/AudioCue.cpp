/*
 * Turns an object's lifetime and its animation into audio posts. OnEnable and the animation event
 * share PlayAudioCue, which passes the object along; OnDisable asks the system to stop the music
 * only if this event's track is still current.
 */
#include "engine/audio/AudioCue.h"

#include "engine/anim/AnimationEvents.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSystem.h"
#include "engine/data/Reflect.h"

namespace engine {

ENGINE_REFLECT(AudioCue, Behaviour, r) {
    r.Field("event", &AudioCue::event);
    r.Field("onEnable", &AudioCue::onEnable);
    r.Field("stopMusicOnDisable", &AudioCue::stopMusicOnDisable);
}
ENGINE_ANIMATION_EVENT(AudioCue, PlayAudioCue);

void AudioCue::PlayAudioCue() {
    Audio::PostEvent(event, &gameObject());
}

void AudioCue::OnEnable() {
    if (onEnable)
        PlayAudioCue();
}

void AudioCue::OnDisable() {
    if (!stopMusicOnDisable)
        return;
    if (AudioSystem* s = Audio::system())
        s->StopMusicOf(event);
}

} // namespace engine
