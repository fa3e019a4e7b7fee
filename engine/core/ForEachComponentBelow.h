#pragma once

#include "engine/core/GameObject.h"

namespace engine {

// Calls `f(T&)` on every live component of type T on `object` and on every object below it,
// active or not, in hierarchy order. Allocates nothing, so physics-step code can use it; `f`
// must not add or remove children or components on the way.
template <class T, class F> void ForEachComponentBelow(const GameObject& object, F&& f) {
    for (const auto& c : object.components())
        if (auto* t = ComponentCast<T>(c.get()); t && !c->isPendingDestroy())
            f(*t);
    for (const auto& child : object.children())
        ForEachComponentBelow<T>(*child, f);
}

} // namespace engine
