#pragma once

#include "engine/core/Behaviour.h"

namespace Vexa {

// In the main-menu scene: when the scene starts, the game manager shows the main menu.
class MainUIOpener : public engine::Behaviour {
    ENGINE_OBJECT(MainUIOpener)
private:
    void Start() override;
};

} // namespace Vexa
