#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"

namespace Vexa {

// Points at an off-screen target from the border of the screen: every frame it stands where the
// ray from the screen's centre towards the target leaves the screen, turned (unless
// `fixRotation`) to face the target; its renderer hides while the target is on screen.
// The game data gives each attacker one as a child (levels/common/edge_mark), aimed at it.
// JSON fields: indicatingTarget, fixRotation, camera.
class ScreenEdgeIndicator : public engine::Behaviour {
    ENGINE_OBJECT(ScreenEdgeIndicator)
public:
    engine::Ref<engine::GameObject> indicatingTarget;
    bool fixRotation = false;
    // When empty, the game's current camera, found at first use.
    engine::Ref<engine::Camera> camera;

protected:
    void Update() override;

private:
    void ShowRenderer(bool shown);
};

// Where the ray from the centre of the square [−1, 1]² towards `p` (outside it) crosses its
// border.
glm::vec2 ScreenEdgePoint(glm::vec2 p);

} // namespace Vexa
