/*
 * Moves its object onto a tagged one on request, searching the world only when the last one found
 * no longer fits.
 */
#include "game/weapons/ObjectFinder.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/Reflect.h"

namespace Vexa {

ENGINE_REFLECT(ObjectFinder, engine::Behaviour, r) {
    r.Field("targetTag", &ObjectFinder::targetTag).Field("offset", &ObjectFinder::offset);
}

bool ObjectFinder::UpdatePosition() {
    engine::GameObject* target = found_.get();
    if (!target || target->isPendingDestroy() || !target->activeInHierarchy() ||
        !target->CompareTag(targetTag))
        target = world().FindWithTag(targetTag);
    // Stored even when the search fails, so found() gives null and not the object just rejected.
    found_ = target;
    if (!target)
        return false;
    transform().SetPosition(target->transform().position() + offset);
    return true;
}

} // namespace Vexa
