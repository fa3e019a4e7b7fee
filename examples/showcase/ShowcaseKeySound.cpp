/*
 * Awake turns the key's name into a key code once, and Update checks that key and the primary
 * pointer button each frame, answering a press with a sound, particles and a log line.
 */
#include "examples/showcase/ShowcaseKeySound.h"

#include "engine/audio/Audio.h"
#include "engine/data/Reflect.h"
#include "engine/input/Input.h"
#include "engine/log/EnumNames.h"
#include "engine/log/Log.h"
#include "engine/render/ParticleSystem.h"

namespace Vexa {

ENGINE_REFLECT(ShowcaseKeySound, engine::Behaviour, r) {
    r.Field("audioEvent", &ShowcaseKeySound::audioEvent).Field("key", &ShowcaseKeySound::key);
}

void ShowcaseKeySound::Awake() {
    parsedKey_ = engine::EnumFromNameIgnoreCase<engine::Key>(key);
    // An unknown name leaves parsedKey_ empty; the pointer button still works.
    if (!parsedKey_)
        engine::Log::Warning("[showcase] unknown key '{0}'", key);
}

void ShowcaseKeySound::Update() {
    const bool pressed = (parsedKey_ && engine::Input::GetKeyDown(*parsedKey_)) ||
                         engine::Input::GetMouseButtonDown(0);
    if (!pressed)
        return;
    engine::Audio::PostEvent(audioEvent, &gameObject());
    // The particle system is optional; without one the sound plays alone.
    if (auto* particles = GetComponent<engine::ParticleSystem>())
        particles->Emit(24);
    engine::Log::Info("[showcase] played '{0}'", audioEvent);
}

} // namespace Vexa
