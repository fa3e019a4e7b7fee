/*
 * Offers a fresh clone of a buff asset to the container found for the touching object; refusal,
 * stacking and ownership are left to AddBuff.
 */
#include "game/buffs/ApplyBuffWhenCollide.h"

#include "engine/data/Reflect.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider2D.h"
#include "game/buffs/BuffContainer.h"

namespace Vexa {

ENGINE_REFLECT(ApplyBuffWhenCollide, engine::Behaviour, r) {
    r.Field("buffs", &ApplyBuffWhenCollide::buffs);
}

void ApplyBuffWhenCollide::OnTriggerStay2D(engine::Collider2D& other) {
    engine::GameObject& otherObject = other.gameObject();
    BuffContainer* target = BuffContainer::GetBuffContainer(&otherObject);
    if (!target) {
        engine::Log::Warning("{0} dont have buffcontainer", otherObject.name());
        return;
    }
    for (const engine::Ref<BuffObj>& entry : buffs) {
        const BuffObj* buff = entry.get();
        if (!buff) {
            engine::Log::Error("{0} buff empty", gameObject().name());
            continue;
        }
        // A clone is handed over because the container owns its buffs and counts their lifeSpan
        // down, which must not touch the shared asset.
        target->AddBuff(buff->Clone());
        return;
    }
}

} // namespace Vexa
