/*
 * Runs a shield from Start to a single End. Start protects the fighter and fixes the duration;
 * then Update, by time, and OnTriggerEnter2D, by hits, each may call End, and ended_ lets only the
 * first through. The shield is an IDeadAware itself, so its own OnDead, told along with the other
 * listeners, is what lifts the protection.
 */
#include "game/control/PlayerShield.h"

#include <vector>

#include "engine/core/ForEachComponentBelow.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/data/Reflect.h"
#include "game/combat/FighterBase.h"

namespace Vexa {

ENGINE_REFLECT(PlayerShield, engine::Behaviour, r) {
    r.Field("lifeByHitCount", &PlayerShield::lifeByHitCount)
        .Field("maxHitCount", &PlayerShield::maxHitCount, engine::AtLeast(1).Warn())
        .Field("shieldDuration", &PlayerShield::shieldDuration, engine::AtLeast(0).Warn());
}

namespace {

FighterBase* TaggedFighter(const engine::World& world) {
    const engine::GameObject* player = world.FindWithTag("Player");
    return player ? player->GetComponent<FighterBase>() : nullptr;
}

float GameTime(const engine::World& world) {
    return static_cast<float>(world.time().time);
}

} // namespace

void PlayerShield::Start() {
    if (FighterBase* fighter = TaggedFighter(world()))
        fighter->invulnerableByShield = true;
    shieldStartTime_ = GameTime(world());
    // Read once: an expression is not worth evaluating every frame.
    duration_ = shieldDuration.Eval(&gameObject());
}

void PlayerShield::Update() {
    // A duration of 0, the default, ends the shield at its first update.
    if (GameTime(world()) - shieldStartTime_ >= duration_)
        End(DeadCause::endOfLife);
}

void PlayerShield::OnTriggerEnter2D(engine::Collider2D& /*other*/) {
    if (ended_)
        return;
    // Each entering collider counts, whatever it belongs to: with maxHitCount 3, two are absorbed
    // and the third ends the shield.
    if (++currentHitCount_ >= maxHitCount)
        End(DeadCause::killed);
}

void PlayerShield::End(DeadCause cause) {
    if (ended_)
        return;
    // Set before the listeners are told, so a call that comes back here from one of them does
    // nothing.
    ended_ = true;
    // Taken first: a listener may change the tree it is told from.
    std::vector<engine::Ref<engine::Component>> listeners;
    engine::ForEachComponentBelow<IDeadAware>(gameObject(), [&](IDeadAware& aware) {
        listeners.emplace_back(dynamic_cast<engine::Component*>(&aware));
    });
    // The cast of a null reference is null too, so such an entry is skipped.
    for (const auto& listener : listeners)
        if (auto* aware = dynamic_cast<IDeadAware*>(listener.get()))
            aware->OnDead(cause);
    world().Destroy(&gameObject());
}

void PlayerShield::OnDead(DeadCause /*cause*/) {
    if (FighterBase* fighter = TaggedFighter(world())) {
        fighter->invulnerableByShield = false;
        fighter->shieldDestroyTime = GameTime(world());
    }
}

} // namespace Vexa
