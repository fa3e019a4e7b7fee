/*
 * Destroys the listed children along with their owner, unless killChildrenWhenDestroy is off.
 */
#include "game/loadout/ObjectDependencies.h"

#include "engine/core/World.h"
#include "engine/data/Reflect.h"

namespace Vexa {

ENGINE_REFLECT(ObjectDependencies, engine::Behaviour, r) {
    r.Field("parent", &ObjectDependencies::parent)
        .Field("children", &ObjectDependencies::children)
        .Field("killChildrenWhenDestroy", &ObjectDependencies::killChildrenWhenDestroy);
}

void ObjectDependencies::OnDestroy() {
    if (killChildrenWhenDestroy)
        for (const auto& child : children)
            if (engine::GameObject* object = child.get())
                world().Destroy(object);
    // The list is emptied even when the children are kept.
    children.clear();
}

} // namespace Vexa
