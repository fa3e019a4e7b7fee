#include "game/effects/ParallaxLayer.h"

#include <cmath>

#include "engine/data/Reflect.h"

namespace Vexa {

ENGINE_REFLECT_RECORD(ParallaxLayer, r) {
    r.Field("name", &ParallaxLayer::name)
        .Field("sprite", &ParallaxLayer::sprite)
        .Field("factor", &ParallaxLayer::factor)
        .Field("drift", &ParallaxLayer::drift)
        .Field("spacing", &ParallaxLayer::spacing)
        .Field("offset", &ParallaxLayer::offset)
        .Field("color", &ParallaxLayer::color)
        .Field("sortingOrder", &ParallaxLayer::sortingOrder);
}

glm::vec2 ParallaxLayer::pitch() const {
    // A sprite that failed to load still gets a sane grid (one unit) rather than dividing by 0.
    return glm::max(sprite.size() + spacing, glm::vec2(0.01f));
}

glm::vec2 ParallaxLayer::Phase(glm::vec2 eye, float seconds) const {
    // The plane's origin in the world trails the eye by (1 - factor) of its travel, so on
    // screen it moves by `factor` of it.
    const glm::vec2 origin = eye * (1.0f - factor) + offset + drift * seconds;
    const glm::vec2 step = pitch();
    glm::vec2 phase = glm::mod(origin - eye, step);
    // glm::mod of a negative value can round up to the step itself.
    for (int axis = 0; axis < 2; ++axis)
        if (!(phase[axis] >= 0.0f && phase[axis] < step[axis]))
            phase[axis] = 0.0f;
    return phase;
}

glm::ivec2 ParallaxLayer::TilesToCover(glm::vec2 halfView) const {
    const glm::vec2 step = pitch();
    const glm::vec2 half = sprite.size() / 2.0f;
    // Tiles either side of the central one: enough that the view edge stays covered whatever
    // the phase in [0, step).
    const glm::vec2 side = glm::ceil((halfView + step - half) / step);
    return glm::ivec2(glm::max(side, glm::vec2(0.0f))) * 2 + 1;
}

} // namespace Vexa
