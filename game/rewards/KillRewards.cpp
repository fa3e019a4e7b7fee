/*
 * Pays out a kill. The power-up is rolled at Start, and again when a pooled copy returns to play,
 * so that its hint can show beforehand; OnDead then spawns that choice, bursts the coin value into
 * pieces and adds the score. Spawned copies come from an object pool where one delivers, and those
 * with a body fly off at random. The isDead flag keeps one life from paying twice.
 */
#include "game/rewards/KillRewards.h"

#include <cmath>
#include <numbers>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/Reflect.h"
#include "engine/log/Log.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/core/GameManager.h"
#include "game/level/Combo.h"
#include "game/level/LevelStatistics.h"
#include "game/pool/ObjectPool.h"
#include "game/pool/ObjectPoolManager.h"
#include "game/rewards/CoinRewarder.h"
#include "game/rewards/GlobalKillrewardModifier.h"
#include "game/rewards/PickupHint.h"

namespace Vexa {

ENGINE_REFLECT(KillRewards, engine::Behaviour, r) {
    r.Field("score", &KillRewards::score, engine::AtLeast(0).Warn())
        .Field("coins", &KillRewards::coins, engine::AtLeast(0).Warn())
        .Field("_coinBank", &KillRewards::_coinBank)
        .Field("buffs", &KillRewards::buffs);
}

int KillRewards::ScoreOnKilled() const {
    return Combo::Instance().CalcScore(score);
}

const CoinBank* KillRewards::GetCoinBank() const {
    if (const CoinBank* own = _coinBank.get())
        return own;
    const GameManager* manager = GameManager::Instance;
    return manager ? manager->defaultCoinBank.get() : nullptr;
}

// The returned pack points into the bank's coinDefs, so it must not outlive the bank or a change
// to that list.
CoinPack KillRewards::BreakValue(int value) const {
    const CoinBank* bank = GetCoinBank();
    if (!bank)
        return {};
    return CoinRewarder(value, &bank->coinDefs).GetCoinsReadyToSpawn(world().random());
}

void KillRewards::Start() {
    started_ = true;
    engine::Log::Info("initbuffdrop");
    InitialBuffDrop();
}

void KillRewards::InitialBuffDrop() {
    // An empty list skips the roll, because Drop reports a roll without a result as an error.
    selectedBuff = buffs.empty() ? nullptr : GlobalKillrewardModifier::Drop(*this);
    if (selectedBuff)
        AddIndicatorEffect();
    else
        RemoveIndicatorEffect();
}

void KillRewards::AddIndicatorEffect() {
    // Clearing the old hint first keeps a repeated roll from leaving two hints on one carrier.
    RemoveIndicatorEffect();
    const auto* hint = selectedBuff ? selectedBuff->GetComponent<PickupHint>() : nullptr;
    if (!hint || !hint->hintPrefab)
        return;
    hintObject = world().Instantiate(*hint->hintPrefab, transform().position(),
                                     glm::quat{1, 0, 0, 0}, &transform());
}

void KillRewards::RemoveIndicatorEffect() {
    if (engine::GameObject* hint = hintObject.get())
        world().Destroy(hint);
    hintObject = nullptr;
}

// Covers a carrier that is pooled without having died, whose hint would still be showing.
void KillRewards::OnPooled() {
    RemoveIndicatorEffect();
}

void KillRewards::OnUnpooled() {
    // A copy back in play is a new carrier: it pays again and rolls a new power-up. Its
    // first start rolls for it instead.
    isDead = false;
    if (started_)
        InitialBuffDrop();
}

void KillRewards::OnDead(DeadCause cause) {
    if (isDead) {
        engine::Log::Warning("reenter warning!!");
        return;
    }
    RemoveIndicatorEffect();
    // Set before anything spawns, so that a nested or repeated call ends at the warning above
    // instead of paying again.
    isDead = true;
    // A carrier whose life merely ran out counts as handled but pays nothing: no power-up, no
    // coins and no score.
    if (cause == DeadCause::endOfLife)
        return;
    const glm::vec3 position = transform().position();
    if (engine::GameObject* buff = selectedBuff.get())
        SpawnBuff(buff, position);
    SpawnCoins(position);
    const int onKilled = ScoreOnKilled();
    const int added = Combo::Instance().CalcScore(onKilled);
    engine::Log::Info("combo: {0}, score {1} => {2}", Combo::Instance().GetLevel(), onKilled,
                      added);
    LevelStatistics::AddBasicScore(added);
}

void KillRewards::SpawnCoins(const glm::vec3& position) {
    // The fraction is cut off, so 7.9 pays 7 and 0.9 pays nothing; a negative amount counts as 0.
    const int value = std::max(static_cast<int>(coins), 0);
    if (value == 0)
        return;
    const CoinPack pack = BreakValue(value);
    // With only the kinds 10 and 5, in that order, a value of 23 becomes two tens and the
    // remaining 3 is lost. A carrier for which no bank is found also ends up here, with 0 made.
    if (pack.TotalValue() != value)
        engine::Log::Warning("{0}: coin bank cannot make up {1} (made {2}); it needs a coin of "
                             "value 1",
                             gameObject().name(), value, pack.TotalValue());
    for (const CoinPack::Entry& entry : pack.entries())
        for (int i = 0; i < entry.count; ++i)
            SpawnCoin(entry.def->gameObject.get(), position);
}

void KillRewards::SpawnCoin(engine::GameObject* coinTemplate, const glm::vec3& position) {
    if (engine::GameObject* coin = Spawn(coinTemplate, position))
        BuffSpread(*coin);
}

void KillRewards::SpawnBuff(engine::GameObject* buffTemplate, const glm::vec3& position) {
    if (engine::GameObject* buff = Spawn(buffTemplate, position))
        BuffSpread(*buff);
}

engine::GameObject* KillRewards::Spawn(engine::GameObject* original, const glm::vec3& position) {
    if (!original)
        return nullptr;
    GameManager* manager = GameManager::Instance;
    ObjectPoolManager* pools = manager ? manager->poolManager.get() : nullptr;
    // When any step gives nothing (no manager, no pool for this template, no copy from the pool),
    // control falls through to a plain instantiation.
    if (pools)
        if (const std::shared_ptr<ObjectPool> pool = pools->GetPool(original))
            if (engine::GameObject* copy = pool->GetObjectFromPool(position, glm::quat{1, 0, 0, 0}))
                return copy;
    return world().Instantiate(*original, position, glm::quat{1, 0, 0, 0});
}

void KillRewards::BuffSpread(engine::GameObject& obj) {
    auto* body = obj.GetComponent<engine::Rigidbody2D>();
    if (!body)
        return;
    const GameManager* manager = GameManager::Instance;
    const float speedMax = manager ? manager->coinPopSpeedMax : 12.0f;
    engine::RandomGenerator& random = world().random();
    const float angle = random.Range(0.0f, 2.0f * std::numbers::pi_v<float>);
    // The square root evens out the density over the disc: a plain uniform draw would put half of
    // the velocities into the inner quarter of its area. A draw of 0.25 gives half the maximum,
    // which is 6 with the fallback of 12.
    const float speed = speedMax * std::sqrt(random.value());
    body->SetVelocity(glm::vec2{std::cos(angle), std::sin(angle)} * speed);
}

} // namespace Vexa
