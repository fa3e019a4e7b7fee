#include "game/pool/VexaHelper.h"

#include <vector>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "game/pool/IPoolableObject.h"
#include "game/pool/ObjectPool.h"

namespace Vexa {

void VexaHelper::Destroy(engine::GameObject* gameObject) {
    if (!gameObject)
        return;
    // Allocates only when something poolable is attached (an enemy without stuck projectiles
    // costs nothing).
    std::vector<IPoolableObject*> poolables;
    gameObject->GetComponentsInChildren(poolables);
    // Handles, not pointers: giving one object back runs callbacks that may destroy the others.
    std::vector<engine::Ref<engine::Component>> found;
    found.reserve(poolables.size());
    for (IPoolableObject* poolable : poolables)
        found.emplace_back(dynamic_cast<engine::Component*>(poolable));

    for (const engine::Ref<engine::Component>& ref : found) {
        engine::Component* component = ref.get();
        if (!component || component->isPendingDestroy())
            continue;
        engine::GameObject& object = component->gameObject();
        if (&object == gameObject)
            continue;
        engine::Log::Info("detatch object {0} and return to pool", object.name());
        object.transform().SetParent(nullptr);
        if (ObjectPool* pool = dynamic_cast<IPoolableObject*>(component)->GetPool())
            pool->ReturnObjectToPool(&object);
        else
            engine::Log::Error("object: {0} lost its pool", object.name());
    }
    gameObject->world().Destroy(gameObject);
}

} // namespace Vexa
