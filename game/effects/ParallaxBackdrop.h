#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/effects/ParallaxLayer.h"

namespace engine {
class Camera;
class SpriteRenderer;
} // namespace engine

namespace Vexa {

// A scrolling backdrop behind the play field: planes of tiled sprites, each following the
// camera at its own rate and wrapping around, so the view is always covered. The tiles are
// child objects made when the view first needs them; following the camera afterwards only
// moves them (nothing is made or freed per frame).
//
// The camera followed is the game manager's current one when there is a manager, otherwise
// the main camera.
class ParallaxBackdrop final : public engine::Behaviour {
    ENGINE_OBJECT(ParallaxBackdrop)
public:
    // Back to front.
    std::vector<ParallaxLayer> layers;
    // Beneath the play field: the first layer, with the planes' orders far below zero.
    std::string sortingLayerName = "Default";

    // Places every plane's tiles for an eye at `eye` seeing `halfView` either side, the planes
    // having drifted for `seconds`. Grows a plane's tiles only when the view has grown.
    void Follow(glm::vec2 eye, glm::vec2 halfView, float seconds);

    // The tiles of plane `index` (empty before the first Follow); for inspection.
    const std::vector<engine::Ref<engine::GameObject>>& TilesOf(std::size_t index) const;

private:
    void LateUpdate() override;

    struct Plane {
        std::vector<engine::Ref<engine::GameObject>> tiles;
        glm::ivec2 grid{0, 0};
    };

    // The camera to follow this frame, or null.
    engine::Camera* FollowedCamera() const;
    // Makes sure `plane` holds at least `grid` tiles of `layer`.
    void Cover(Plane& plane, const ParallaxLayer& layer, glm::ivec2 grid);
    engine::GameObject* MakeTile(const ParallaxLayer& layer);

    std::vector<Plane> planes_;
};

} // namespace Vexa
