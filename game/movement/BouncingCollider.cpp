/*
 * Puts one bouncing frame into the level and keeps it as large as the playable area.
 */
#include "game/movement/BouncingCollider.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/Reflect.h"
#include "game/core/GameManager.h"
#include "game/level/LevelInfo.h"

namespace Vexa {

ENGINE_REFLECT(BouncingCollider, engine::Behaviour, r) {
    // After the level has stepped, so the frame has this step's playable size.
    r.ExecutionOrder(-800);
}

void BouncingCollider::InstallToLevel() {
    engine::World* world = engine::World::CurrentOrNull();
    const GameManager* manager = GameManager::Instance;
    if (!world || !manager)
        return;
    const engine::GameObject* frame = manager->bouncingCollider.get();
    // An existing frame ends the call, so calling this again adds no second one.
    if (!frame || world->FindObjectOfType<BouncingCollider>())
        return;
    world->Instantiate(*frame);
}

void BouncingCollider::FixedUpdate() {
    const LevelInfo* level = LevelInfo::Find();
    if (!level)
        return;
    // Scale equals size only because the collider is one unit wide and high: a width of 6 gives a
    // scale of 6.
    transform().SetLocalScale({level->PlayableWidth(), level->PlayableHeight(), 1.0f});
}

} // namespace Vexa
