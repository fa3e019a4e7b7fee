#pragma once

#include "engine/core/Behaviour.h"

namespace Vexa {

// In the boot scene: on its first frame it loads the scene "Initial" in place of the boot
// scene.
class GameInitializer : public engine::Behaviour {
    ENGINE_OBJECT(GameInitializer)
public:
    static constexpr const char* kInitialScene = "Initial";

private:
    void Start() override;
};

} // namespace Vexa
