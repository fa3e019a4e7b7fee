#pragma once

namespace engine {
class Camera;
}

namespace Vexa {

// The camera under the game manager's current camera object; null without a game manager,
// object or camera.
engine::Camera* CurrentGameCamera();

} // namespace Vexa
