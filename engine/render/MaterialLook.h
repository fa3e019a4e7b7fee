#pragma once

#include "engine/core/Color.h"

namespace engine {

class Material;

// What a material's values mean to the drawing, whatever its effect is named. The property
// names are the ones game code sets:
//   "Flashing"                     blend toward white, 0..1
//   "BuffOverrideColor" with
//   "EnableBuffOverrideColor"      tint: the colour multiplies the sprite, by the enable amount
//                                  times the colour's alpha
//   "_Desaturate" / "Desaturate"   mix toward grey, 0..1
//   "opacity"                      alpha multiplier (absent: 1)
//   "percentage"                   horizontal fill from the left, 0..1 (absent: 1)
// Anything else stays in the material and is ignored here.
struct MaterialLook {
    float flash = 0.0f;
    float desaturate = 0.0f;
    float opacity = 1.0f;
    float fill = 1.0f;
    Color tint = Color::white;

    static MaterialLook From(const Material& material);

    // `base` tinted and faded; flash and desaturation act on the texture, in the backend.
    Color Apply(const Color& base) const {
        return {base.r * tint.r, base.g * tint.g, base.b * tint.b, base.a * tint.a * opacity};
    }
    bool needsTextureEffects() const { return flash > 0.0f || desaturate > 0.0f; }

    friend bool operator==(const MaterialLook&, const MaterialLook&) = default;
};

} // namespace engine
