/*
 * Clones an object where it now stands, leaving the original untouched: the mark goes to the
 * clone's own indicator.
 */
#include "game/spawn/StreamClone.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/level/EnemySpawnIndicator.h"

namespace Vexa {

engine::GameObject* CloneAtMark(engine::GameObject& original, float mark) {
    const engine::Transform& pose = original.transform();
    engine::GameObject* clone =
        original.world().Instantiate(original, pose.position(), pose.rotation());
    if (!clone)
        return nullptr;
    auto* indicator = clone->GetComponent<EnemySpawnIndicator>();
    if (!indicator)
        indicator = clone->AddComponent<EnemySpawnIndicator>();
    // Set on a copied indicator as well, so that progress carried over from the original does not
    // stay.
    indicator->SetSpawnProgress(mark);
    return clone;
}

} // namespace Vexa
