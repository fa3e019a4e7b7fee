#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/AsyncOperation.h"
#include "engine/core/BehaviourList.h"
#include "engine/core/CastCache.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/InvokeScheduler.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneSource.h"
#include "engine/core/Time.h"
#include "engine/core/WorldSystem.h"

namespace engine {

class Behaviour;
class Transform;

struct WorldOptions {
    std::uint64_t seed = 0;
};

// Owns the scenes and their objects, runs the frame and the object lifecycle. The definitions
// are split by job: World.cpp (making and unmaking the world, services, error reports),
// WorldObjects.cpp, WorldActivation.cpp, WorldFinds.cpp, WorldScenes.cpp and WorldFrame.cpp.
class World {
public:
    explicit World(WorldOptions options = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world that static facades (Time, Random) read. The newest live world.
    static World& Current();
    static World* CurrentOrNull() { return current_; }
    void MakeCurrent() { current_ = this; }

    TimeState& time() { return time_; }
    const TimeState& time() const { return time_; }
    RandomGenerator& random() { return random_; }
    RoutineScheduler& routines() { return routines_; }
    InvokeScheduler& invokes() { return invokes_; }
    ProjectSettings& settings() { return settings_; }
    const ProjectSettings& settings() const { return settings_; }

    // --- Services -------------------------------------------------------------------------
    WorldSystem* AddSystem(std::unique_ptr<WorldSystem> system);
    template <class T> T* GetSystem() const {
        // Asked whenever a collider or renderer switches on (each take from a pool): the cast of
        // each system class is remembered, so no dynamic_cast fails through a hierarchy here.
        for (const auto& s : systems_)
            if (auto* t = CachedDynamicCast<T>(s.get()))
                return t;
        return nullptr;
    }
    void SetSceneSource(std::unique_ptr<SceneSource> source) { sceneSource_ = std::move(source); }
    SceneSource* sceneSource() const { return sceneSource_.get(); }

    // --- Objects --------------------------------------------------------------------------
    // A new empty active object in the active scene.
    GameObject* CreateGameObject(std::string name = "GameObject");
    // An object outside every scene: no hook runs until it is attached.
    std::unique_ptr<GameObject> CreateDetached(std::string name = "GameObject");
    // Places a detached hierarchy in a scene (the active one by default) or under a parent,
    // then runs Awake/OnEnable for its active components.
    GameObject* Attach(std::unique_ptr<GameObject> root, Scene* scene = nullptr,
                       Transform* parent = nullptr);
    // Deep copy with references inside the copy remapped to the copies; no hook runs.
    std::unique_ptr<GameObject> CloneDetached(const GameObject& original);
    // Copies `original` (a template or a live object) into the active scene or under `parent`.
    // Without a position the copy keeps the original's local pose.
    GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
    GameObject* Instantiate(const GameObject& original, const glm::vec3& position,
                            const glm::quat& rotation, Transform* parent = nullptr);
    template <class T>
    requires std::derived_from<T, Component> T* Instantiate(const T& original,
                                                            Transform* parent = nullptr) {
        return CopyOf(original, Instantiate(original.gameObject(), parent));
    }
    template <class T>
    requires std::derived_from<T, Component> T* Instantiate(const T& original,
                                                            const glm::vec3& position,
                                                            const glm::quat& rotation,
                                                            Transform* parent = nullptr) {
        return CopyOf(original, Instantiate(original.gameObject(), position, rotation, parent));
    }

    // Deferred to the end of the frame (or `delay` seconds of game time later). Destroying a
    // transform is refused; destroying twice is harmless.
    void Destroy(Object* object, float delay = 0);
    void DestroyImmediate(Object* object);

    // --- Scenes ---------------------------------------------------------------------------
    Scene* activeScene() const { return activeScene_; }
    bool SetActiveScene(Scene* scene);
    Scene* CreateScene(std::string name);
    // Loaded scenes, not counting the persistent one.
    int sceneCount() const;
    Scene* GetSceneAt(int index) const;
    Scene* GetSceneByName(std::string_view name) const;
    Scene* persistentScene() const { return persistentScene_; }
    // Outside a frame the load happens at once; inside a frame it completes at the frame's end.
    // Throws DataError (outside a frame) or records a fatal error (inside) on bad data.
    void LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name,
                                                   LoadSceneMode mode = LoadSceneMode::Single);
    std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene* scene);
    void DontDestroyOnLoad(GameObject* object);
    void MoveGameObjectToScene(GameObject* object, Scene* scene);
    Event<Scene&, LoadSceneMode> sceneLoaded;
    Event<Scene&> sceneUnloaded;
    // After GameObject::SetLayer changed an object's layer (physics refilters its colliders).
    Event<GameObject&> layerChanged;

    // --- Finds ----------------------------------------------------------------------------
    GameObject* FindWithTag(std::string_view tag) const;
    void FindGameObjectsWithTag(std::string_view tag, std::vector<GameObject*>& out) const;
    // By name among active objects, or by "Root/Child" path.
    GameObject* Find(std::string_view nameOrPath) const;
    template <class T>
    void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const {
        ForEachObject(includeInactive, [&](GameObject& o) { o.GetComponents(out); });
    }
    template <class T> T* FindObjectOfType(bool includeInactive = false) const {
        T* found = nullptr;
        ForEachObject(includeInactive, [&](GameObject& o) {
            if (!found)
                found = o.GetComponent<T>();
        });
        return found;
    }

    // --- Frame ----------------------------------------------------------------------------
    void Tick(double realDelta);
    bool inTick() const { return inTick_; }
    void SendApplicationPause(bool paused);
    void Quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    // Bad data met inside a frame; the program reports it and stops.
    void ReportFatal(std::string message);
    const std::optional<std::string>& fatalError() const { return fatalError_; }

    // Counts for tests and benchmarks.
    std::size_t fixedUpdateCount() const { return lists_[0].liveCount(); }
    std::size_t updateCount() const { return lists_[1].liveCount(); }

    // --- Lifecycle internals used by GameObject and Behaviour -------------------------------
    void OnActiveChanged(GameObject& object);
    void OnEnabledChanged(Behaviour& behaviour);
    void OnComponentAdded(Component& component);
    void OnTagChanged(GameObject& object);
    // Moves `object` under `newParent` (or to the root of its scene) and updates activation.
    void Reparent(GameObject& object, GameObject* newParent);
    void ReportHookException(const Component& component, const char* hook);

private:
    // A scene load or unload waiting for the end of a frame.
    struct PendingLoad {
        std::string name;
        LoadSceneMode mode = LoadSceneMode::Single;
        std::shared_ptr<AsyncOperation> operation; // null for a synchronous load
        Scene* unloadTarget = nullptr;             // set for an unload
        bool built = false;
        std::vector<std::unique_ptr<GameObject>> roots;
    };
    struct DelayedDestroy {
        double dueTime;
        ObjectId id;
    };

    template <class T> T* CopyOf(const T& original, GameObject* copy) {
        if (!copy)
            return nullptr;
        const auto& src = original.gameObject().components();
        for (std::size_t i = 0; i < src.size(); ++i)
            if (src[i].get() == &original)
                return static_cast<T*>(copy->components()[i].get());
        return nullptr;
    }

    // Calls one lifecycle hook; an exception escaping it is logged and goes no further. Defined
    // below: every part of the world calls hooks.
    template <class C, class... Args>
    void CallHook(C& target, void (C::*hook)(Args...), const char* name, Args... args);

    // WorldObjects.cpp: creating, copying, parenting and destroying objects.
    void MarkPendingDestroy(GameObject& object);
    void ForgetComponent(Component& c);
    void DestroyObjectNow(GameObject& object);
    void DestroyComponentNow(Component& c);
    std::unique_ptr<GameObject> Detach(GameObject& object);
    void ProcessDestroyQueue();
    std::vector<GameObject*>& BorrowScratch();
    void ReturnScratch();

    // WorldActivation.cpp: the component lifecycle (awake, enable, start, disable).
    template <class Visit> void VisitPreOrder(GameObject& root, Visit&& visit);
    void ActivateTree(GameObject& root);
    void DeactivateTree(GameObject& root);
    // An object without children (most pooled copies): no walk, no queue.
    void ActivateLeaf(GameObject& o);
    void DeactivateLeaf(GameObject& o);
    void ActivateComponent(Component& c);
    void AwakeComponent(Component& c);
    void QueueStart(Behaviour& b);
    void EnableComponent(Component& c);
    void DisableComponent(Component& c);
    bool QuickActivate(Component& c);
    bool QuickDeactivate(Component& c);
    template <class Handle> void RunHookQueue(std::size_t begin, Handle&& handle);
    void RegisterUpdates(Behaviour& b);
    void Revive(Behaviour& b);
    void ForgetUpdates(Behaviour& b);
    void RunPendingStarts();
    void DropPendingStart(Behaviour& b);
    void CompactPendingStarts(std::size_t from);

    // WorldFinds.cpp: the tag index and finds.
    template <class F> void ForEachObject(bool includeInactive, F&& f) const;
    template <class F> static void ForEachInTree(GameObject& root, bool includeInactive, F& f);
    void AddToTagIndex(GameObject& o);
    void RemoveFromTagIndex(GameObject& o);

    // WorldScenes.cpp: scenes and scene loading.
    Scene* NewScene(std::string name);
    void UnloadSceneNow(Scene& scene);
    void ActivateLoadedScene(std::string_view name, LoadSceneMode mode,
                             std::vector<std::unique_ptr<GameObject>> roots);
    void ProcessSceneLoads();

    // WorldFrame.cpp: the frame and its physics steps.
    template <auto Hook> void Dispatch(BehaviourList& list, const char* hookName);
    void SyncRoutineClock();

    static inline World* current_ = nullptr;
    World* previous_ = nullptr;

    TimeState time_;
    double accumulator_ = 0;
    RoutineClock routineClock_;
    RandomGenerator random_;
    ProjectSettings settings_;
    std::vector<std::unique_ptr<WorldSystem>> systems_;
    std::unique_ptr<SceneSource> sceneSource_;

    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* activeScene_ = nullptr;
    Scene* persistentScene_ = nullptr;
    int nextSceneHandle_ = 1;

    BehaviourList lists_[3]{BehaviourList(0), BehaviourList(1), BehaviourList(2)};
    std::vector<Behaviour*> pendingStarts_;
    std::size_t pendingStartHoles_ = 0;
    int startsRunning_ = 0;
    std::vector<ObjectId> destroyQueue_;
    std::vector<ObjectId> destroyBatch_;
    std::vector<DelayedDestroy> delayedDestroys_;
    std::vector<std::unique_ptr<PendingLoad>> pendingLoads_;
    struct StringHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const {
            return std::hash<std::string_view>{}(s);
        }
    };
    // Lists are never erased: objects point at theirs (unordered_map nodes stay put).
    std::unordered_map<std::string, TagList, StringHash, std::equal_to<>> tagIndex_;
    // Boxed: borrowed vectors stay put while nested activations borrow more.
    std::vector<std::unique_ptr<std::vector<GameObject*>>> scratch_;
    std::size_t scratchDepth_ = 0;
    std::vector<GameObject*> visitStack_;
    // The components of a switched subtree that have hooks to run, in walk order. A hook that
    // switches others appends theirs after them and truncates back, so one list serves nested
    // walks without a borrowed list per call. The id tells whether a hook destroyed one since.
    struct QueuedHook {
        Component* component;
        ObjectId id;
    };
    std::vector<QueuedHook> hookQueue_;
    // The number of the phase dispatch under way (0: none) and of the last one.
    std::uint32_t dispatching_ = 0;
    std::uint32_t dispatchCount_ = 0;

    bool inTick_ = false;
    bool quitRequested_ = false;
    std::optional<std::string> fatalError_;

    // Declared last so they are destroyed first: routine frames may refer to objects.
    RoutineScheduler routines_{&routineClock_};
    InvokeScheduler invokes_{&routineClock_};
};

template <class C, class... Args>
void World::CallHook(C& target, void (C::*hook)(Args...), const char* name, Args... args) {
    try {
        (target.*hook)(args...);
    } catch (...) {
        ReportHookException(target, name);
    }
}

template <class F> void World::ForEachInTree(GameObject& root, bool includeInactive, F& f) {
    if (root.isPendingDestroy())
        return;
    if (!includeInactive && !root.activeInHierarchy())
        return;
    f(root);
    for (const auto& child : root.children())
        ForEachInTree(*child, includeInactive, f);
}

template <class F> void World::ForEachObject(bool includeInactive, F&& f) const {
    for (const auto& scene : scenes_)
        for (const auto& root : scene->roots_)
            ForEachInTree(*root, includeInactive, f);
}

} // namespace engine
