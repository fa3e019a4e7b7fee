#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace Vexa {

// In a level scene: gives the game manager's level camera the level's own background colour.
// The camera is the manager's, made anew at each level start (after the level scene has
// loaded), so the colour goes onto whichever level camera (one with a GamePlayCamera) the
// manager holds, once per camera; the menu's camera is left as it is.
class LevelBackdrop final : public engine::Behaviour {
    ENGINE_OBJECT(LevelBackdrop)
public:
    engine::Color backgroundColor{0.043f, 0.102f, 0.18f, 1.0f};

private:
    void Update() override;

    // The camera object last painted; a new one (or none) is looked at again.
    engine::Ref<engine::GameObject> painted_;
};

} // namespace Vexa
