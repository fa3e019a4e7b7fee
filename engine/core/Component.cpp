/*
 * Numbers components as they are created and forwards queries to the owning game object.
 */
#include "engine/core/Component.h"

#include <atomic>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistration.h"

namespace engine {

ENGINE_REFLECT(Component, void, r) {}

namespace {
std::uint64_t NextCreationSeq() {
    static std::uint64_t next = 0;
    return ++next;
}
} // namespace

Component::Component() : creationSeq_(NextCreationSeq()) {}

// A copy draws its own number and starts unattached, with its lifecycle flags at their defaults.
Component::Component(const Component& other) : Object(other), creationSeq_(NextCreationSeq()) {}

Component::~Component() = default;

Transform& Component::transform() const {
    return gameObject_->transform();
}

World& Component::world() const {
    return gameObject_->world();
}

bool Component::isActiveAndEnabled() const {
    // The null test comes first so this can be asked before attachment, unlike transform() or
    // world().
    return gameObject_ && gameObject_->activeInHierarchy() && enabledFlag() && !pendingDestroy_;
}

bool Component::CompareTag(std::string_view tag) const {
    return gameObject_->CompareTag(tag);
}

} // namespace engine
