#pragma once

#include "engine/core/World.h"

namespace Vexa::test {

// Reads the game's data into `world`, boots it and starts `levelId` as the program's --level
// does, framing until the level runs (at most 600 frames). False when it never started.
bool BootAndStartLevel(engine::World& world, const char* levelId);

} // namespace Vexa::test
