#include "game/pool/ObjectPool.h"

#include <algorithm>
#include <array>
#include <span>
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
    CopyRecord& record = RecordOf(*copy);
    record.queued = true;
    CurrentListeners(*copy, record); // found now, so that no take allocates
}

void ObjectPool::Expand() {
    // An increment below 1 would never raise maxAmmount and PreAlloc would spin for ever.
    const int step = std::max(increasedBy, 1);
    pooledObjects.Reserve(static_cast<std::size_t>(pooledObjects.count() + step));
    for (int i = 0; i < step; ++i)
        CreateObjectInPool();
    maxAmmount += step;
}

engine::GameObject* ObjectPool::DoGetObjectFromPool(CopyRecord** record) {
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
        CopyRecord& found = RecordOf(*obj);
        found.queued = false;
        obj->SetActive(true);
        // Records stay where they are (boxed) unless a hook cleared the pool.
        if (record)
            *record = cleared_ ? nullptr : &found;
        return obj;
    }
    if (const std::size_t gone = FindRecord(entry.id()); gone < records_.size())
        FreeRecord(gone);
    if (const engine::GameObject* original = objectToPool.get())
        engine::Log::Error("object from pool is null reference , Pool: {0}", original->name());
    else
        engine::Log::Error("object from pool is null reference");
    return nullptr;
}

engine::GameObject* ObjectPool::GetObjectFromPool() {
    CopyRecord* record = nullptr;
    engine::GameObject* obj = DoGetObjectFromPool(&record);
    if (obj)
        Unpool(*obj, record);
    return obj;
}

engine::GameObject* ObjectPool::GetObjectFromPool(const glm::vec3& position,
                                                  PreProcessUnPolledObject preProcess) {
    CopyRecord* record = nullptr;
    engine::GameObject* obj = DoGetObjectFromPool(&record);
    if (!obj)
        return nullptr;
    obj->transform().SetPosition(position);
    if (preProcess) {
        preProcess(*obj);
        if (cleared_)
            record = nullptr;
    }
    Unpool(*obj, record);
    return obj;
}

engine::GameObject* ObjectPool::GetObjectFromPool(const glm::vec3& position,
                                                  const glm::quat& rotation) {
    CopyRecord* record = nullptr;
    engine::GameObject* obj = DoGetObjectFromPool(&record);
    if (!obj)
        return nullptr;
    obj->transform().SetPositionAndRotation(position, rotation);
    Unpool(*obj, record);
    return obj;
}

engine::GameObject* ObjectPool::GetObjectFromPoolDefered() {
    return DoGetObjectFromPool();
}

void ObjectPool::ObjectJustOutofPool(engine::GameObject* obj) {
    if (obj)
        Unpool(*obj, nullptr);
}

void ObjectPool::Unpool(engine::GameObject& obj, CopyRecord* record) {
    if (obj.isPendingDestroy())
        return;
    obj.SetActive(true);
    if (!record || cleared_)
        record = &RecordOf(obj);
    Notify<Callback::OnUnpooled>(obj, *record);
}

void ObjectPool::ReturnObjectToPool(engine::GameObject* obj) {
    if (!obj)
        throw std::invalid_argument("object is null");
    if (cleared_) {
        // Its pool was forgotten at a level change: nothing would ever take it again.
        obj->world().Destroy(obj);
        return;
    }
    CopyRecord& record = RecordOf(*obj);
    if (record.queued) {
        engine::Log::Error("object already pooled");
        return;
    }
    if (obj->parent())
        obj->transform().SetParent(nullptr);
    obj->SetActive(false);
    if (cleared_) {
        // Cleared by one of its own hooks just now.
        obj->world().Destroy(obj);
        return;
    }
    // `record` still stands: only a clear erases the records of live copies.
    pooledObjects.Enqueue(obj);
    record.queued = true;
    Notify<Callback::OnPooled>(*obj, record);
}

void ObjectPool::Clear() {
    for (int i = 0; i < pooledObjects.count(); ++i)
        if (engine::GameObject* obj = pooledObjects.At(static_cast<std::size_t>(i)).get())
            obj->world().Destroy(obj);
    pooledObjects.Clear();
    records_.clear();
    freeRecords_.clear();
    cleared_ = true;
}

ObjectPool::CopyRecord& ObjectPool::FindOrMakeRecord(engine::GameObject& obj) {
    const engine::ObjectId id = obj.instanceId();
    std::size_t index = FindRecord(id);
    if (index == records_.size()) {
        if (freeRecords_.empty()) {
            records_.push_back(std::make_unique<CopyRecord>());
        } else {
            index = freeRecords_.back();
            freeRecords_.pop_back();
        }
        records_[index]->copy = id;
    }
    obj.SetOwnerSlot(static_cast<int>(index));
    return *records_[index];
}

std::size_t ObjectPool::FindRecord(engine::ObjectId id) const {
    if (id == engine::ObjectId{})
        return records_.size(); // the mark of a free record, never a copy's
    std::size_t index = 0;
    while (index < records_.size() && records_[index]->copy != id)
        ++index;
    return index;
}

void ObjectPool::FreeRecord(std::size_t index) {
    *records_[index] = CopyRecord{};
    freeRecords_.push_back(index);
}

const std::vector<ObjectPool::Listener>& ObjectPool::FindListeners(const engine::GameObject& obj,
                                                                   CopyRecord& record) {
    record.listeners.clear();
    for (const auto& component : obj.components())
        if (!component->isPendingDestroy())
            if (auto* aware = engine::ComponentCast<IPoolAware>(component.get()))
                record.listeners.push_back({component->instanceId(), aware});
    record.componentsVersion = obj.componentsVersion();
    record.listenersFound = true;
    return record.listeners;
}

template <ObjectPool::Callback callback>
void ObjectPool::Notify(engine::GameObject& obj, CopyRecord& record) {
    const std::vector<Listener>& current = CurrentListeners(obj, record);
    // The calls go over a copy of the list: a callback may give this very object back, which
    // rebuilds it. A copy usually has a listener or two, copied on the stack.
    const auto call = [&](std::span<const Listener> listeners) {
        for (const Listener& listener : listeners) {
            // An earlier callback may have removed a later listener.
            const auto* component = static_cast<const engine::Component*>(
                engine::ObjectTable::Resolve(listener.component));
            if (!component || component->isPendingDestroy())
                continue;
            if constexpr (callback == Callback::OnPooled)
                listener.target->OnPooled();
            else
                listener.target->OnUnpooled();
        }
    };
    // Copied a fixed number at a time: a copy of a size known only at run time is a call.
    std::array<Listener, kStackListeners> few;
    switch (current.size()) {
    case 0:
        return;
    case 1:
        few[0] = current[0];
        call(std::span<const Listener>(few.data(), 1));
        return;
    case 2:
        few[0] = current[0];
        few[1] = current[1];
        call(std::span<const Listener>(few.data(), 2));
        return;
    default:
        break;
    }
    if (current.size() <= kStackListeners) {
        for (std::size_t i = 0; i < kStackListeners; ++i)
            few[i] = i < current.size() ? current[i] : Listener{};
        call(std::span<const Listener>(few.data(), current.size()));
        return;
    }
    // One list per nesting level, kept for the next time: no allocation in steady state.
    if (notifyDepth_ == listeners_.size())
        listeners_.emplace_back();
    std::vector<Listener>& list = listeners_[notifyDepth_++];
    struct DepthGuard {
        std::size_t& depth;
        ~DepthGuard() { --depth; }
    } guard{notifyDepth_};
    list.assign(current.begin(), current.end());
    call(list);
}

} // namespace Vexa
