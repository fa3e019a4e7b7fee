#pragma once

#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Vexa {

class ShakeDef;

// On the level camera: plays named shakes on the camera spring below the current camera.
class GamePlayCamera final : public engine::Behaviour {
    ENGINE_OBJECT(GamePlayCamera)
public:
    engine::Ref<ShakeDef> shakeDef;

    // Kicks the spring of the game manager's current camera with the named shake and fires
    // its haptic pulse. Nothing without a current camera, a GamePlayCamera or a RealShake
    // under it, or a description of that name.
    static void ShakeCamera(std::string_view shakeName);
};

} // namespace Vexa
