/*
 * Writes a value into a world label and destroys the popup's object once the game clock has run
 * `duration` past Start; SetValue does not restart that time.
 */
#include "game/hud/DamagePopup.h"

#include "engine/core/World.h"
#include "engine/data/Reflect.h"
#include "engine/log/Format.h"
#include "engine/render/WorldText.h"

namespace Vexa {

ENGINE_REFLECT(DamagePopup, engine::Behaviour, r) {
    r.Field("text", &DamagePopup::text)
        .Field("duration", &DamagePopup::duration, engine::AtLeast(0).Warn());
}

void DamagePopup::SetValue(float v) {
    if (engine::WorldText* label = text.get())
        label->text = engine::Format("{0:F2}", v);
}

void DamagePopup::Start() {
    startTime = static_cast<float>(world().time().time);
}

void DamagePopup::Update() {
    // With a duration of 0 the object goes at its first Update.
    if (static_cast<float>(world().time().time) - startTime >= duration)
        world().Destroy(&gameObject());
}

} // namespace Vexa
