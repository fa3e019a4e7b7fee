#pragma once

#include <glm/glm.hpp>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/ObjectMacros.h"
#include "engine/render/Sprite.h"

namespace Vexa {

// One plane of a parallax backdrop: a sprite tiled over the view in both directions, wrapping
// as the camera moves.
struct ParallaxLayer {
    ENGINE_RECORD(ParallaxLayer)
public:
    std::string name;
    engine::Sprite sprite;
    // On-screen travel per unit of camera travel: far planes lag (0.1-0.3), mid ones move at
    // about half (0.4-0.6), near debris runs ahead of the play field (1.2-1.5).
    float factor = 0.2f;
    // Units per second the plane slides by itself, so a still camera (the menu) still drifts.
    glm::vec2 drift{0.0f, 0.0f};
    // Gap between neighbouring tiles, for sparse planes (debris); 0 makes them touch.
    glm::vec2 spacing{0.0f, 0.0f};
    // Where the tiling grid starts, so planes with the same sprite do not line up.
    glm::vec2 offset{0.0f, 0.0f};
    engine::Color color = engine::Color::white;
    // Draw order inside the backdrop's sorting layer; farther planes lower.
    int sortingOrder = 0;

    // Distance from one tile's centre to the next.
    glm::vec2 pitch() const;
    // Where the tile grid's origin sits relative to the eye, folded into [0, pitch) per axis,
    // with the eye at `eye` and the plane having drifted for `seconds`.
    glm::vec2 Phase(glm::vec2 eye, float seconds) const;
    // Tiles per axis that keep a view of half size `halfView` covered at any phase.
    glm::ivec2 TilesToCover(glm::vec2 halfView) const;
};

} // namespace Vexa
