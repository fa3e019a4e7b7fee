#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/ObjectMacros.h"

namespace Vexa {

// Marks where the player starts: at creation it stores its 2D position for whoever asks.
class PlayerStart final : public engine::Behaviour {
    ENGINE_OBJECT(PlayerStart)
public:
    // Zero until a start marker is created.
    static inline glm::vec2 playerStartLocation{0.0f};

protected:
    void Awake() override;
};

} // namespace Vexa
