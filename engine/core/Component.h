#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/ObjectMacros.h"

namespace engine {

class GameObject;
class Transform;
class World;
class Behaviour;

// Something attached to a game object. Lifecycle hooks are called by the world:
// Awake once (at the first activation of the object), OnEnable/OnDisable as the component
// goes live and stops being live, OnDestroy once before it is freed (only if Awake ran).
class Component : public Object {
    ENGINE_OBJECT(Component)
public:
    Component();
    Component(const Component& other);
    ~Component() override;

    GameObject& gameObject() const { return *gameObject_; }
    // Null only before the component is attached.
    GameObject* gameObjectOrNull() const { return gameObject_; }
    Transform& transform() const;
    World& world() const;
    // True when the component is enabled (always for plain components) and its object is active.
    virtual bool isActiveAndEnabled() const;
    bool isPendingDestroy() const { return pendingDestroy_; }
    // OnEnable has run and OnDisable has not run since (what isActiveAndEnabled tells, without a
    // virtual call, for loops over many components).
    bool isLive() const { return live_; }

    template <class T> T* GetComponent() const;
    bool CompareTag(std::string_view tag) const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // This component as a Behaviour, or null: the world asks on every activation, so no cast.
    Behaviour* asBehaviour() const { return behaviour_; }

    // Creation order across the process; breaks ties between equal execution orders.
    std::uint64_t creationSeq() const { return creationSeq_; }

protected:
    virtual bool enabledFlag() const { return true; }
    // The world calls this component's OnEnable no more: for one whose enable work is done for
    // its whole life the first time (a sprite that joined its render registry). Pooled copies go
    // live again then at the cost of a flag.
    void RetireOnEnable() { hooks_ &= ~kHookOnEnable; }

private:
    friend class World;
    friend class GameObject;
    friend class Behaviour;
    friend class BehaviourList;

    GameObject* gameObject_ = nullptr;
    Behaviour* behaviour_ = nullptr;
    std::uint64_t creationSeq_;
    // The hooks its type overrides (TypeInfo::hooks), taken at its first activation.
    std::uint32_t hooks_ = 0;
    bool awoken_ = false;
    bool live_ = false; // OnEnable ran and OnDisable has not run since
    bool pendingDestroy_ = false;
    bool destroyed_ = false;
};

} // namespace engine

#include "engine/core/GameObject.h"

namespace engine {
template <class T> T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
} // namespace engine
