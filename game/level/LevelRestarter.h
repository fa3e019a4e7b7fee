#pragma once

#include "engine/core/Behaviour.h"

namespace Vexa {

// Carries a level restart across the reload of the level scene: closes the loading curtain,
// plays the level again once it is shut, opens the curtain when the new scene is in, and goes.
class LevelRestarter : public engine::Behaviour {
    ENGINE_OBJECT(LevelRestarter)
public:
    void OnClosedAnimFinished();

private:
    void Awake() override;
    void Start() override;
};

} // namespace Vexa
