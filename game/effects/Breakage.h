#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Behaviour.h"

namespace engine {
class Transform;
}

namespace Vexa {

// Cumulative hull damage: crack masks stamped at points on the hull's sprite. The hull damage
// event asks for random stamps around a point; the mask texture and the stamping derive from it.
class Breakage : public engine::Behaviour {
public:
    // Queues up to 20 random stamps around `center` (in `transform`'s local space), at distances
    // between `minRadius` and `maxRadius`; none when `spawnCount` <= 0.
    virtual void AddRandomBreak(int spawnCount, const engine::Transform& transform,
                                glm::vec2 center, float minRadius, float maxRadius) = 0;

protected:
    Breakage() = default;
};

} // namespace Vexa
