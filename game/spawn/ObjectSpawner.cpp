/*
 * Draws a template from the weighted bank for each projectile, then takes an object from that
 * template's pool or clones the template when there is no pool to use. Start computes the shares
 * and registers the pools, and has to run before the first draw: until then bankUsable_ is false
 * and a draw falls to the last node. pools_ runs parallel to objectBank, so a node's position in
 * the bank also finds its pool.
 */
#include "game/spawn/ObjectSpawner.h"

#include "engine/core/World.h"
#include "engine/data/Reflect.h"
#include "game/core/GameManager.h"
#include "game/level/LevelStatistics.h"
#include "game/pool/ObjectPool.h"
#include "game/pool/ObjectPoolManager.h"

namespace Vexa {

ENGINE_REFLECT(ObjectSpawner, WeaponBase, r) {
    r.Field("objectBank", &ObjectSpawner::objectBank);
}

void ObjectSpawner::Start() {
    WeaponBase::Start();
    bankUsable_ = ObjectBankNode::Normalize(objectBank);
    RegisterBankPools();
}

void ObjectSpawner::RegisterBankPools() {
    // Sized before the manager is looked up, so that PoolOf can index it even when there is no
    // pool manager and every entry stays null.
    pools_.assign(objectBank.size(), nullptr);
    GameManager* manager = GameManager::Instance;
    ObjectPoolManager* pools = manager ? manager->poolManager.get() : nullptr;
    if (!pools)
        return;
    for (std::size_t i = 0; i < objectBank.size(); ++i) {
        ObjectBankNode& node = objectBank[i];
        engine::GameObject* object = node.gameObject.get();
        node.poolable = pools->RegisterPool(object, 10, 100, 10, true);
        if (node.poolable)
            pools_[i] = pools->GetPool(object);
    }
}

ObjectPool* ObjectSpawner::PoolOf(std::size_t node) {
    std::shared_ptr<ObjectPool>& pool = pools_[node];
    // The manager forgets its pools when a level loads; a spawner that outlived that asks anew.
    if (pool && pool->isCleared()) {
        GameManager* manager = GameManager::Instance;
        ObjectPoolManager* pools = manager ? manager->poolManager.get() : nullptr;
        pool = pools ? pools->GetPool(objectBank[node].gameObject.get()) : nullptr;
    }
    return pool.get();
}

const ObjectBankNode* ObjectSpawner::RandomObjectFromBank() {
    return ObjectBankNode::Pick(objectBank, world().random().value(), bankUsable_);
}

engine::GameObject* ObjectSpawner::SpawnProjectile() {
    engine::GameObject* spawned = SpawnFromBank();
    if (spawned)
        LevelStatistics::AddObjectSpawned();
    return spawned;
}

engine::GameObject* ObjectSpawner::SpawnFromBank() {
    const ObjectBankNode* node = RandomObjectFromBank();
    if (!node)
        return nullptr;
    // Pick returns a pointer into objectBank's own storage, so subtracting the start of that
    // storage gives the node's index.
    const auto index = static_cast<std::size_t>(node - objectBank.data());
    // The size check covers a bank that has grown since Start. Such a node, or one whose pool can
    // no longer be had, falls through to a plain clone.
    if (node->poolable && index < pools_.size())
        if (ObjectPool* pool = PoolOf(index))
            return pool->GetObjectFromPoolDefered();
    const engine::GameObject* object = node->gameObject.get();
    return object ? world().Instantiate(*object) : nullptr;
}

} // namespace Vexa
