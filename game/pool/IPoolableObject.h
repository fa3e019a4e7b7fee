#pragma once

#include <memory>

namespace Vexa {

class ObjectPool;

// Implemented by the root component of every poolable template; a template without one is never
// pooled. The copy owns its pool through SetPool, so a pool stays valid for as long as any of its
// copies exists, even after ObjectPoolManager::Clear has forgotten it.
class IPoolableObject {
public:
    virtual ~IPoolableObject() = default;

    virtual bool PoolingEnabled() const = 0;
    virtual void SetPoolingEnabled(bool enabled) = 0;
    // The pool this copy belongs to; null for an object that was never made by a pool.
    virtual ObjectPool* GetPool() const = 0;
    virtual void SetPool(std::shared_ptr<ObjectPool> pool) = 0;
};

} // namespace Vexa
