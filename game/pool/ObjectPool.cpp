#include "game/pool/ObjectPool.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "game/pool/IPoolAware.h"
#include "game/pool/IPoolableObject.h"

namespace Vexa {

std::shared_ptr<ObjectPool> ObjectPool::Create(engine::GameObject* objectToPool, int initialAmmount,
                                               int maxAmmount, int increasedBy, bool allowExpand) {
    std::shared_ptr<ObjectPool> pool(new ObjectPool());
    pool->objectToPool = objectToPool;
    pool->initialAmmount = initialAmmount;
    pool->maxAmmount = maxAmmount;
    pool->increasedBy = increasedBy;
    pool->allowExpand = allowExpand;
    return pool;
}

void ObjectPool::InitialPool() {
    pooledObjects.Clear();
    pooledObjects.Reserve(static_cast<std::size_t>(std::max(initialAmmount, 0)));
    for (int i = 0; i < initialAmmount; ++i)
        CreateObjectInPool();
}

void ObjectPool::PreAlloc(int num) {
    while (maxAmmount < num)
        Expand();
}

void ObjectPool::CreateObjectInPool() {
    engine::GameObject* original = objectToPool.get();
    if (!original) {
        engine::Log::Info("no object to pool");
        return;
    }
    if (cleared_)
        return;
    // The copy's creation hooks run here, once for its whole life.
    engine::GameObject* copy = original->world().Instantiate(*original);
    pooledObjects.Enqueue(copy);
    copy->SetActive(false);
    if (auto* poolable = copy->GetComponent<IPoolableObject>())
        poolable->SetPool(shared_from_this());
    CachedListeners(*copy); // found now, so that no take allocates
}

void ObjectPool::Expand() {
    // An increment below 1 would never raise maxAmmount and PreAlloc would spin for ever.
    const int step = std::max(increasedBy, 1);
    pooledObjects.Reserve(static_cast<std::size_t>(pooledObjects.count() + step));
    for (int i = 0; i < step; ++i)
        CreateObjectInPool();
    maxAmmount += step;
}

engine::GameObject* ObjectPool::DoGetObjectFromPool() {
    if (cleared_)
        return nullptr;
    if (pooledObjects.empty()) {
        if (!allowExpand)
            return nullptr;
        Expand();
        if (pooledObjects.empty())
            return nullptr;
    }
    const engine::Ref<engine::GameObject> entry = pooledObjects.Dequeue();
    engine::GameObject* obj = entry.get();
    // An object already on its way out counts as gone: it would vanish at the end of the frame.
    if (obj && !obj->isPendingDestroy()) {
        obj->SetActive(true);
        return obj;
    }
    listenerCache_.erase(entry.id());
    if (const engine::GameObject* original = objectToPool.get())
        engine::Log::Error("object from pool is null reference , Pool: {0}", original->name());
    else
        engine::Log::Error("object from pool is null reference");
    return nullptr;
}

engine::GameObject* ObjectPool::GetObjectFromPool() {
    engine::GameObject* obj = DoGetObjectFromPool();
    ObjectJustOutofPool(obj);
    return obj;
}

engine::GameObject* ObjectPool::GetObjectFromPool(const glm::vec3& position,
                                                  PreProcessUnPolledObject preProcess) {
    engine::GameObject* obj = DoGetObjectFromPool();
    if (!obj)
        return nullptr;
    obj->transform().SetPosition(position);
    if (preProcess)
        preProcess(*obj);
    ObjectJustOutofPool(obj);
    return obj;
}

engine::GameObject* ObjectPool::GetObjectFromPool(const glm::vec3& position,
                                                  const glm::quat& rotation) {
    engine::GameObject* obj = DoGetObjectFromPool();
    if (!obj)
        return nullptr;
    obj->transform().SetPositionAndRotation(position, rotation);
    ObjectJustOutofPool(obj);
    return obj;
}

engine::GameObject* ObjectPool::GetObjectFromPoolDefered() {
    return DoGetObjectFromPool();
}

void ObjectPool::ObjectJustOutofPool(engine::GameObject* obj) {
    if (!obj || obj->isPendingDestroy())
        return;
    obj->SetActive(true);
    Notify(*obj, &IPoolAware::OnUnpooled);
}

void ObjectPool::ReturnObjectToPool(engine::GameObject* obj) {
    if (!obj)
        throw std::invalid_argument("object is null");
    if (pooledObjects.Contains(*obj)) {
        engine::Log::Error("object already pooled");
        return;
    }
    if (cleared_) {
        // Its pool was forgotten at a level change: nothing would ever take it again.
        obj->world().Destroy(obj);
        return;
    }
    obj->transform().SetParent(nullptr);
    obj->SetActive(false);
    pooledObjects.Enqueue(obj);
    Notify(*obj, &IPoolAware::OnPooled);
}

void ObjectPool::Clear() {
    for (int i = 0; i < pooledObjects.count(); ++i)
        if (engine::GameObject* obj = pooledObjects.At(static_cast<std::size_t>(i)).get())
            obj->world().Destroy(obj);
    pooledObjects.Clear();
    listenerCache_.clear();
    cleared_ = true;
}

const std::vector<ObjectPool::Listener>&
ObjectPool::CachedListeners(const engine::GameObject& obj) {
    const auto& components = obj.components();
    CopyListeners& cached = listenerCache_[obj.instanceId()];
    bool same = cached.components.size() == components.size();
    for (std::size_t i = 0; same && i < components.size(); ++i)
        same = cached.components[i] == components[i]->instanceId() &&
               !components[i]->isPendingDestroy();
    if (!same) {
        cached.components.clear();
        cached.listeners.clear();
        for (const auto& component : components) {
            cached.components.push_back(component->instanceId());
            if (!component->isPendingDestroy())
                if (auto* aware = dynamic_cast<IPoolAware*>(component.get()))
                    cached.listeners.push_back({component->instanceId(), aware});
        }
    }
    return cached.listeners;
}

void ObjectPool::Notify(engine::GameObject& obj, void (IPoolAware::*callback)()) {
    if (notifyDepth_ == listeners_.size())
        listeners_.emplace_back();
    // A copy of the cached list: a callback may give this very object back and rebuild it.
    std::vector<Listener>& list = listeners_[notifyDepth_++];
    struct DepthGuard {
        std::size_t& depth;
        ~DepthGuard() { --depth; }
    } guard{notifyDepth_};
    const std::vector<Listener>& cached = CachedListeners(obj);
    list.assign(cached.begin(), cached.end());
    for (const Listener& listener : list) {
        // An earlier callback may have removed a later listener.
        const auto* component =
            static_cast<const engine::Component*>(engine::ObjectTable::Resolve(listener.component));
        if (component && !component->isPendingDestroy())
            (listener.target->*callback)();
    }
}

} // namespace Vexa
