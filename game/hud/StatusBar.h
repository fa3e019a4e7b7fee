#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"

namespace Vexa {

// The look of a fill bar on a sprite: its material gets "BGColor", "lowHealthColor",
// "healthColor" and "lowHealthThreshold" at start, and the fill as "percentage". The fill is
// drawn in `lowColor` at or below `lowThreshold`, else in `normalColor`; the renderers below it
// (the bar's backing) in `BGColor`.
//
// JSON fields: "BGColor", "lowColor", "normalColor", "lowThreshold".
class StatusBar final : public engine::Behaviour {
    ENGINE_OBJECT(StatusBar)
public:
    engine::Color BGColor{0.0f, 0.0f, 0.0f, 0.6f};
    engine::Color lowColor{0.9f, 0.2f, 0.15f, 1.0f};
    engine::Color normalColor{0.3f, 0.9f, 0.35f, 1.0f};
    float lowThreshold = 0.3f;

    void SetPercentage(float value);
    float Percentage() const;

private:
    void Start() override;
    void LateUpdate() override;
};

} // namespace Vexa
