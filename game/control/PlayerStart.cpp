/*
 * Copies the marker's world x and y into a static, so the last marker created wins.
 */
#include "game/control/PlayerStart.h"

#include "engine/core/Transform.h"
#include "engine/data/Reflect.h"

namespace Vexa {

ENGINE_REFLECT(PlayerStart, engine::Behaviour, r) {}

void PlayerStart::Awake() {
    const glm::vec3 at = transform().position();
    playerStartLocation = glm::vec2(at.x, at.y);
}

} // namespace Vexa
