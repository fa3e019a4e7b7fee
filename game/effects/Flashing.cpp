/*
 * Drives one material value as a timed sine wave. StartFlashing stores the timing in the public
 * fields, Update turns the elapsed time into a value on each call, and StopFlashing puts the value
 * back to 0 once the duration has passed.
 */
#include "game/effects/Flashing.h"

#include <cmath>
#include <numbers>

#include "engine/core/World.h"
#include "engine/data/Reflect.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/effects/FeedbackSettings.h"

namespace Vexa {

ENGINE_REFLECT(Flashing, engine::Behaviour, r) {
    r.Field("startTime", &Flashing::startTime)
        .Field("duration", &Flashing::duration)
        .Field("frequency", &Flashing::frequency)
        .Field("flashing", &Flashing::flashing)
        .Field("alsoFlahingObject", &Flashing::alsoFlahingObject);
}

void Flashing::StartFlashing(float newDuration, float newFrequency) {
    flashing = true;
    startTime = static_cast<float>(world().time().time);
    duration = newDuration;
    // The blink limit is applied here, so a setting changed in the middle of a flash counts from
    // the next start.
    frequency = FeedbackSettings::BlinkFrequency(newFrequency);
}

void Flashing::StopFlashing() {
    Write(0.0f);
    flashing = false;
}

void Flashing::Update() {
    if (!flashing)
        return;
    const float elapsed = static_cast<float>(world().time().time) - startTime;
    if (elapsed > duration) {
        StopFlashing();
        return;
    }
    // Maps the sine from -1..1 to 0..1. The wave starts at 0.5; at 2 blinks per second it peaks at
    // 1 after 0.125 s and reaches 0 after 0.375 s.
    Write((std::sin(2.0f * std::numbers::pi_v<float> * frequency * elapsed) + 1.0f) / 2.0f);
}

void Flashing::OnDestroy() {
    StopFlashing();
}

void Flashing::Write(float value) {
    static const int id = engine::Material::PropertyToID("Flashing");
    if (engine::Renderer* own = GetComponent<engine::Renderer>())
        own->material().SetFloat(id, value);
    for (const auto& ref : alsoFlahingObject)
        if (const engine::GameObject* object = ref.get())
            if (engine::Renderer* renderer = object->GetComponent<engine::Renderer>())
                renderer->material().SetFloat(id, value);
}

} // namespace Vexa
