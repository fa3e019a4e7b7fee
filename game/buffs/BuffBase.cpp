#include "game/buffs/BuffBase.h"

#include "engine/core/World.h"
#include "engine/data/Reflect.h"

namespace Vexa {

ENGINE_REFLECT(BuffBase, engine::Behaviour, r) {
    r.Field("timeSpan", &BuffBase::timeSpan, engine::AtLeast(0).Warn());
}

void BuffBase::OnAttached() {}

void BuffBase::OnDetached() {}

void BuffBase::CopyProperties(BuffBase& toAnother) const {
    toAnother.timeSpan = timeSpan;
}

void BuffBase::FixedUpdate() {
    // The removal waits for the end of the frame; later steps of the frame must not detach again.
    if (isPendingDestroy())
        return;
    timeSpan -= static_cast<float>(world().time().fixedDeltaTime);
    if (timeSpan <= 0) {
        OnDetached();
        world().Destroy(this);
    }
}

} // namespace Vexa
