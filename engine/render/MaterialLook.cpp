/*
 * Turns a material's loosely named properties into the fixed set of values that drawing uses. From
 * starts with a neutral look and overwrites it with clamped values, using property ids that Ids
 * resolves on first use and then shares between calls.
 */
#include "engine/render/MaterialLook.h"

#include <algorithm>

#include "engine/render/Material.h"

namespace engine {

namespace {

float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

struct LookIds {
    int flashing = Material::PropertyToID("Flashing");
    int overrideColor = Material::PropertyToID("BuffOverrideColor");
    int enableOverride = Material::PropertyToID("EnableBuffOverrideColor");
    int desaturate = Material::PropertyToID("_Desaturate");
    int desaturateAlias = Material::PropertyToID("Desaturate");
    int opacity = Material::PropertyToID("opacity");
    int percentage = Material::PropertyToID("percentage");
};

const LookIds& Ids() {
    static const LookIds ids;
    return ids;
}

} // namespace

MaterialLook MaterialLook::From(const Material& material) {
    MaterialLook look;
    if (material.properties().empty())
        return look;
    const LookIds& ids = Ids();
    look.flash = Clamp01(material.GetFloat(ids.flashing));
    look.desaturate = Clamp01(
        std::max(material.GetFloat(ids.desaturate), material.GetFloat(ids.desaturateAlias)));
    // Presence is checked because the neutral value here is 1: a property set to 0 must still
    // count, while a missing one must leave the sprite whole.
    if (material.HasProperty(ids.opacity))
        look.opacity = Clamp01(material.GetFloat(ids.opacity));
    if (material.HasProperty(ids.percentage))
        look.fill = Clamp01(material.GetFloat(ids.percentage));
    // The override colour's alpha scales the tint's strength; it never fades the sprite.
    if (const float enable = Clamp01(material.GetFloat(ids.enableOverride)); enable > 0.0f) {
        const Color c = material.GetColor(ids.overrideColor);
        // An enable of 0.5 with an alpha of 0.5 moves a quarter of the way, so pure red gives the
        // tint (1, 0.75, 0.75).
        look.tint = Color::Lerp(Color::white, {c.r, c.g, c.b, 1.0f}, enable * Clamp01(c.a));
    }
    return look;
}

} // namespace engine
