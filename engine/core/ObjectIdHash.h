#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "engine/core/Object.h"

namespace engine {

// Hashes an object identity (slot and generation), for maps keyed by objects that may be freed:
// a freed slot comes back with a new generation, so a stale key never matches a new object.
struct ObjectIdHash {
    std::size_t operator()(ObjectId id) const {
        return std::hash<std::uint64_t>{}(static_cast<std::uint64_t>(id.generation) << 32 |
                                          id.slot);
    }
};

} // namespace engine
