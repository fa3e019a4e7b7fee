#include "engine/core/World.h"

#include <algorithm>
#include <bit>
#include <unordered_map>

#include "engine/core/Behaviour.h"
#include "engine/core/DataError.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"

namespace engine {

namespace {
constexpr int kMaxStepsPerFrame = 8;
constexpr const char* kPersistentSceneName = "DontDestroyOnLoad";

class CloneMap final : public RefRemapper {
public:
    Object* Map(Object* original) const override {
        auto it = map.find(original);
        return it == map.end() ? original : it->second;
    }
    std::unordered_map<const Object*, Object*> map;
    std::vector<std::pair<const Component*, Component*>> components;
};

std::unique_ptr<GameObject> CloneTree(World& world, const GameObject& src, CloneMap& map) {
    auto dst = world.CreateDetached(src.name());
    if (src.tag() != dst->tag()) dst->SetTag(src.tag());
    dst->SetLayer(src.layer());
    if (!src.activeSelf()) dst->SetActive(false);
    const Transform& st = src.transform();
    Transform& dt = dst->transform();
    dt.SetLocalPosition(st.localPosition());
    dt.SetLocalRotation(st.localRotation());
    dt.SetLocalScale(st.localScale());
    map.map[&src] = dst.get();
    map.map[&st] = &dt;
    const auto& components = src.components();
    for (std::size_t i = 1; i < components.size(); ++i) {
        const Component& sc = *components[i];
        const TypeInfo& type = sc.type();
        if (!type.create) {
            Log::Error("Cannot copy '{0}' on '{1}': its type cannot be created", type.name,
                       src.name());
            continue;
        }
        Component* dc = dst->AddComponent(type);
        type.CopyFields(static_cast<Object*>(dc), static_cast<const Object*>(&sc));
        map.map[&sc] = dc;
        map.components.emplace_back(&sc, dc);
    }
    for (const auto& child : src.children()) {
        auto copy = CloneTree(world, *child, map);
        world.Attach(std::move(copy), nullptr, &dt);
    }
    return dst;
}
} // namespace

struct World::PendingLoad {
    std::string name;
    LoadSceneMode mode = LoadSceneMode::Single;
    std::shared_ptr<AsyncOperation> operation; // null for a synchronous load
    Scene* unloadTarget = nullptr;             // set for an unload
    bool built = false;
    std::vector<std::unique_ptr<GameObject>> roots;
};

template <class C, class... Args>
void World::CallHook(C& target, void (C::*hook)(Args...), const char* name, Args... args) {
    try {
        (target.*hook)(args...);
    } catch (...) {
        ReportHookException(target, name);
    }
}

World::World(WorldOptions options) : random_(options.seed) {
    previous_ = current_;
    current_ = this;
    activeScene_ = NewScene("Untitled");
    activeScene_->loaded_ = true;
}

World::~World() {
    // Objects go first, with their hooks, while every service still exists.
    for (auto& scene : scenes_)
        while (!scene->roots_.empty()) DestroyObjectNow(*scene->roots_.back());
    pendingLoads_.clear();
    sceneSource_.reset(); // templates: never awoken, so no hooks
    systems_.clear();
    if (current_ == this) current_ = previous_;
}

World& World::Current() {
    if (!current_) throw std::logic_error("no world exists");
    return *current_;
}

WorldSystem* World::AddSystem(std::unique_ptr<WorldSystem> system) {
    systems_.push_back(std::move(system));
    return systems_.back().get();
}

// --- Objects ---------------------------------------------------------------------------------

GameObject* World::CreateGameObject(std::string name) {
    return Attach(CreateDetached(std::move(name)));
}

std::unique_ptr<GameObject> World::CreateDetached(std::string name) {
    return std::make_unique<GameObject>(*this, std::move(name));
}

GameObject* World::Attach(std::unique_ptr<GameObject> root, Scene* scene, Transform* parent) {
    GameObject* object = root.get();
    if (parent) {
        object->parent_ = &parent->gameObject();
        parent->gameObject().children_.push_back(std::move(root));
    } else {
        if (!scene) scene = activeScene_;
        object->scene_ = scene;
        scene->roots_.push_back(std::move(root));
    }
    object->transform().MarkDirty();
    ActivateTree(*object);
    return object;
}

std::unique_ptr<GameObject> World::CloneDetached(const GameObject& original) {
    CloneMap map;
    auto copy = CloneTree(*this, original, map);
    for (auto& [src, dst] : map.components) dst->type().RemapRefs(static_cast<Object*>(dst), map);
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
        object->parent_ = &parent->gameObject();
        object->transform().SetPositionAndRotation(position, rotation);
        object->parent_ = nullptr;
    } else {
        object->transform().SetPositionAndRotation(position, rotation);
    }
    return Attach(std::move(copy), nullptr, parent);
}

void World::Destroy(Object* object, float delay) {
    if (!object) return;
    if (delay > 0) {
        delayedDestroys_.push_back({time_.time + delay, object->instanceId()});
        return;
    }
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        if (go->pendingDestroy_) return;
        MarkPendingDestroy(*go);
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        if (c->pendingDestroy_) return;
        if (dynamic_cast<Transform*>(c)) {
            Log::Error("Destroying the Transform of '{0}' is not permitted; destroy the object",
                       c->gameObject().name());
            return;
        }
        c->pendingDestroy_ = true;
        ++c->gameObject_->componentsVersion_;
        if (Behaviour* b = c->asBehaviour()) ForgetUpdates(*b);
    } else {
        return;
    }
    destroyQueue_.push_back(object->instanceId());
}

void World::DestroyImmediate(Object* object) {
    if (!object) return;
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

void World::MarkPendingDestroy(GameObject& object) {
    object.pendingDestroy_ = true;
    ++object.componentsVersion_;
    RemoveFromTagIndex(object);
    for (auto& c : object.components_) {
        c->pendingDestroy_ = true;
        if (Behaviour* b = c->asBehaviour()) ForgetUpdates(*b);
    }
    for (auto& child : object.children_) MarkPendingDestroy(*child);
}

void World::DestroyObjectNow(GameObject& object) {
    if (object.destroying_) return;
    auto markDestroying = [](auto& self, GameObject& o) -> void {
        o.destroying_ = true;
        for (auto& child : o.children_) self(self, *child);
    };
    markDestroying(markDestroying, object);
    MarkPendingDestroy(object);
    // OnDisable over the subtree, then OnDestroy over the subtree, parents first.
    DeactivateTree(object);
    std::vector<GameObject*>& order = BorrowScratch();
    order.clear();
    auto collect = [&order](auto& self, GameObject& o) -> void {
        order.push_back(&o);
        for (auto& child : o.children_) self(self, *child);
    };
    collect(collect, object);
    for (std::size_t i = 0; i < order.size(); ++i)
        for (std::size_t k = 0; k < order[i]->components_.size(); ++k)
            ForgetComponent(*order[i]->components_[k]);
    ReturnScratch();
    std::unique_ptr<GameObject> owned = Detach(object);
    owned.reset();
}

void World::DestroyComponentNow(Component& c) {
    if (c.destroyed_) return;
    c.pendingDestroy_ = true;
    ++c.gameObject_->componentsVersion_;
    if (c.live_) DisableComponent(c);
    ForgetComponent(c);
    GameObject& owner = *c.gameObject_;
    auto& list = owner.components_;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &c; });
    if (it != list.end()) {
        list.erase(it); // frees `c`
        ++owner.componentsVersion_;
    }
}

void World::ForgetComponent(Component& c) {
    if (c.destroyed_) return;
    c.destroyed_ = true;
    // Still live when a deactivation under way had queued its OnDisable: it runs before OnDestroy.
    if (c.live_) DisableComponent(c);
    if (Behaviour* b = c.asBehaviour()) {
        ForgetUpdates(*b);
        DropPendingStart(*b);
        if (b->liveRoutineCount() > 0) routines_.StopAll(b);
        if (b->usedInvokes_) invokes_.CancelInvoke(b);
    }
    if (c.awoken_) {
        CallHook(c, &Component::OnDestroy, "OnDestroy");
    }
}

std::unique_ptr<GameObject> World::Detach(GameObject& object) {
    std::vector<std::unique_ptr<GameObject>>* owner = nullptr;
    if (object.parent_)
        owner = &object.parent_->children_;
    else if (object.scene_)
        owner = &object.scene_->roots_;
    std::unique_ptr<GameObject> owned;
    if (owner) {
        auto it = std::find_if(owner->begin(), owner->end(),
                               [&](auto& p) { return p.get() == &object; });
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
    Scene* scene = object.scene();
    auto owned = Detach(object);
    if (!owned) return; // detached objects are reparented only through Attach
    if (newParent) {
        object.parent_ = newParent;
        newParent->children_.push_back(std::move(owned));
    } else {
        object.scene_ = scene ? scene : activeScene_;
        object.scene_->roots_.push_back(std::move(owned));
    }
    OnActiveChanged(object);
}

// --- Activation ------------------------------------------------------------------------------

inline std::vector<GameObject*>& World::BorrowScratch() {
    if (scratchDepth_ == scratch_.size())
        scratch_.push_back(std::make_unique<std::vector<GameObject*>>());
    auto& v = *scratch_[scratchDepth_++];
    v.clear();
    return v;
}

inline void World::ReturnScratch() { --scratchDepth_; }

// Parents first, children in order (what a recursion would do, without a call per object);
// descends only below the objects `visit` accepts. `visit` never calls back into the world, so
// one stack serves every walk.
template <class Visit>
void World::VisitPreOrder(GameObject& root, Visit&& visit) {
    std::vector<GameObject*>& stack = visitStack_;
    stack.push_back(&root);
    while (!stack.empty()) {
        GameObject& o = *stack.back();
        stack.pop_back();
        if (!visit(o)) continue;
        for (auto child = o.children_.rbegin(); child != o.children_.rend(); ++child)
            stack.push_back(child->get());
    }
}

void World::OnActiveChanged(GameObject& object) {
    const GameObject* parent = object.parent_;
    const bool parentActive = parent ? parent->activeInHierarchy_ : object.scene() != nullptr;
    const bool shouldBeActive = object.activeSelf_ && parentActive && !object.destroying_;
    if (shouldBeActive && !object.activeInHierarchy_)
        ActivateTree(object);
    else if (!shouldBeActive && object.activeInHierarchy_)
        DeactivateTree(object);
}

// The hot part of activation is inline below: pooled copies switch on and off all the time, so
// a component that only goes live again, or only stops being live, costs a few flag tests and
// nothing else. Everything with a hook to call is queued and handled once the whole subtree is
// switched, as before.

namespace {
constexpr std::uint32_t kPhaseHooks = kHookFixedUpdate | kHookUpdate | kHookLateUpdate;
static_assert(kHookFixedUpdate == 1 && kHookUpdate == 2 && kHookLateUpdate == 4,
              "phase bit i is list i");
} // namespace

// Only the lists of the phases its type has: usually one.
void World::RegisterUpdates(Behaviour& b) {
    for (std::uint32_t bits = b.hooks_ & kPhaseHooks; bits != 0; bits &= bits - 1)
        lists_[std::countr_zero(bits)].Add(&b);
    b.inLists_ = true;
}

// Destruction: the behaviour never comes back, so its entries are free for others.
void World::ForgetUpdates(Behaviour& b) {
    for (std::uint32_t bits = b.hooks_ & kPhaseHooks; bits != 0; bits &= bits - 1)
        lists_[std::countr_zero(bits)].Forget(&b);
}

// A behaviour that goes live again wakes its dormant entries by being live; the dispatch running
// now (if any) passes it over, as it does newcomers.
inline void World::Revive(Behaviour& b) {
    b.revivedIn_ = dispatching_;
    if (!b.inLists_) RegisterUpdates(b);
}

void World::EnableComponent(Component& c) {
    c.live_ = true;
    if (Behaviour* b = c.asBehaviour()) {
        if (b->started_)
            Revive(*b);
        else
            QueueStart(*b);
    }
    if (c.hooks_ & kHookOnEnable) CallHook(c, &Component::OnEnable, "OnEnable");
}

void World::DisableComponent(Component& c) {
    // Its list entries go dormant with it.
    c.live_ = false;
    if (Behaviour* b = c.asBehaviour(); b && b->liveRoutineCount() > 0) routines_.StopAll(b);
    if (c.hooks_ & kHookOnDisable) CallHook(c, &Component::OnDisable, "OnDisable");
}

void World::ActivateComponent(Component& c) {
    if (c.pendingDestroy_ || c.destroyed_ || c.live_) return;
    if (!c.awoken_) {
        AwakeComponent(c);
        if (!c.gameObject_->activeInHierarchy_ || c.live_ || c.pendingDestroy_) return;
    }
    const Behaviour* b = c.asBehaviour();
    if (!b || b->enabled_) EnableComponent(c);
}

// Goes live at once when that calls no hook (awake, started, no OnEnable); false: it needs the
// full activation, after the subtree is switched.
inline bool World::QuickActivate(Component& c) {
    if (c.live_ || c.pendingDestroy_ || c.destroyed_) return true;
    if (!c.awoken_ || (c.hooks_ & kHookOnEnable)) return false;
    Behaviour* b = c.asBehaviour();
    if (!b) {
        c.live_ = true;
        return true;
    }
    if (!b->enabled_) return true;
    if (!b->started_) return false;
    c.live_ = true;
    Revive(*b);
    return true;
}

// Stops being live at once when that calls no hook and stops no routine.
inline bool World::QuickDeactivate(Component& c) {
    if (!c.live_) return true;
    if (c.hooks_ & kHookOnDisable) return false;
    if (const Behaviour* b = c.asBehaviour(); b && b->liveRoutineCount() > 0) return false;
    c.live_ = false;
    return true;
}

void World::AwakeComponent(Component& c) {
    c.awoken_ = true;
    c.hooks_ = c.type().hooks;
    CallHook(c, &Component::Awake, "Awake");
}

void World::QueueStart(Behaviour& b) {
    if (b.pendingStartIndex_ >= 0) return;
    b.pendingStartIndex_ = static_cast<int>(pendingStarts_.size());
    pendingStarts_.push_back(&b);
}

void World::ActivateTree(GameObject& root) {
    {
        const GameObject* parent = root.parent_;
        const bool parentActive = parent ? parent->activeInHierarchy_ : root.scene() != nullptr;
        if (!root.activeSelf_ || !parentActive || root.activeInHierarchy_ || root.destroying_)
            return;
    }
    // Flags and tags first, so the whole subtree is active and findable when the first hook runs.
    const std::size_t begin = hookQueue_.size();
    VisitPreOrder(root, [this](GameObject& o) {
        if (!o.activeSelf_ || o.activeInHierarchy_ || o.destroying_) return false;
        o.activeInHierarchy_ = true;
        if (o.pendingDestroy_) return true;
        if (o.tagList_) AddToTagIndex(o);
        // Components from 1: the transform, always first, has no activation hooks.
        const std::size_t count = o.components_.size();
        for (std::size_t k = 1; k < count; ++k)
            if (Component& c = *o.components_[k]; !QuickActivate(c))
                hookQueue_.push_back({&c, c.instanceId()});
        return true;
    });
    RunHookQueue(begin, [this](Component& c) {
        // A hook may have switched the object off again or destroyed it.
        const GameObject& o = *c.gameObject_;
        if (o.activeInHierarchy_ && !o.pendingDestroy_) ActivateComponent(c);
    });
}

void World::DeactivateTree(GameObject& root) {
    if (!root.activeInHierarchy_) return;
    const std::size_t begin = hookQueue_.size();
    VisitPreOrder(root, [this](GameObject& o) {
        if (!o.activeInHierarchy_) return false;
        o.activeInHierarchy_ = false;
        if (o.inTagIndex_) RemoveFromTagIndex(o);
        const std::size_t count = o.components_.size();
        for (std::size_t k = 1; k < count; ++k)
            if (Component& c = *o.components_[k]; !QuickDeactivate(c))
                hookQueue_.push_back({&c, c.instanceId()});
        return true;
    });
    RunHookQueue(begin, [this](Component& c) {
        if (c.live_) DisableComponent(c);
    });
}

// The queued components from `begin` on, in walk order, but those an earlier hook destroyed at
// once; hooks that switch other objects queue theirs behind and handle them before returning,
// so the queue ends where it began.
template <class Handle>
void World::RunHookQueue(std::size_t begin, Handle&& handle) {
    const std::size_t end = hookQueue_.size();
    for (std::size_t i = begin; i < end; ++i) {
        const QueuedHook queued = hookQueue_[i];
        if (ObjectTable::Resolve(queued.id) == queued.component) handle(*queued.component);
    }
    hookQueue_.resize(begin);
}

void World::OnEnabledChanged(Behaviour& b) {
    if (!b.gameObject_->activeInHierarchy_ || b.pendingDestroy_) return;
    if (b.enabled_)
        ActivateComponent(b);
    else if (b.live_)
        DisableComponent(b);
}

void World::OnComponentAdded(Component& c) {
    if (c.gameObject_->activeInHierarchy_) ActivateComponent(c);
}

void World::DropPendingStart(Behaviour& b) {
    if (b.pendingStartIndex_ < 0) return;
    pendingStarts_[static_cast<std::size_t>(b.pendingStartIndex_)] = nullptr;
    b.pendingStartIndex_ = -1;
    // Objects made and destroyed between phases leave holes; squeeze them out now and then.
    if (++pendingStartHoles_ > 64 && pendingStartHoles_ * 2 > pendingStarts_.size() &&
        startsRunning_ == 0)
        CompactPendingStarts(0);
}

void World::CompactPendingStarts(std::size_t from) {
    std::erase(pendingStarts_, nullptr);
    pendingStartHoles_ = 0;
    for (std::size_t i = from; i < pendingStarts_.size(); ++i)
        pendingStarts_[i]->pendingStartIndex_ = static_cast<int>(i);
}

void World::RunPendingStarts() {
    if (pendingStarts_.empty()) return;
    // This batch runs in creation order; starts requested while it runs wait for the next phase.
    CompactPendingStarts(0);
    const std::size_t count = pendingStarts_.size();
    std::stable_sort(pendingStarts_.begin(), pendingStarts_.end(),
                     [](Behaviour* a, Behaviour* b) { return a->creationSeq() < b->creationSeq(); });
    CompactPendingStarts(0);
    ++startsRunning_;
    for (std::size_t i = 0; i < count; ++i) {
        Behaviour* b = pendingStarts_[i];
        if (!b) continue; // destroyed by an earlier Start of this batch
        pendingStarts_[i] = nullptr;
        b->pendingStartIndex_ = -1;
        if (!b->live_ || b->started_ || b->pendingDestroy_) continue;
        b->started_ = true;
        CallHook(*b, &Behaviour::Start, "Start");
        if (b->live_ && !b->pendingDestroy_) RegisterUpdates(*b);
    }
    --startsRunning_;
    pendingStarts_.erase(pendingStarts_.begin(),
                         pendingStarts_.begin() + static_cast<std::ptrdiff_t>(count));
    CompactPendingStarts(0);
}

void World::ReportHookException(const Component& c, const char* hook) {
    const std::string& object = c.gameObjectOrNull() ? c.gameObject().name() : c.name();
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error("Exception in {0}.{1} on '{2}': {3}", c.type().name, hook, object, e.what());
    } catch (...) {
        Log::Error("Exception in {0}.{1} on '{2}'", c.type().name, hook, object);
    }
}

// --- Tags ------------------------------------------------------------------------------------

void World::AddToTagIndex(GameObject& o) {
    TagList* list = o.tagList_;
    if (!list || o.inTagIndex_) return;
    o.tagPrev_ = list->last;
    o.tagNext_ = nullptr;
    (list->last ? list->last->tagNext_ : list->first) = &o;
    list->last = &o;
    o.inTagIndex_ = true;
}

void World::RemoveFromTagIndex(GameObject& o) {
    if (!o.inTagIndex_) return;
    TagList& list = *o.tagList_;
    (o.tagPrev_ ? o.tagPrev_->tagNext_ : list.first) = o.tagNext_;
    (o.tagNext_ ? o.tagNext_->tagPrev_ : list.last) = o.tagPrev_;
    o.tagPrev_ = o.tagNext_ = nullptr;
    o.inTagIndex_ = false;
}

void World::OnTagChanged(GameObject& o) {
    RemoveFromTagIndex(o);
    o.tagList_ = o.tag_ == "Untagged" ? nullptr : &tagIndex_[o.tag_];
    if (o.activeInHierarchy_ && !o.pendingDestroy_) AddToTagIndex(o);
}

GameObject* World::FindWithTag(std::string_view tag) const {
    auto it = tagIndex_.find(tag);
    return it == tagIndex_.end() ? nullptr : it->second.first;
}

void World::FindGameObjectsWithTag(std::string_view tag, std::vector<GameObject*>& out) const {
    auto it = tagIndex_.find(tag);
    if (it == tagIndex_.end()) return;
    for (GameObject* o = it->second.first; o; o = o->tagNext_) out.push_back(o);
}

GameObject* World::Find(std::string_view nameOrPath) const {
    if (nameOrPath.find('/') != std::string_view::npos) {
        std::string_view path = nameOrPath.front() == '/' ? nameOrPath.substr(1) : nameOrPath;
        const auto slash = path.find('/');
        const std::string_view rootName = path.substr(0, slash);
        for (const auto& scene : scenes_)
            for (const auto& root : scene->roots_) {
                if (root->name() != rootName || !root->activeInHierarchy_ || root->pendingDestroy_)
                    continue;
                Transform* t = root->transform().Find(path.substr(slash + 1));
                if (t && t->gameObject().activeInHierarchy()) return &t->gameObject();
            }
        return nullptr;
    }
    GameObject* found = nullptr;
    ForEachObject(false, [&](GameObject& o) {
        if (!found && o.name() == nameOrPath) found = &o;
    });
    return found;
}

// --- Scenes ----------------------------------------------------------------------------------

Scene* World::NewScene(std::string name) {
    auto scene = std::make_unique<Scene>();
    scene->name_ = std::move(name);
    scene->handle_ = nextSceneHandle_++;
    scenes_.push_back(std::move(scene));
    return scenes_.back().get();
}

bool World::SetActiveScene(Scene* scene) {
    if (!scene || !scene->loaded_ || scene->persistent_) return false;
    activeScene_ = scene;
    return true;
}

Scene* World::CreateScene(std::string name) {
    if (GetSceneByName(name)) {
        Log::Error("A scene named '{0}' already exists", name);
        return nullptr;
    }
    Scene* scene = NewScene(std::move(name));
    scene->loaded_ = true;
    return scene;
}

int World::sceneCount() const {
    int count = 0;
    for (const auto& s : scenes_)
        if (!s->persistent_ && s->loaded_) ++count;
    return count;
}

Scene* World::GetSceneAt(int index) const {
    for (const auto& s : scenes_)
        if (!s->persistent_ && s->loaded_ && index-- == 0) return s.get();
    return nullptr;
}

Scene* World::GetSceneByName(std::string_view name) const {
    for (const auto& s : scenes_)
        if (s->name_ == name && s->loaded_) return s.get();
    return nullptr;
}

void World::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    GameObject& root = object->transform().root().gameObject();
    if (!persistentScene_) {
        persistentScene_ = NewScene(kPersistentSceneName);
        persistentScene_->loaded_ = true;
        persistentScene_->persistent_ = true;
    }
    MoveGameObjectToScene(&root, persistentScene_);
}

void World::MoveGameObjectToScene(GameObject* object, Scene* scene) {
    if (!object || !scene || object->parent_ || !object->scene_ || object->scene_ == scene) return;
    auto& from = object->scene_->roots_;
    auto it = std::find_if(from.begin(), from.end(), [&](auto& p) { return p.get() == object; });
    if (it == from.end()) return;
    auto owned = std::move(*it);
    from.erase(it);
    object->scene_ = scene;
    scene->roots_.push_back(std::move(owned));
}

void World::UnloadSceneNow(Scene& scene) {
    while (!scene.roots_.empty()) DestroyObjectNow(*scene.roots_.front());
    scene.loaded_ = false;
    sceneUnloaded.Invoke(scene);
    if (activeScene_ == &scene) activeScene_ = nullptr;
    auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](auto& p) { return p.get() == &scene; });
    if (it != scenes_.end()) scenes_.erase(it);
    if (!activeScene_) {
        for (auto& s : scenes_)
            if (!s->persistent_ && s->loaded_) {
                activeScene_ = s.get();
                break;
            }
    }
}

void World::ActivateLoadedScene(std::string_view name, LoadSceneMode mode,
                                std::vector<std::unique_ptr<GameObject>> roots) {
    if (mode == LoadSceneMode::Single) {
        std::vector<Scene*> old;
        for (auto& s : scenes_)
            if (!s->persistent_) old.push_back(s.get());
        activeScene_ = nullptr;
        for (Scene* s : old) UnloadSceneNow(*s);
    }
    Scene* scene = NewScene(std::string(name));
    scene->loaded_ = true;
    if (mode == LoadSceneMode::Single || !activeScene_) activeScene_ = scene;
    // All roots join before any hook, so Awake can find the scene's other objects.
    std::vector<GameObject*> added;
    for (auto& root : roots) {
        added.push_back(root.get());
        root->scene_ = scene;
        scene->roots_.push_back(std::move(root));
    }
    for (GameObject* root : added) ActivateTree(*root);
    sceneLoaded.Invoke(*scene, mode);
}

void World::LoadScene(std::string_view name, LoadSceneMode mode) {
    if (inTick_) {
        auto load = std::make_unique<PendingLoad>();
        load->name = std::string(name);
        load->mode = mode;
        pendingLoads_.push_back(std::move(load));
        return;
    }
    if (!sceneSource_) throw DataError("no scene source: cannot load scene '" + std::string(name) + "'");
    auto roots = sceneSource_->BuildScene(*this, name);
    ActivateLoadedScene(name, mode, std::move(roots));
}

std::shared_ptr<AsyncOperation> World::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
    auto load = std::make_unique<PendingLoad>();
    load->name = std::string(name);
    load->mode = mode;
    load->operation = std::make_shared<AsyncOperation>();
    auto op = load->operation;
    pendingLoads_.push_back(std::move(load));
    return op;
}

std::shared_ptr<AsyncOperation> World::UnloadSceneAsync(Scene* scene) {
    auto load = std::make_unique<PendingLoad>();
    load->unloadTarget = scene;
    load->operation = std::make_shared<AsyncOperation>();
    auto op = load->operation;
    pendingLoads_.push_back(std::move(load));
    return op;
}

void World::ProcessSceneLoads() {
    // One step of the oldest request per frame: asynchronous loads build in one frame and
    // activate in a later one; synchronous loads requested inside a frame finish at its end.
    while (!pendingLoads_.empty()) {
        PendingLoad& load = *pendingLoads_.front();
        if (load.unloadTarget) {
            Scene* target = load.unloadTarget;
            const bool known = std::any_of(scenes_.begin(), scenes_.end(),
                                           [&](auto& s) { return s.get() == target; });
            if (known && !target->persistent_) UnloadSceneNow(*target);
            auto op = load.operation;
            pendingLoads_.erase(pendingLoads_.begin());
            if (op) op->Complete();
            return;
        }
        try {
            if (!load.built) {
                if (!sceneSource_)
                    throw DataError("no scene source: cannot load scene '" + load.name + "'");
                load.roots = sceneSource_->BuildScene(*this, load.name);
                load.built = true;
                if (load.operation) {
                    load.operation->SetProgress(0.9f);
                    return;
                }
            }
            if (load.operation && !load.operation->allowSceneActivation) return;
            auto taken = std::move(pendingLoads_.front());
            pendingLoads_.erase(pendingLoads_.begin());
            ActivateLoadedScene(taken->name, taken->mode, std::move(taken->roots));
            if (taken->operation) taken->operation->Complete();
            if (taken->operation) return;
        } catch (const DataError& e) {
            auto op = pendingLoads_.front()->operation;
            pendingLoads_.erase(pendingLoads_.begin());
            ReportFatal(e.what());
            if (op) op->Complete();
            return;
        }
    }
}

// --- Frame -----------------------------------------------------------------------------------

void World::SyncRoutineClock() {
    routineClock_.time = time_.time;
    routineClock_.realtime = time_.realtimeSinceStartup;
    routineClock_.frameCount = time_.frameCount;
}

template <auto Hook>
void World::Dispatch(BehaviourList& list, const char* hookName) {
    list.BeginIteration();
    if (++dispatchCount_ == 0) ++dispatchCount_; // 0 means none
    dispatching_ = dispatchCount_;
    std::size_t dormant = 0;
    const std::size_t n = list.size();
    for (std::size_t i = 0; i < n; ++i) {
        Behaviour* b = list.at(i);
        if (!b) continue;
        if (!b->live_) {
            ++dormant;
            continue;
        }
        if (b->revivedIn_ == dispatching_) continue;
        try {
            (b->*Hook)();
        } catch (...) {
            ReportHookException(*b, hookName);
        }
    }
    dispatching_ = 0;
    list.EndIteration(dormant);
}

void World::Tick(double realDelta) {
    if (realDelta < 0) realDelta = 0;
    inTick_ = true;
    ++time_.frameCount;
    time_.unscaledDeltaTime = realDelta;
    time_.unscaledTime += realDelta;
    time_.realtimeSinceStartup += realDelta;
    const double gameDelta = std::min(realDelta, time_.maximumDeltaTime) * time_.timeScale;
    const double frameTime = time_.time + gameDelta;

    for (auto& s : systems_) s->PollInput(*this);

    // Physics steps catch the fixed clock up with the game clock.
    accumulator_ += gameDelta;
    int steps = 0;
    const double fdt = time_.fixedDeltaTime;
    while (fdt > 0 && accumulator_ + 1e-9 >= fdt && steps < kMaxStepsPerFrame) {
        accumulator_ -= fdt;
        ++steps;
        time_.fixedTime += fdt;
        time_.time = time_.fixedTime;
        time_.deltaTime = fdt;
        time_.inFixedStep = true;
        SyncRoutineClock();
        RunPendingStarts();
        Dispatch<&Behaviour::FixedUpdate>(lists_[0], "FixedUpdate");
        for (auto& s : systems_) s->SyncTransforms(*this);
        for (auto& s : systems_) s->StepPhysics(*this, static_cast<float>(fdt));
        for (auto& s : systems_) s->DispatchContacts(*this);
        routines_.RunFixedStepPass();
        time_.inFixedStep = false;
    }
    if (steps == kMaxStepsPerFrame && accumulator_ > fdt) accumulator_ = fdt;
    if (accumulator_ < 0) accumulator_ = 0;

    time_.time = frameTime;
    time_.deltaTime = gameDelta;
    SyncRoutineClock();
    RunPendingStarts();
    Dispatch<&Behaviour::Update>(lists_[1], "Update");
    routines_.RunUpdatePass();
    invokes_.RunDue();
    Dispatch<&Behaviour::LateUpdate>(lists_[2], "LateUpdate");

    for (auto& s : systems_) s->Render(*this);

    routines_.RunEndOfFramePass();
    for (auto& s : systems_) s->EndOfFrame(*this);
    ProcessDestroyQueue();
    ProcessSceneLoads();
    ProcessDestroyQueue();
    inTick_ = false;
}

void World::ProcessDestroyQueue() {
    if (!delayedDestroys_.empty()) {
        for (auto& d : delayedDestroys_)
            if (d.dueTime <= time_.time) {
                Destroy(ObjectTable::Resolve(d.id));
                d.id = ObjectId{};
            }
        std::erase_if(delayedDestroys_, [](const DelayedDestroy& d) { return d.id == ObjectId{}; });
    }
    while (!destroyQueue_.empty()) {
        destroyBatch_.swap(destroyQueue_);
        for (ObjectId id : destroyBatch_)
            if (Object* o = ObjectTable::Resolve(id)) DestroyImmediate(o);
        destroyBatch_.clear();
    }
}

void World::SendApplicationPause(bool paused) {
    std::vector<Behaviour*> all;
    FindObjectsOfType(all);
    std::vector<Ref<Behaviour>> refs(all.begin(), all.end());
    for (auto& ref : refs)
        if (Behaviour* b = ref.get(); b && b->isActiveAndEnabled()) {
            CallHook(*b, &Behaviour::OnApplicationPause, "OnApplicationPause", paused);
        }
}

void World::ReportFatal(std::string message) {
    Log::Error("{0}", message);
    if (!fatalError_) fatalError_ = std::move(message);
    quitRequested_ = true;
}

} // namespace engine
