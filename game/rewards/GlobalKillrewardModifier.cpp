/*
 * Rolls a carrier's power-up by weight and counts misses, which raise the monitored template's
 * weight in later rolls. Drop lets RandomPick take its weights from GetModifiedDroprate, then
 * hands the result to OnLoadoutDropped, which resets or raises the count. Both sides consult
 * WillDropMonitingObject, so a full boost takes the monitored template out of the roll and also
 * freezes the count. The static methods share the one component registered in `instance`.
 */
#include "game/rewards/GlobalKillrewardModifier.h"

#include "engine/core/World.h"
#include "engine/data/Reflect.h"
#include "engine/log/Log.h"
#include "game/buffs/BuffContainer.h"
#include "game/buffs/PlayerWeaponBoost.h"
#include "game/rewards/KillRewards.h"
#include "game/rewards/RandomPick.h"

namespace Vexa {

namespace {

// The fire-rate boost stops the monitored power-up at this many stacks.
constexpr int kFullBoostStacks = 10;

bool HasCandidate(std::span<const ObjectBankNode> candidates, const engine::GameObject* object) {
    for (const ObjectBankNode& node : candidates)
        if (node.gameObject.get() == object)
            return true;
    return false;
}

} // namespace

ENGINE_REFLECT(GlobalKillrewardModifier, engine::Behaviour, r) {
    r.Field("monitingBuff", &GlobalKillrewardModifier::monitingBuff)
        .Field("compensateWeight", &GlobalKillrewardModifier::compensateWeight,
               engine::AtLeast(0).Warn());
}

void GlobalKillrewardModifier::Awake() {
    instance = this;
}

void GlobalKillrewardModifier::OnDestroy() {
    // Only the registered component clears the pointer, so an old one destroyed after its
    // successor's Awake leaves the new registration in place.
    if (instance == this)
        instance = nullptr;
}

engine::GameObject* GlobalKillrewardModifier::Drop(const KillRewards& rewards) {
    const std::span<const ObjectBankNode> candidates(rewards.buffs);
    const ObjectBankNode* picked = RandomPick<ObjectBankNode>(
        candidates,
        [](const ObjectBankNode& node) {
            return GetModifiedDroprate(node.gameObject.get(), node.weight);
        },
        rewards.world().random().value());
    if (!picked) {
        engine::Log::Error("randon pick not pick anything");
        return nullptr;
    }
    // A node without a template gives null here without an error. Such a roll can still count as a
    // miss for the monitored template.
    engine::GameObject* object = picked->gameObject.get();
    OnLoadoutDropped(candidates, object);
    return object;
}

void GlobalKillrewardModifier::OnLoadoutDropped(std::span<const ObjectBankNode> candidates,
                                                const engine::GameObject* picked) {
    GlobalKillrewardModifier* self = instance;
    if (!self || !WillDropMonitingObject())
        return;
    const engine::GameObject* monitored = self->monitingBuff.get();
    // Rolls that could not have given the monitored template leave the count alone.
    if (!monitored || !HasCandidate(candidates, monitored))
        return;
    if (picked == monitored) {
        self->missedCount = 0;
        engine::Log::Info("get powerup, count = {0}", self->missedCount);
    } else {
        ++self->missedCount;
        engine::Log::Info("missed powerup, count = {0}", self->missedCount);
    }
}

bool GlobalKillrewardModifier::WillDropMonitingObject() {
    engine::World* world = engine::World::CurrentOrNull();
    engine::GameObject* player = world ? world->FindWithTag("Player") : nullptr;
    if (!player)
        return false;
    const BuffContainer* container = BuffContainer::GetBuffContainer(player);
    // Without a container no boost can be found, so the power-up stays in the roll.
    if (!container)
        return true;
    const auto* boost =
        dynamic_cast<const PlayerWeaponBoost*>(container->FindBuff("firerate_boost", "firerate"));
    return !boost || boost->stacks < kFullBoostStacks;
}

float GlobalKillrewardModifier::GetModifiedDroprate(const engine::GameObject* candidate,
                                                    float current) {
    const GlobalKillrewardModifier* self = instance;
    // Without a registered modifier the candidates' own weights are ignored and they all weigh the
    // same.
    if (!self) {
        engine::Log::Error("GlobalKillreward is null");
        return 1;
    }
    // The null test matters when monitingBuff is unset: an empty node would otherwise match it and
    // receive the bonus.
    if (candidate != self->monitingBuff.get() || !candidate)
        return current;
    if (!WillDropMonitingObject()) {
        engine::Log::Info("power up weight modified to:{0} ", 0);
        return 0;
    }
    // With a weight of 1, compensateWeight 0.1 and 5 misses the result is 1.5.
    const float weight = current + self->compensateWeight * static_cast<float>(self->missedCount);
    engine::Log::Info("power up weight modified to:{0} ", weight);
    return weight;
}

void GlobalKillrewardModifier::OnLevelBegin() {
    if (instance)
        instance->missedCount = 0;
}

} // namespace Vexa
