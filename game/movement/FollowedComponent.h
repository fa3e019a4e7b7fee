#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace Vexa {

// The component T of `followed`, looked up once and kept in `cache` until the followed object
// changes (followers ask for their leader's component every step). Null without either.
template <class T> T* FollowedComponent(engine::GameObject* followed, engine::Ref<T>& cache) {
    if (!followed)
        return nullptr;
    T* component = cache.get();
    if (!component || &component->gameObject() != followed) {
        component = followed->GetComponent<T>();
        cache = component;
    }
    return component;
}

} // namespace Vexa
