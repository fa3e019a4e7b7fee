#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class WorldText;
}

namespace Vexa {

// A floating damage number: removes its object `duration` game seconds after it started.
//
// JSON fields: "text", "duration".
class DamagePopup final : public engine::Behaviour {
    ENGINE_OBJECT(DamagePopup)
public:
    engine::Ref<engine::WorldText> text;
    float duration = 0.8f;
    float startTime = 0;

    // The text becomes `v` with two decimals.
    void SetValue(float v);

private:
    void Start() override;
    void Update() override;
};

} // namespace Vexa
