#pragma once

#include <glm/vec2.hpp>

namespace engine {
class World;
}

namespace Vexa {
class FighterBase;
}

namespace Vexa::test {

// The player's fighter as the level meets it: a trigger circle of radius 0.5 tagged "Player" on
// the player's layer, with 100 hit points, keeping its collider while it is protected so a
// contact lasts.
FighterBase* AttachTestFighter(engine::World& world, glm::vec2 at);

} // namespace Vexa::test
