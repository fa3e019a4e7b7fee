/*
 * Keeps the world's list of scenes and moves root objects into, between and out of them. Load and
 * unload requests made while a tick runs, and asynchronous ones, wait in pendingLoads_;
 * ProcessSceneLoads takes them from the front, has sceneSource_ build the roots and passes these
 * to ActivateLoadedScene. That method unloads the old scenes if asked, registers the new one,
 * wakes its objects and raises sceneLoaded. The loaded_ and persistent_ flags decide which scenes
 * the lookups see, which may become active and which survive a Single load.
 */
#include "engine/core/World.h"

#include <algorithm>

#include "engine/core/DataError.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"

namespace engine {

namespace {
constexpr const char* kPersistentSceneName = "DontDestroyOnLoad";
} // namespace

// The scene starts without loaded_ being set here, so the lookups skip it until the caller sets
// the flag. The returned pointer stays valid while scenes_ grows, because the list holds owning
// pointers and not the scenes themselves.
Scene* World::NewScene(std::string name) {
    auto scene = std::make_unique<Scene>();
    scene->name_ = std::move(name);
    scene->handle_ = nextSceneHandle_++;
    scenes_.push_back(std::move(scene));
    return scenes_.back().get();
}

bool World::SetActiveScene(Scene* scene) {
    if (!scene || !scene->loaded_ || scene->persistent_)
        return false;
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
        if (!s->persistent_ && s->loaded_)
            ++count;
    return count;
}

// The index counts the same scenes as sceneCount, and the decrement runs just for those, being
// last in the condition. With a persistent scene, A and B in the list, index 1 skips the first,
// drops to 0 at A and matches B.
Scene* World::GetSceneAt(int index) const {
    for (const auto& s : scenes_)
        if (!s->persistent_ && s->loaded_ && index-- == 0)
            return s.get();
    return nullptr;
}

// Unlike sceneCount and GetSceneAt, this also finds the persistent scene, so CreateScene refuses
// that scene's name once it exists.
Scene* World::GetSceneByName(std::string_view name) const {
    for (const auto& s : scenes_)
        if (s->name_ == name && s->loaded_)
            return s.get();
    return nullptr;
}

void World::DontDestroyOnLoad(GameObject* object) {
    if (!object)
        return;
    // A scene's roots_ holds just the tops of hierarchies and MoveGameObjectToScene ignores an
    // object with a parent, so the whole hierarchy is moved by its root.
    GameObject& root = object->transform().root().gameObject();
    if (!persistentScene_) {
        persistentScene_ = NewScene(kPersistentSceneName);
        persistentScene_->loaded_ = true;
        persistentScene_->persistent_ = true;
    }
    MoveGameObjectToScene(&root, persistentScene_);
}

void World::MoveGameObjectToScene(GameObject* object, Scene* scene) {
    if (!object || !scene || object->parent_ || !object->scene_ || object->scene_ == scene)
        return;
    auto& from = object->scene_->roots_;
    auto it = std::find_if(from.begin(), from.end(), [&](auto& p) { return p.get() == object; });
    if (it == from.end())
        return;
    // Ownership is taken out before the slot is erased; erasing a slot that still owned the object
    // would destroy it.
    auto owned = std::move(*it);
    from.erase(it);
    object->scene_ = scene;
    scene->roots_.push_back(std::move(owned));
}

void World::UnloadSceneNow(Scene& scene) {
    // The front is looked up afresh each round because destroying an object changes the list. The
    // loop ends only because DestroyObjectNow takes the root out of roots_.
    while (!scene.roots_.empty())
        DestroyObjectNow(*scene.roots_.front());
    // Cleared before the event, so listeners no longer find the scene by name or index although
    // the object they receive still exists. The reference is dead once the entry is erased below.
    scene.loaded_ = false;
    sceneUnloaded.Invoke(scene);
    if (activeScene_ == &scene)
        activeScene_ = nullptr;
    auto it =
        std::find_if(scenes_.begin(), scenes_.end(), [&](auto& p) { return p.get() == &scene; });
    if (it != scenes_.end())
        scenes_.erase(it);
    // The first loaded scene in list order takes over; with none left, the active scene stays
    // null.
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
        // The pointers are collected first because UnloadSceneNow erases from scenes_, which would
        // break a loop running over it.
        std::vector<Scene*> old;
        for (auto& s : scenes_)
            if (!s->persistent_)
                old.push_back(s.get());
        activeScene_ = nullptr;
        for (Scene* s : old)
            UnloadSceneNow(*s);
    }
    Scene* scene = NewScene(std::string(name));
    scene->loaded_ = true;
    // An additive load leaves an existing active scene in place.
    if (mode == LoadSceneMode::Single || !activeScene_)
        activeScene_ = scene;
    // All roots join before any hook, so Awake can find the scene's other objects.
    std::vector<GameObject*> added;
    for (auto& root : roots) {
        added.push_back(root.get());
        root->scene_ = scene;
        scene->roots_.push_back(std::move(root));
    }
    for (GameObject* root : added)
        ActivateTree(*root);
    sceneLoaded.Invoke(*scene, mode);
}

void World::LoadScene(std::string_view name, LoadSceneMode mode) {
    // Unloading scenes in the middle of a tick would destroy objects still in use by it. The
    // queued request has no operation, which is how ProcessSceneLoads tells it from an
    // asynchronous one.
    if (inTick_) {
        auto load = std::make_unique<PendingLoad>();
        load->name = std::string(name);
        load->mode = mode;
        pendingLoads_.push_back(std::move(load));
        return;
    }
    if (!sceneSource_)
        throw DataError("no scene source: cannot load scene '" + std::string(name) + "'");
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
            // The scene may have gone since the request was queued, so the pointer is merely
            // compared until it is found in the list.
            const bool known = std::any_of(scenes_.begin(), scenes_.end(),
                                           [&](auto& s) { return s.get() == target; });
            if (known && !target->persistent_)
                UnloadSceneNow(*target);
            // Copied before the erase, which destroys the request that load refers to. The
            // operation completes even if nothing was unloaded.
            auto op = load.operation;
            pendingLoads_.erase(pendingLoads_.begin());
            if (op)
                op->Complete();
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
            // A held request stays at the front, so the requests behind it wait as well.
            if (load.operation && !load.operation->allowSceneActivation)
                return;
            // Taken off the queue before activation, because hooks run there may queue further
            // loads.
            auto taken = std::move(pendingLoads_.front());
            pendingLoads_.erase(pendingLoads_.begin());
            ActivateLoadedScene(taken->name, taken->mode, std::move(taken->roots));
            if (taken->operation)
                taken->operation->Complete();
            if (taken->operation)
                return;
        } catch (const DataError& e) {
            auto op = pendingLoads_.front()->operation;
            pendingLoads_.erase(pendingLoads_.begin());
            ReportFatal(e.what());
            if (op)
                op->Complete();
            return;
        }
    }
}

} // namespace engine
