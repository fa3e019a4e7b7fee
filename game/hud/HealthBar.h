#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/log/EnumNames.h"

namespace engine {
class SpriteRenderer;
class WorldText;
} // namespace engine

namespace Vexa {

class GamePlayObjectBase;

// A hit-point bar drawn over a gameplay object: the bar's material gets the fraction left as
// "percentage" and its fade as "opacity", the text "NN%". Low hit points always show; above
// that the bar shows while the object is hurt (ShowNotFull), for `fadeoutDuration` seconds
// after each change (ShowChanged), or always (ShowAlways), fading out by
// (1 - t / fadeoutDuration)^fadeoutCurve. It never turns with the object.
//
// JSON fields: "gamePlayObject", "bar", "text", "fadeoutCurve", "lowHealthThresh",
// "visibilityType", "lockRelativeLocation", "fadeoutDuration".
class HealthBar final : public engine::Behaviour {
    ENGINE_OBJECT(HealthBar)
public:
    enum class VisibilityType { ShowNotFull = 0, ShowChanged = 1, ShowAlways = 2 };

    engine::Ref<GamePlayObjectBase> gamePlayObject;
    engine::Ref<engine::SpriteRenderer> bar;
    engine::Ref<engine::WorldText> text;
    float fadeoutCurve = 1;
    float lowHealthThresh = 0.3f;
    VisibilityType visibilityType = VisibilityType::ShowNotFull;
    // Follow the object at the offset it had at creation (for a bar that is not its child).
    bool lockRelativeLocation = false;
    float fadeoutStartTime = -1000;
    float fadeoutDuration = 3;

    bool IsVisible() const;
    void OnHpChanged(float oldHP);
    // The bar's opacity at game time `now` (updates the fade start while visible).
    float Opacity(float now);

private:
    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;
    void Show(bool shown, float fraction, float alpha);

    glm::vec2 relativeOffset_{0.0f};
    int subscription_ = 0;
    // The percentage the text shows, and whether bar and text are shown.
    int shownPercent_ = -1;
    bool shown_ = true;
};

ENGINE_ENUM_NAMES(HealthBar::VisibilityType, ShowNotFull, ShowChanged, ShowAlways);

} // namespace Vexa
