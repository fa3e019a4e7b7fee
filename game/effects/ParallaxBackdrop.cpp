/*
 * Keeps grids of sprite tiles under the camera. LateUpdate reads the followed camera's position
 * and view size and passes them to Follow, which has Cover add any tiles needed and then places
 * each grid around the eye. ParallaxLayer supplies the tile spacing, the phase and the tile count.
 * planes_ matches layers by index.
 */
#include "game/effects/ParallaxBackdrop.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/GameManager.h"

namespace Vexa {

ENGINE_REFLECT(ParallaxBackdrop, engine::Behaviour, r) {
    r.Field("layers", &ParallaxBackdrop::layers)
        .Field("sortingLayerName", &ParallaxBackdrop::sortingLayerName);
}

void ParallaxBackdrop::LateUpdate() {
    engine::Camera* camera = FollowedCamera();
    if (!camera)
        return;
    const glm::vec3 eye = camera->transform().position();
    // The orthographic size is half the view height: 5 with an aspect of 2 gives a half view of 10
    // by 5.
    const float halfHeight = camera->orthographicSize;
    Follow({eye.x, eye.y}, {halfHeight * camera->aspect(), halfHeight}, engine::Time::time());
}

// The main camera also serves when the manager has no current camera or there is no Camera found
// under it.
engine::Camera* ParallaxBackdrop::FollowedCamera() const {
    if (const GameManager* manager = GameManager::Instance)
        if (engine::GameObject* rig = manager->currentCamera.get())
            if (auto* camera = rig->GetComponentInChildren<engine::Camera>())
                return camera;
    return engine::Camera::main();
}

void ParallaxBackdrop::Follow(glm::vec2 eye, glm::vec2 halfView, float seconds) {
    if (planes_.size() < layers.size())
        planes_.resize(layers.size());
    for (std::size_t i = 0; i < layers.size(); ++i) {
        const ParallaxLayer& layer = layers[i];
        Plane& plane = planes_[i];
        Cover(plane, layer, layer.TilesToCover(halfView));
        // TilesToCover returns odd counts, so one tile is central. On one axis, with 5 tiles, step
        // 2, eye 10 and phase 0.5, the first tile sits at 6.5 and the last at 14.5.
        const glm::vec2 step = layer.pitch();
        // The lower left tile's centre; the grid is centred on the eye plus the phase.
        const glm::vec2 first =
            eye + layer.Phase(eye, seconds) - step * glm::vec2((plane.grid - 1) / 2);
        std::size_t index = 0;
        for (int row = 0; row < plane.grid.y; ++row)
            for (int column = 0; column < plane.grid.x; ++column) {
                // The index advances even for a tile that is gone, so its cell stays empty and the
                // others keep their places.
                engine::GameObject* tile = plane.tiles[index++].get();
                if (!tile)
                    continue;
                const glm::vec2 at = first + step * glm::vec2(column, row);
                tile->transform().SetPosition({at.x, at.y, 0.0f});
            }
    }
}

void ParallaxBackdrop::Cover(Plane& plane, const ParallaxLayer& layer, glm::ivec2 grid) {
    if (grid.x <= plane.grid.x && grid.y <= plane.grid.y)
        return;
    // Each axis keeps its largest size so far: a 5 by 3 grid asked for 3 by 7 becomes 5 by 7,
    // adding 20 tiles. A shrinking view therefore frees nothing.
    plane.grid = glm::max(plane.grid, grid);
    const std::size_t wanted = static_cast<std::size_t>(plane.grid.x) * plane.grid.y;
    plane.tiles.reserve(wanted);
    while (plane.tiles.size() < wanted)
        plane.tiles.emplace_back(MakeTile(layer));
}

// The layer's look is copied here, once per tile; Follow afterwards changes only positions.
engine::GameObject* ParallaxBackdrop::MakeTile(const ParallaxLayer& layer) {
    engine::GameObject* tile = world().CreateGameObject(layer.name.empty() ? "Tile" : layer.name);
    tile->transform().SetParent(&transform(), false);
    auto* sprite = tile->AddComponent<engine::SpriteRenderer>();
    sprite->sprite = layer.sprite;
    sprite->color = layer.color;
    sprite->SetSortingLayerName(sortingLayerName);
    sprite->sortingOrder = layer.sortingOrder;
    return tile;
}

// An index out of range gives a shared empty list. Do not hold the reference across a Follow that
// adds planes, since resizing planes_ can move them.
const std::vector<engine::Ref<engine::GameObject>>&
ParallaxBackdrop::TilesOf(std::size_t index) const {
    static const std::vector<engine::Ref<engine::GameObject>> none;
    return index < planes_.size() ? planes_[index].tiles : none;
}

} // namespace Vexa
