/*
 * Builds the fighter as a detached object, so its position, tag, layer, collider and hit points
 * are all set before the world receives it.
 */
#include "tests/support/TestFighter.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/CircleCollider2D.h"
#include "game/combat/FighterBase.h"

namespace Vexa::test {

FighterBase* AttachTestFighter(engine::World& world, glm::vec2 at) {
    constexpr int kPlayerLayer = 8;
    auto detached = world.CreateDetached("Fighter");
    detached->transform().SetPosition({at, 0});
    detached->SetTag("Player");
    detached->SetLayer(kPlayerLayer);
    auto* body = detached->AddComponent<engine::CircleCollider2D>();
    body->SetIsTrigger(true);
    body->SetRadius(0.5f);
    auto* fighter = detached->AddComponent<FighterBase>();
    fighter->maxHP = fighter->initialHP = 100;
    fighter->invulnerableAlsoDisableCollider = false;
    // The move hands ownership to the world; the caller gets a plain pointer that must not be
    // deleted.
    return world.Attach(std::move(detached))->GetComponent<FighterBase>();
}

} // namespace Vexa::test
