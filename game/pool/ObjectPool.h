#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/ObjectIdHash.h"
#include "engine/core/Ref.h"
#include "game/pool/PooledObjectQueue.h"

namespace Vexa {

class IPoolAware;

namespace detail {
// A callable a take may run on its copy: an object or a function pointer (`&Fn`), never `Self`.
template <class F, class Self>
concept PoolPreProcess =
    std::invocable<F&, engine::GameObject&> && !std::is_function_v<std::remove_reference_t<F>> &&
    !std::same_as<std::remove_cvref_t<F>, Self>;
} // namespace detail

// The free copies of one template. A copy is either free (inactive, queued, at the scene root) or
// in use (active, referenced only by whoever took it); the pool keeps only the free ones.
// Pools are shared: the manager and every copy (through IPoolableObject::SetPool) own theirs.
// Once the manager clears a pool it is retired: takes give nothing, and a copy given back is
// destroyed instead of queued.
class ObjectPool : public std::enable_shared_from_this<ObjectPool> {
public:
    // Set-up of a copy between its take and its OnUnpooled calls. Refers to the caller's callable
    // without owning or copying it (std::function could allocate for a capturing lambda), so it
    // lives only for the call it is passed to.
    class PreProcessUnPolledObject {
    public:
        PreProcessUnPolledObject() = default;
        PreProcessUnPolledObject(std::nullptr_t) {}
        template <detail::PoolPreProcess<PreProcessUnPolledObject> F>
        PreProcessUnPolledObject(F&& callable)
            : target_(const_cast<void*>(static_cast<const void*>(std::addressof(callable)))),
              call_([](void* target, engine::GameObject& object) {
                  (*static_cast<std::remove_reference_t<F>*>(target))(object);
              }) {}

        explicit operator bool() const { return call_ != nullptr; }
        void operator()(engine::GameObject& object) const { call_(target_, object); }

    private:
        void* target_ = nullptr;
        void (*call_)(void*, engine::GameObject&) = nullptr;
    };

    // A pool of `objectToPool` with the given counters, not yet filled.
    static std::shared_ptr<ObjectPool> Create(engine::GameObject* objectToPool,
                                              int initialAmmount = 10, int maxAmmount = 10,
                                              int increasedBy = 10, bool allowExpand = true);

    engine::Ref<engine::GameObject> objectToPool;
    int initialAmmount = 10;
    bool allowExpand = true;
    // Nominal capacity: raised by each expansion, compared by PreAlloc; not a count of copies.
    int maxAmmount = 10;
    int increasedBy = 10;
    PooledObjectQueue pooledObjects;

    // Makes `initialAmmount` copies.
    void InitialPool();
    // Expands while `maxAmmount` is below `num`.
    void PreAlloc(int num);

    // The take operations return nothing when no copy can be had (see DoGetObjectFromPool).
    engine::GameObject* GetObjectFromPool();
    engine::GameObject* GetObjectFromPool(const glm::vec3& position,
                                          PreProcessUnPolledObject preProcess);
    engine::GameObject* GetObjectFromPool(const glm::vec3& position, const glm::quat& rotation);
    // Takes a copy (already active) without completing it: the caller sets it up, then calls
    // ObjectJustOutofPool on the pool its IPoolableObject::GetPool() names.
    engine::GameObject* GetObjectFromPoolDefered();
    // Activates `obj` and calls OnUnpooled on its IPoolAware components; null is ignored.
    void ObjectJustOutofPool(engine::GameObject* obj);

    // Gives a copy back: detached to the scene root, deactivated, queued, then OnPooled.
    // Throws std::invalid_argument("object is null") for null.
    void ReturnObjectToPool(engine::GameObject* obj);

    bool isCleared() const { return cleared_; }
    // Destroys the free copies, empties the queue and retires the pool (ObjectPoolManager::Clear).
    void Clear();

private:
    ObjectPool() = default;

    struct Listener {
        engine::ObjectId component;
        IPoolAware* target;
    };
    // Listeners of one copy snapshotted on the stack for a callback; more go through listeners_.
    static constexpr std::size_t kStackListeners = 4;
    // What the pool keeps of one copy, so that neither a take nor a give back searches: its
    // root's IPoolAware components (finding them costs a cast per component) with the version of
    // the root's component list they were found in, and whether the copy is in the queue.
    struct CopyRecord {
        engine::ObjectId copy; // the null id: a free record
        std::vector<Listener> listeners;
        std::uint32_t componentsVersion = 0;
        bool listenersFound = false;
        bool queued = false;
    };

    // The record of `obj`, made if the pool has none. Found through the copy's owner slot, which
    // names its index here (inline: every take and give back asks); an object that another pool
    // also knows is searched for instead.
    CopyRecord& RecordOf(engine::GameObject& obj) {
        const auto index = static_cast<std::size_t>(obj.ownerSlot());
        if (index < records_.size() && records_[index]->copy == obj.instanceId())
            return *records_[index];
        return FindOrMakeRecord(obj);
    }
    CopyRecord& FindOrMakeRecord(engine::GameObject& obj);
    // The index of the record of the copy `id` (the record count if none): a search, for copies
    // that are already gone or whose slot another pool set.
    std::size_t FindRecord(engine::ObjectId id) const;
    void FreeRecord(std::size_t index);

    void CreateObjectInPool();
    void Expand();
    // The copy taken, with its record (null for one the pool does not know).
    engine::GameObject* DoGetObjectFromPool(CopyRecord** record = nullptr);
    void Unpool(engine::GameObject& obj, CopyRecord* record);
    // Calls OnPooled or OnUnpooled on the IPoolAware components of `obj`.
    // (A template on the callback: a direct virtual call, not one through a member pointer.)
    enum class Callback { OnPooled, OnUnpooled };
    template <Callback callback> void Notify(engine::GameObject& obj, CopyRecord& record);
    // The listeners of `obj` in component order, rebuilt when its root's components changed.
    const std::vector<Listener>& CurrentListeners(const engine::GameObject& obj,
                                                  CopyRecord& record) {
        if (record.listenersFound && record.componentsVersion == obj.componentsVersion())
            return record.listeners;
        return FindListeners(obj, record);
    }
    const std::vector<Listener>& FindListeners(const engine::GameObject& obj, CopyRecord& record);

    bool cleared_ = false;
    // One record per copy, indexed by the copies' owner slots; boxed, so records stay in place
    // while a hook of a take expands the pool. Freed records are reused.
    std::vector<std::unique_ptr<CopyRecord>> records_;
    std::vector<std::size_t> freeRecords_;
    // For copies with many listeners: one list per nesting level (a callback may take from or
    // give back to this pool); a deque keeps outer levels in place while an inner one is added.
    std::deque<std::vector<Listener>> listeners_;
    std::size_t notifyDepth_ = 0;
};

} // namespace Vexa
