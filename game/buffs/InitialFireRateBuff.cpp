/*
 * Reads the upgrade level once in Start and, when the object dies, throws out that many pickups in
 * random directions. Until Start has run the level is 0, so an earlier death releases nothing.
 */
#include "game/buffs/InitialFireRateBuff.h"

#include <cmath>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/Reflect.h"
#include "engine/log/Log.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/core/GameManager.h"
#include "game/persistence/GameDataModel.h"

namespace Vexa {

ENGINE_REFLECT(InitialFireRateBuff, engine::Behaviour, r) {
    r.Field("pickupPrefab", &InitialFireRateBuff::pickupPrefab);
}

void InitialFireRateBuff::Start() {
    const GameManager* manager = GameManager::Instance;
    // A missing manager or missing game data counts as level 0.
    initialFireRateLvl_ =
        manager && manager->gameData ? manager->gameData->GetPrincipleBuffLevel("initialfire") : 0;
}

void InitialFireRateBuff::OnDead(DeadCause /*cause*/) {
    if (!enabled() || initialFireRateLvl_ <= 0)
        return;
    const engine::GameObject* prefab = pickupPrefab.get();
    if (!prefab) {
        engine::Log::Warning("[buff] {0}: no pickup template to release", gameObject().name());
        return;
    }
    // Without a game manager there is no pop speed: the pickups are released at rest.
    const float speed = GameManager::Instance ? GameManager::Instance->coinPopSpeedMax : 0.0f;
    const glm::vec3 position = transform().position();
    engine::RandomGenerator& random = world().random();
    for (int i = 0; i < initialFireRateLvl_; ++i) {
        engine::GameObject* pickup = world().Instantiate(*prefab, position, glm::quat(1, 0, 0, 0));
        auto* body = pickup->GetComponent<engine::Rigidbody2D>();
        // A pickup without a body stays where it was spawned; the loop still goes on to the next.
        if (!body)
            continue;
        const float angle = random.Range(0.0f, glm::two_pi<float>());
        // The square root spreads the velocities evenly over a disc instead of crowding them near
        // zero. The factor on speed runs from 0 to about 1.41: u = 0.5 gives about 0.71 and u = 2
        // about 1.41.
        const float u = random.Range(0.0f, 2.0f);
        body->SetVelocity(glm::vec2(std::cos(angle), std::sin(angle)) * speed * std::sqrt(u));
    }
}

} // namespace Vexa
