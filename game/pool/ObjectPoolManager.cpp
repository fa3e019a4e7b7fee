/*
 * Keeps one pool per template, keyed by the template's instance id. GetPool falls back on
 * RegisterPool with default sizes, and RegisterPool either raises the settings of an existing pool
 * or makes and fills a new one. Clear, which also runs on destruction, clears each pool before the
 * map lets go of it.
 */
#include "game/pool/ObjectPoolManager.h"

#include <algorithm>

#include "engine/data/Reflect.h"
#include "game/pool/IPoolableObject.h"

namespace Vexa {

ENGINE_REFLECT(ObjectPoolManager, engine::Behaviour, r) {}

std::shared_ptr<ObjectPool> ObjectPoolManager::GetPool(engine::GameObject* obj) {
    if (!obj)
        return nullptr;
    if (const auto it = pools.find(obj->instanceId()); it != pools.end())
        return it->second;
    if (!RegisterPool(obj, 10, 100, 10, true))
        return nullptr;
    // RegisterPool returns only a flag, so the pool has to be looked up again.
    const auto it = pools.find(obj->instanceId());
    return it != pools.end() ? it->second : nullptr;
}

bool ObjectPoolManager::RegisterPool(engine::GameObject* obj, int initialAmmount, int maxAmmount,
                                     int increasedBy, bool allowExpand) {
    if (!obj || !obj->GetComponent<IPoolableObject>())
        return false;
    if (const auto it = pools.find(obj->instanceId()); it != pools.end()) {
        ObjectPool& pool = *it->second;
        // A pool at 10, 100 and 10 registered again with 5, 50 and 20 ends at 15, 150 and 20.
        pool.initialAmmount += initialAmmount;
        pool.allowExpand = pool.allowExpand || allowExpand;
        pool.maxAmmount += maxAmmount;
        pool.increasedBy = std::max(pool.increasedBy, increasedBy);
        return true;
    }
    auto pool = ObjectPool::Create(obj, initialAmmount, maxAmmount, increasedBy, allowExpand);
    // Listed before it is filled, so a copy whose creation asks for this pool finds it.
    pools.emplace(obj->instanceId(), pool);
    pool->InitialPool();
    return true;
}

void ObjectPoolManager::Clear() {
    for (auto& [key, pool] : pools)
        pool->Clear();
    pools.clear();
}

void ObjectPoolManager::OnDestroy() {
    Clear();
}

} // namespace Vexa
