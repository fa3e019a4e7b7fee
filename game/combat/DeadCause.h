#pragma once

#include <cstdint>

#include "engine/log/EnumNames.h"

namespace Vexa {

// Why a gameplay object died. Stored as a 32-bit number.
enum class DeadCause : std::int32_t {
    // Hit points reached zero, or a killing blow.
    killed = 0,
    // Lifetime over, left the play area, finished its path, or removed by a script.
    endOfLife = 1,
};
ENGINE_ENUM_NAMES(DeadCause, killed, endOfLife);

// The names level data and scripts use for the two causes.
inline constexpr DeadCause DeadCause_killed = DeadCause::killed;
inline constexpr DeadCause DeadCause_endOfLife = DeadCause::endOfLife;

} // namespace Vexa
