#pragma once

#include <memory>
#include <unordered_map>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/ObjectIdHash.h"
#include "game/pool/ObjectPool.h"

namespace Vexa {

// The pools of the game, one per template, created on demand. Lives on the game-manager object
// (GameManager.poolManager); the game manager clears it whenever a level scene has loaded.
class ObjectPoolManager : public engine::Behaviour {
    ENGINE_OBJECT(ObjectPoolManager)
public:
    // Template (by identity, so a freed and reused address is never mistaken for it) → pool.
    std::unordered_map<engine::ObjectId, std::shared_ptr<ObjectPool>, engine::ObjectIdHash> pools;

    // The pool of `obj`, registered with (10, 100, 10, true) when there is none yet; null for no
    // template or one that cannot be pooled.
    std::shared_ptr<ObjectPool> GetPool(engine::GameObject* obj);
    // False for no template or a template whose root has no IPoolableObject. A template that
    // already has a pool merges into it (counters raised, no copies made); otherwise a new pool
    // is made and filled with `initialAmmount` copies.
    bool RegisterPool(engine::GameObject* obj, int initialAmmount, int maxAmmount, int increasedBy,
                      bool allowExpand);
    // Destroys the free copies of every pool and forgets the pools. Copies in use keep their
    // (retired) pool and are destroyed when given back.
    void Clear();

private:
    void OnDestroy() override;
};

} // namespace Vexa
