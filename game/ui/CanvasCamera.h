#pragma once

namespace engine {
class GameObject;
}

namespace Vexa {

// Points the first canvas of `object` (itself or below) at the camera of the game manager's
// current camera object, so a window made in the menus or in a level draws with the camera in
// use. Nothing without a canvas; without a current camera the canvas keeps no camera (an
// overlay).
void RenderWithCurrentCamera(engine::GameObject& object);

} // namespace Vexa
