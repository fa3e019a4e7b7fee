#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/CastCache.h"
#include "engine/core/Object.h"
#include "engine/core/ObjectMacros.h"

namespace engine {

class Component;
class Transform;
class Scene;
class World;
class GameObject;

// The active objects of one tag in the order they became active, linked through the objects
// themselves (the world's tag index): joining and leaving cost O(1) and allocate nothing.
struct TagList {
    GameObject* first = nullptr;
    GameObject* last = nullptr;
};

// A node of a scene: name, tag, layer, activation, ordered children and components in
// insertion order (the first is always its Transform). Created and destroyed through World.
class GameObject final : public Object {
    ENGINE_OBJECT(GameObject)
public:
    explicit GameObject(World& world, std::string name = "GameObject");
    ~GameObject() override;

    World& world() const { return *world_; }
    Transform& transform() const { return *transform_; }
    // The scene of the root; null while the object is detached (a template or being built).
    // Inline: activation asks it at every switch.
    Scene* scene() const {
        const GameObject* o = this;
        while (o->parent_)
            o = o->parent_;
        return o->scene_;
    }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag);
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer);

    bool isPendingDestroy() const { return pendingDestroy_; }

    // A number that an owner outside the engine keeps on the object to find its own record of it
    // without a search (a pool, its copy's record); -1 until set. Copies do not inherit it.
    int ownerSlot() const { return ownerSlot_; }
    void SetOwnerSlot(int slot) { ownerSlot_ = slot; }

    // Adds a component; on a live active object its Awake and OnEnable run before this returns.
    template <class T> T* AddComponent() {
        static_assert(std::is_base_of_v<Component, T>);
        return static_cast<T*>(AddComponent(T::StaticType()));
    }
    Component* AddComponent(const TypeInfo& type);

    template <class T> T* GetComponent() const;
    // Appends matches in component order; `out` is not cleared.
    template <class T> void GetComponents(std::vector<T*>& out) const;
    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        GetComponents(out);
        return out;
    }
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // Changes whenever a component is added, marked for destruction or removed: owners that
    // keep something derived from the list know by one compare whether it still holds.
    std::uint32_t componentsVersion() const { return componentsVersion_; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    GameObject* parent() const { return parent_; }

private:
    friend class World;
    friend class Transform;
    friend class Scene;

    World* world_;
    Transform* transform_ = nullptr;
    Scene* scene_ = nullptr; // set on roots only
    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::string tag_ = "Untagged";
    // The world's list for tag_, null while untagged; prev/next link it there while inTagIndex_.
    TagList* tagList_ = nullptr;
    GameObject* tagPrev_ = nullptr;
    GameObject* tagNext_ = nullptr;
    int layer_ = 0;
    int ownerSlot_ = -1;
    std::uint32_t componentsVersion_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool pendingDestroy_ = false;
    bool destroying_ = false;
    bool inTagIndex_ = false;
};

} // namespace engine

#include "engine/core/Component.h"

namespace engine {

// A class with its own reflection members: every component is made from a registered type whose
// registered base chain follows its classes (copies of base fields rely on it too), so a component
// is a T exactly when its type record is T's or derives from it (for a final T: is T's). That
// walk of a few pointers replaces a cast through the class hierarchy; interfaces and other
// unregistered classes are cast once per component class and remembered (CastCache.h).
template <class T>
concept ReflectedComponent = requires {
    typename T::EngineReflected;
}
&&std::is_same_v<typename T::EngineReflected, T>;

// `c` as a T, or null.
template <class T> T* ComponentCast(Component* c) {
    if constexpr (ReflectedComponent<T> && std::is_final_v<T>)
        return &c->type() == &T::StaticType() ? static_cast<T*>(c) : nullptr;
    else if constexpr (ReflectedComponent<T>)
        return c->type().IsA(T::StaticType()) ? static_cast<T*>(c) : nullptr;
    else
        return CachedDynamicCast<T>(c);
}

template <class T> T* GameObject::GetComponent() const {
    if constexpr (ReflectedComponent<T>) {
        // The type record once, not per component (its getter guards a static).
        const TypeInfo& wanted = T::StaticType();
        for (const auto& c : components_) {
            const TypeInfo& type = c->type();
            const bool match = std::is_final_v<T> ? &type == &wanted : type.IsA(wanted);
            if (match && !c->isPendingDestroy())
                return static_cast<T*>(c.get());
        }
    } else {
        for (const auto& c : components_)
            if (auto* t = ComponentCast<T>(c.get()); t && !c->isPendingDestroy())
                return t;
    }
    return nullptr;
}

template <class T> void GameObject::GetComponents(std::vector<T*>& out) const {
    for (const auto& c : components_)
        if (auto* t = ComponentCast<T>(c.get()); t && !c->isPendingDestroy())
            out.push_back(t);
}

template <class T> T* GameObject::GetComponentInChildren(bool includeInactive) const {
    // "Active" follows activeSelf along the path, so templates can be searched too.
    if (!includeInactive && !activeSelf_)
        return nullptr;
    if (T* t = GetComponent<T>())
        return t;
    for (const auto& child : children_)
        if (T* t = child->GetComponentInChildren<T>(includeInactive))
            return t;
    return nullptr;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeSelf_)
        return;
    GetComponents(out);
    for (const auto& child : children_)
        child->GetComponentsInChildren(out, includeInactive);
}

template <class T> T* GameObject::GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (T* t = o->GetComponent<T>())
            return t;
    return nullptr;
}

} // namespace engine
