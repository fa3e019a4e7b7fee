/*
 * Binds an event's JSON keys to its fields; the lower bound on maxVoices admits 0, which
 * VoiceTable::Admit takes as no limit per event.
 */
#include "engine/audio/AudioEventDesc.h"

#include "engine/data/Reflect.h"

namespace engine {

ENGINE_REFLECT_RECORD(AudioEventDesc, r) {
    r.Field("action", &AudioEventDesc::action);
    r.Field("sound", &AudioEventDesc::sound);
    r.Field("volume", &AudioEventDesc::volume);
    r.Field("kind", &AudioEventDesc::kind);
    r.Field("minInterval", &AudioEventDesc::minInterval);
    r.Field("maxVoices", &AudioEventDesc::maxVoices, AtLeast(0));
    r.Field("priority", &AudioEventDesc::priority);
}

} // namespace engine
