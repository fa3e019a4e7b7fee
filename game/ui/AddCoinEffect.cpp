/*
 * Splits a coin reward over a volley of flying coins. Show fixes the number of coins, the share of
 * each and the counter they fly to, then starts the weapon firing. SpawnProjectile gives each coin
 * its amount, target and velocity, and counts projToSpawn_ and coinsLeft_ down. AnyCoinsFlying
 * reads the same projToSpawn_, so a volley counts as flying from Show onwards, before its first
 * coin exists.
 */
#include "game/ui/AddCoinEffect.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <glm/trigonometric.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/data/Reflect.h"
#include "engine/log/Log.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/pool/ObjectPool.h"
#include "game/rewards/UICoinSpringCoin.h"
#include "game/ui/InGameCoinUI.h"

namespace Vexa {

ENGINE_REFLECT(AddCoinEffect, WeaponBase, r) {
    r.Field("contexId", &AddCoinEffect::contexId)
        .Field("targetName", &AddCoinEffect::targetName)
        .Field("coinsToSpawn", &AddCoinEffect::coinsToSpawn)
        .Field("showPlusSign", &AddCoinEffect::showPlusSign)
        .Field("numberDisplay", &AddCoinEffect::numberDisplay)
        .Field("animator", &AddCoinEffect::animator);
}

void AddCoinEffect::Start() {
    WeaponBase::Start();
    if (ObjectPool* pool = GetProjectilePool())
        pool->PreAlloc(static_cast<int>(kMaxFlyingCoins));
}

void AddCoinEffect::Show() {
    engine::Log::Info("{0} show {1} ", gameObject().name(), coinsToSpawn);
    projToSpawn_ = std::min(coinsToSpawn, kMaxFlyingCoins);
    coinsLeft_ = coinsToSpawn;
    // Only the first barrel is given the volley's size, and it has to be set before
    // FireForDuration starts the volley.
    if (!barrels.empty())
        barrels.front().burst = FzFloatExprValue(static_cast<float>(projToSpawn_));
    if (projToSpawn_ > 0) {
        // Up to 50 coins the share is 1. Above that the division rounds down: 180 / 50 gives 3,
        // and after 49 coins of 3 the last one takes the remaining 33.
        coinsPerunit_ = coinsToSpawn / projToSpawn_;
        target_ = FindTarget();
        FireForDuration(0);
    } else {
        coinsPerunit_ = 0;
    }
    if (engine::ui::Text* text = numberDisplay.get())
        text->text = (showPlusSign ? "+" : "") + std::to_string(coinsToSpawn);
}

InGameCoinUI* AddCoinEffect::FindTarget() const {
    std::vector<InGameCoinUI*> counters;
    world().FindObjectsOfType(counters);
    for (InGameCoinUI* counter : counters)
        if (counter->enabled() && counter->gameObject().name() == targetName)
            return counter;
    return nullptr;
}

bool AddCoinEffect::AnyCoinsFlying(const engine::World& world) {
    std::vector<AddCoinEffect*> effects;
    world.FindObjectsOfType(effects);
    for (const AddCoinEffect* effect : effects)
        if (effect->projToSpawn_ > 0)
            return true;
    return world.FindObjectOfType<UICoinSpringCoin>() != nullptr;
}

engine::GameObject* AddCoinEffect::SpawnProjectile() {
    engine::GameObject* shot = WeaponBase::SpawnProjectile();
    // A failed shot leaves both counters as they were, so its share stays in coinsLeft_.
    if (!shot) {
        engine::Log::Error("SpawnProjectile Failed!");
        return nullptr;
    }
    // Below 2 means this is the last coin, which takes the whole remainder. A shot beyond the
    // volley also lands here and carries 0, since coinsLeft_ is empty by then.
    const std::uint32_t amount = projToSpawn_ < 2 ? coinsLeft_ : coinsPerunit_;
    // The min keeps the unsigned subtraction from wrapping below zero.
    coinsLeft_ -= std::min(amount, coinsLeft_);
    if (projToSpawn_ > 0)
        --projToSpawn_;
    auto* coin = shot->GetComponent<UICoinSpringCoin>();
    if (!coin)
        return shot;
    coin->num = amount;
    coin->target = target_.get();
    if (!coin->target)
        engine::Log::Error("coin spring: target {0} not found", targetName);
    const GameManager* manager = GameManager::Instance;
    const float speedMax = manager ? manager->coinPopSpeedMax : 12.0f;
    const float angle = glm::radians(world().random().Range(0.0f, 360.0f));
    // The square root spreads the velocities evenly over a disc of radius speedMax; a plain
    // uniform factor would crowd them near zero. A draw of 0.25 gives half of speedMax.
    coin->velocity = glm::vec2(std::cos(angle), std::sin(angle)) * speedMax *
                     std::sqrt(world().random().value());
    return shot;
}

} // namespace Vexa
