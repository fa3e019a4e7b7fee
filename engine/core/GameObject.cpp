/*
 * Builds and tears down scene nodes and applies the changes the World must hear about. Setters
 * ignore a call that changes nothing, and store the new value before notifying, so code run by the
 * notification sees the new state. AddComponent likewise lists and counts the component first.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Transform.h"
#include "engine/core/TypeRegistration.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"

namespace engine {

// Name, tag, layer and activation are read by the loader directly.
ENGINE_REFLECT(GameObject, void, r) {}

GameObject::GameObject(World& world, std::string name) : world_(&world) {
    SetName(std::move(name));
    // Inserted directly because AddComponent refuses a Transform; this keeps it first in the list.
    auto transform = std::make_unique<Transform>();
    transform->gameObject_ = this;
    transform_ = transform.get();
    components_.push_back(std::move(transform));
}

GameObject::~GameObject() {
    // Children first, then components in reverse order, so nothing outlives what it hangs on.
    children_.clear();
    // vector::clear promises no destruction order, so the components are popped one by one.
    while (!components_.empty())
        components_.pop_back();
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active)
        return;
    activeSelf_ = active;
    world_->OnActiveChanged(*this);
}

void GameObject::SetTag(std::string tag) {
    if (tag == tag_)
        return;
    tag_ = std::move(tag);
    world_->OnTagChanged(*this);
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer >= ProjectSettings::kLayerCount) {
        Log::Error("Layer {0} for '{1}' is out of range", layer, name());
        return;
    }
    if (layer == layer_)
        return;
    layer_ = layer;
    world_->layerChanged.Invoke(*this);
}

Component* GameObject::AddComponent(const TypeInfo& type) {
    if (type.kind != TypeKind::Component || !type.create) {
        Log::Error("Cannot add '{0}' to '{1}': not a component type that can be created", type.name,
                   name());
        return nullptr;
    }
    if (&type == &Transform::StaticType()) {
        Log::Error("'{0}' already has a Transform", name());
        // Returns the existing one, so the caller still gets a usable pointer.
        return transform_;
    }
    std::unique_ptr<Component> component(static_cast<Component*>(type.create().release()));
    component->gameObject_ = this;
    // Taken before the move below empties `component`.
    Component* added = component.get();
    components_.push_back(std::move(component));
    ++componentsVersion_;
    world_->OnComponentAdded(*added);
    return added;
}

} // namespace engine
