#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/ObjectMacros.h"

namespace Vexa {

// The level's bouncing frame: a collider of unit size that every physics step is scaled to the
// playable rectangle's width and height. Each level gets one from the game manager's template.
class BouncingCollider : public engine::Behaviour {
    ENGINE_OBJECT(BouncingCollider)
public:
    // Instantiates the game manager's `bouncingCollider` template into the level when the
    // active scene has no bouncing frame yet (nothing without a manager or a template).
    static void InstallToLevel();

protected:
    void FixedUpdate() override;
};

} // namespace Vexa
