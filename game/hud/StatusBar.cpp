/*
 * Colours a fill bar. Start copies the colours and the threshold into the material once and tints
 * the sprites below, while LateUpdate tints the bar's own sprite from the current fill each frame.
 * The fill lives only in the material, so a HealthBar writing "percentage" to the same sprite
 * drives the tint too.
 */
#include "game/hud/StatusBar.h"

#include "engine/core/ForEachComponentBelow.h"
#include "engine/core/GameObject.h"
#include "engine/data/Reflect.h"
#include "engine/render/SpriteRenderer.h"

namespace Vexa {

ENGINE_REFLECT(StatusBar, engine::Behaviour, r) {
    r.Field("BGColor", &StatusBar::BGColor)
        .Field("lowColor", &StatusBar::lowColor)
        .Field("normalColor", &StatusBar::normalColor)
        .Field("lowThreshold", &StatusBar::lowThreshold);
}

namespace {

const int kPercentage = engine::Material::PropertyToID("percentage");

} // namespace

void StatusBar::SetPercentage(float value) {
    // Without a sprite renderer the value is dropped, and Percentage goes on returning 1.
    if (auto* renderer = GetComponent<engine::SpriteRenderer>())
        renderer->material().SetFloat(kPercentage, value);
}

float StatusBar::Percentage() const {
    const auto* renderer = GetComponent<engine::SpriteRenderer>();
    // An unset fill draws full.
    return renderer && renderer->material().HasProperty(kPercentage)
               ? renderer->material().GetFloat(kPercentage)
               : 1.0f;
}

void StatusBar::Start() {
    engine::SpriteRenderer* own = GetComponent<engine::SpriteRenderer>();
    if (!own)
        return;
    engine::Material& material = own->material();
    material.SetColor("BGColor", BGColor);
    material.SetColor("lowHealthColor", lowColor);
    material.SetColor("healthColor", normalColor);
    // A one-time copy: changing `lowThreshold` later affects the tint in LateUpdate but not the
    // material.
    material.SetFloat("lowHealthThreshold", lowThreshold);
    engine::ForEachComponentBelow<engine::SpriteRenderer>(
        gameObject(), [own, this](engine::SpriteRenderer& renderer) {
            // The bar's own sprite is left out because LateUpdate sets its colour.
            if (&renderer != own)
                renderer.color = BGColor;
        });
}

void StatusBar::LateUpdate() {
    if (auto* renderer = GetComponent<engine::SpriteRenderer>())
        renderer->color = Percentage() <= lowThreshold ? lowColor : normalColor;
}

} // namespace Vexa
