/*
 * Builds, copies, attaches and destroys objects. New objects and copies are assembled detached,
 * where nothing is active and no activation hook runs; Attach then hands ownership to a parent or
 * scene and switches the tree on. Destroy marks its target at once but only queues its id, and
 * ProcessDestroyQueue later passes it to DestroyImmediate, which runs the hooks and frees the
 * memory.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"

namespace engine {

namespace {
// Maps each copied object, transform and component to its copy. Anything not in the map, null
// included, maps to itself, so a copy keeps its references to things outside the copied tree.
class CloneMap final : public RefRemapper {
public:
    Object* Map(Object* original) const override {
        auto it = map.find(original);
        return it == map.end() ? original : it->second;
    }
    std::unordered_map<const Object*, Object*> map;
    std::vector<std::pair<const Component*, Component*>> components;
};

// Copies depth first. The map is filled on the way, but references in the copied fields still
// point at the originals until CloneDetached remaps them.
std::unique_ptr<GameObject> CloneTree(World& world, const GameObject& src, CloneMap& map) {
    auto dst = world.CreateDetached(src.name());
    if (src.tag() != dst->tag())
        dst->SetTag(src.tag());
    dst->SetLayer(src.layer());
    if (!src.activeSelf())
        dst->SetActive(false);
    const Transform& st = src.transform();
    Transform& dt = dst->transform();
    dt.SetLocalPosition(st.localPosition());
    dt.SetLocalRotation(st.localRotation());
    dt.SetLocalScale(st.localScale());
    map.map[&src] = dst.get();
    map.map[&st] = &dt;
    const auto& components = src.components();
    // Starts at 1 because the transform, made with the object, was copied by hand above.
    for (std::size_t i = 1; i < components.size(); ++i) {
        const Component& sc = *components[i];
        const TypeInfo& type = sc.type();
        if (!type.create) {
            Log::Error("Cannot copy '{0}' on '{1}': its type cannot be created", type.name,
                       src.name());
            // The skipped component gets no map entry, so references to it go on pointing at the
            // original.
            continue;
        }
        Component* dc = dst->AddComponent(type);
        type.CopyFields(static_cast<Object*>(dc), static_cast<const Object*>(&sc));
        map.map[&sc] = dc;
        map.components.emplace_back(&sc, dc);
    }
    for (const auto& child : src.children()) {
        auto copy = CloneTree(world, *child, map);
        // The parent is itself detached and inactive, so this links the child without activating
        // it.
        world.Attach(std::move(copy), nullptr, &dt);
    }
    return dst;
}
} // namespace

GameObject* World::CreateGameObject(std::string name) {
    return Attach(CreateDetached(std::move(name)));
}

std::unique_ptr<GameObject> World::CreateDetached(std::string name) {
    return std::make_unique<GameObject>(*this, std::move(name));
}

// Takes ownership of `root`. A parent takes precedence over `scene`; with neither, the object
// joins the active scene.
GameObject* World::Attach(std::unique_ptr<GameObject> root, Scene* scene, Transform* parent) {
    GameObject* object = root.get();
    if (parent) {
        object->parent_ = &parent->gameObject();
        parent->gameObject().children_.push_back(std::move(root));
    } else {
        if (!scene)
            scene = activeScene_;
        object->scene_ = scene;
        scene->roots_.push_back(std::move(root));
    }
    object->transform().MarkDirty();
    // Must follow the linking, since ActivateTree reads the parent or scene to decide whether the
    // object may be active. Awake and OnEnable can run before this returns.
    ActivateTree(*object);
    return object;
}

std::unique_ptr<GameObject> World::CloneDetached(const GameObject& original) {
    CloneMap map;
    auto copy = CloneTree(*this, original, map);
    // A second pass, because a component may refer to an object that is copied after it.
    for (auto& [src, dst] : map.components)
        dst->type().RemapRefs(static_cast<Object*>(dst), map);
    return copy;
}

GameObject* World::Instantiate(const GameObject& original, Transform* parent) {
    auto copy = CloneDetached(original);
    copy->SetName(original.name() + "(Clone)");
    return Attach(std::move(copy), nullptr, parent);
}

GameObject* World::Instantiate(const GameObject& original, const glm::vec3& position,
                               const glm::quat& rotation, Transform* parent) {
    auto copy = CloneDetached(original);
    copy->SetName(original.name() + "(Clone)");
    // The root is placed before any hook of the copy runs.
    GameObject* object = copy.get();
    if (parent) {
        // The parent is lent for this one call, so that the pose is set relative to it. It is
        // cleared again because only Attach adds the object to the parent's children.
        object->parent_ = &parent->gameObject();
        object->transform().SetPositionAndRotation(position, rotation);
        object->parent_ = nullptr;
    } else {
        object->transform().SetPositionAndRotation(position, rotation);
    }
    return Attach(std::move(copy), nullptr, parent);
}

// The target stays alive until the queue is processed, but gets no more updates and leaves the tag
// index at once. A repeated call on a marked target does nothing.
void World::Destroy(Object* object, float delay) {
    if (!object)
        return;
    if (delay > 0) {
        // Counts in game time, so timeScale stretches it: a delay of 2 at time 10 falls due at 12.
        // The id, unlike a pointer, may outlive the object.
        delayedDestroys_.push_back({time_.time + delay, object->instanceId()});
        return;
    }
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        if (go->pendingDestroy_)
            return;
        MarkPendingDestroy(*go);
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        if (c->pendingDestroy_)
            return;
        if (dynamic_cast<Transform*>(c)) {
            Log::Error("Destroying the Transform of '{0}' is not permitted; destroy the object",
                       c->gameObject().name());
            return;
        }
        c->pendingDestroy_ = true;
        // Makes a walk over this object's components that is under way start over.
        ++c->gameObject_->componentsVersion_;
        if (Behaviour* b = c->asBehaviour())
            ForgetUpdates(*b);
    } else {
        return;
    }
    destroyQueue_.push_back(object->instanceId());
}

void World::DestroyImmediate(Object* object) {
    if (!object)
        return;
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        DestroyObjectNow(*go);
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        if (dynamic_cast<Transform*>(c)) {
            Log::Error("Destroying the Transform of '{0}' is not permitted; destroy the object",
                       c->gameObject().name());
            return;
        }
        DestroyComponentNow(*c);
    }
}

// Marks the subtree without calling hooks. Components keep live_, so their OnDisable is still to
// come when the object is really destroyed.
void World::MarkPendingDestroy(GameObject& object) {
    object.pendingDestroy_ = true;
    ++object.componentsVersion_;
    RemoveFromTagIndex(object);
    for (auto& c : object.components_) {
        c->pendingDestroy_ = true;
        if (Behaviour* b = c->asBehaviour())
            ForgetUpdates(*b);
    }
    for (auto& child : object.children_)
        MarkPendingDestroy(*child);
}

// Marks the whole subtree before the first hook, so a hook can neither switch part of it on again
// nor start destroying it a second time. After the hooks, `object` is unlinked and freed with its
// children; references to it are dead on return.
void World::DestroyObjectNow(GameObject& object) {
    if (object.destroying_)
        return;
    auto markDestroying = [](auto& self, GameObject& o) -> void {
        o.destroying_ = true;
        for (auto& child : o.children_)
            self(self, *child);
    };
    markDestroying(markDestroying, object);
    MarkPendingDestroy(object);
    // OnDisable over the subtree, then OnDestroy over the subtree, parents first.
    DeactivateTree(object);
    // An OnDestroy hook may destroy another tree and come back in here; the nested call borrows a
    // vector of its own.
    std::vector<GameObject*>& order = BorrowScratch();
    order.clear();
    auto collect = [&order](auto& self, GameObject& o) -> void {
        order.push_back(&o);
        for (auto& child : o.children_)
            self(self, *child);
    };
    collect(collect, object);
    // Indexes with the size read anew each time, since a hook may add components while this runs.
    for (std::size_t i = 0; i < order.size(); ++i)
        for (std::size_t k = 0; k < order[i]->components_.size(); ++k)
            ForgetComponent(*order[i]->components_[k]);
    ReturnScratch();
    std::unique_ptr<GameObject> owned = Detach(object);
    owned.reset();
}

void World::DestroyComponentNow(Component& c) {
    if (c.destroyed_)
        return;
    c.pendingDestroy_ = true;
    ++c.gameObject_->componentsVersion_;
    if (c.live_)
        DisableComponent(c);
    ForgetComponent(c);
    GameObject& owner = *c.gameObject_;
    auto& list = owner.components_;
    // Looked up only now, as the hooks above may have changed the list.
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &c; });
    if (it != list.end()) {
        list.erase(it); // frees `c`
        ++owner.componentsVersion_;
    }
}

// Takes the component out of everything in the world that points at it, then calls OnDestroy; the
// caller frees it. destroyed_ is set before any hook, so this happens once even if a hook comes
// back here.
void World::ForgetComponent(Component& c) {
    if (c.destroyed_)
        return;
    c.destroyed_ = true;
    // Still live when a deactivation under way had queued its OnDisable: it runs before OnDestroy.
    if (c.live_)
        DisableComponent(c);
    if (Behaviour* b = c.asBehaviour()) {
        ForgetUpdates(*b);
        DropPendingStart(*b);
        if (b->liveRoutineCount() > 0)
            routines_.StopAll(b);
        if (b->usedInvokes_)
            invokes_.CancelInvoke(b);
    }
    // A component that never woke, such as one on an object that was never active, gets no
    // OnDestroy.
    if (c.awoken_) {
        CallHook(c, &Component::OnDestroy, "OnDestroy");
    }
}

// Returns null for an object that no parent or scene owns. The active flags are left as they were;
// Reparent settles them afterwards.
std::unique_ptr<GameObject> World::Detach(GameObject& object) {
    std::vector<std::unique_ptr<GameObject>>* owner = nullptr;
    if (object.parent_)
        owner = &object.parent_->children_;
    else if (object.scene_)
        owner = &object.scene_->roots_;
    std::unique_ptr<GameObject> owned;
    if (owner) {
        auto it =
            std::find_if(owner->begin(), owner->end(), [&](auto& p) { return p.get() == &object; });
        if (it != owner->end()) {
            owned = std::move(*it);
            owner->erase(it);
        }
    }
    object.parent_ = nullptr;
    object.scene_ = nullptr;
    return owned;
}

void World::Reparent(GameObject& object, GameObject* newParent) {
    // Read before Detach clears the links it depends on, so an object moved to the top level stays
    // in its scene.
    Scene* scene = object.scene();
    auto owned = Detach(object);
    if (!owned)
        return; // detached objects are reparented only through Attach
    if (newParent) {
        object.parent_ = newParent;
        newParent->children_.push_back(std::move(owned));
    } else {
        object.scene_ = scene ? scene : activeScene_;
        object.scene_->roots_.push_back(std::move(owned));
    }
    // Calls hooks only if the move changes the active state; between two active parents nothing is
    // switched.
    OnActiveChanged(object);
}

// Used like a stack: each borrow needs one return, in reverse order. The vectors are held by
// pointer, so a borrowed one stays put when scratch_ grows.
inline std::vector<GameObject*>& World::BorrowScratch() {
    if (scratchDepth_ == scratch_.size())
        scratch_.push_back(std::make_unique<std::vector<GameObject*>>());
    auto& v = *scratch_[scratchDepth_++];
    v.clear();
    return v;
}

inline void World::ReturnScratch() {
    --scratchDepth_;
}

void World::ProcessDestroyQueue() {
    if (!delayedDestroys_.empty()) {
        for (auto& d : delayedDestroys_)
            if (d.dueTime <= time_.time) {
                // Without a delay, Destroy only marks and queues, so delayedDestroys_ does not
                // change under this loop. An id whose object is already gone gives null, which
                // Destroy ignores.
                Destroy(ObjectTable::Resolve(d.id));
                d.id = ObjectId{};
            }
        std::erase_if(delayedDestroys_, [](const DelayedDestroy& d) { return d.id == ObjectId{}; });
    }
    while (!destroyQueue_.empty()) {
        // Hooks may queue more while the batch runs; the swap keeps that out of the list being
        // walked, and the outer loop handles it before returning. A child freed with its parent
        // earlier in the batch no longer resolves.
        destroyBatch_.swap(destroyQueue_);
        for (ObjectId id : destroyBatch_)
            if (Object* o = ObjectTable::Resolve(id))
                DestroyImmediate(o);
        destroyBatch_.clear();
    }
}

} // namespace engine
