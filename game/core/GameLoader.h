#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace Vexa {

// In the scene "Initial": at its creation, when no game manager is registered, it makes one
// from its template and (with `autoStart`) starts the game on it.
class GameLoader : public engine::Behaviour {
    ENGINE_OBJECT(GameLoader)
public:
    bool autoStart = true;
    engine::Ref<engine::GameObject> gameManager;
    // Not read.
    engine::Ref<engine::GameObject> soundManager;

private:
    void Awake() override;
};

} // namespace Vexa
