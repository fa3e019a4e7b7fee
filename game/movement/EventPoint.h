#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/ObjectMacros.h"
#include "engine/core/Ref.h"

namespace Vexa {

class EventBase;

// A point on a master path that fires events when a follower passes it.
struct EventPoint {
    ENGINE_RECORD(EventPoint)
public:
    // Distance from the path's start.
    float positionOnPath = 0;
    // The path-local position at that distance.
    glm::vec3 cachedPosition{0.0f};
    // Fired in list order.
    std::vector<engine::Ref<EventBase>> events;
};

} // namespace Vexa
