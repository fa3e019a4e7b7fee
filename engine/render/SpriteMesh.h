#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Color.h"
#include "engine/render/DrawCommand.h"

namespace engine {

class Sprite;
class SpriteAsset;

// How a sprite is laid out in its own plane before the object's matrix places it.
struct SpriteMeshParams {
    const Sprite* sprite = nullptr;
    // Sliced: nine cells, the border cells kept at the sprite's own scale.
    bool sliced = false;
    // Drawn size in local units; for a simple sprite, the sprite's own size.
    glm::vec2 size{1.0f};
    glm::vec2 pivot{0.5f};
    bool flipX = false;
    bool flipY = false;
    // Local units per sprite pixel for sliced borders; 0 means 1 / pixelsPerUnit.
    float unitsPerPixel = 0.0f;
    // Keeps the left `fill` (0..1) of the sprite.
    float fill = 1.0f;
    Color color = Color::white;
    glm::mat4 localToView{1.0f};
};

// Whether AppendSpriteMesh would append anything: a positive fill of a sprite with area.
bool SpriteMeshHasArea(const SpriteMeshParams& params);

// Appends the sprite's triangles; nothing when the fill is 0.
void AppendSpriteMesh(const SpriteMeshParams& params, std::vector<Vertex>& vertices,
                      std::vector<int>& indices);

// The pixel size to rasterise `asset` at when one of its pixels covers `scale` target pixels.
// Scales snap to quarter octaves so a growing sprite reuses a handful of rasterisations.
glm::ivec2 SpriteRasterSize(const SpriteAsset& asset, float scale);

} // namespace engine
