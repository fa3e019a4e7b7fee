#include "game/loadout/LoadoutContext.h"

#include "engine/data/Reflect.h"
#include "game/loadout/Loadout.h"
#include "game/script/ExprSlotResolver.h"

namespace Vexa {

ENGINE_REFLECT(LoadoutContext, engine::Behaviour, r) {
    r.Field("auto", &LoadoutContext::autoSlot).Field("slot", &LoadoutContext::slot);
}

namespace {

// The slot a context-aware value reads for `object`: the installed slot of its Loadout, else
// the slot of its LoadoutContext.
std::optional<ELoadoutSlot> SlotOfObject(const engine::GameObject& object) {
    if (const auto* loadout = object.GetComponent<Loadout>())
        return loadout->installedInSlot;
    if (const auto* context = object.GetComponent<LoadoutContext>())
        return context->slot;
    return std::nullopt;
}

const bool kResolverInstalled = [] {
    ExprSlotResolver::Install(SlotOfObject);
    return true;
}();

} // namespace

} // namespace Vexa
