/*
 * Registers the fields of Loadout with the engine's reflection under the names used in data, so
 * item templates can set them. Each name equals its member's name, so renaming a string here also
 * changes the key that data has to use.
 */
#include "game/loadout/Loadout.h"

#include "engine/data/Reflect.h"

namespace Vexa {

ENGINE_REFLECT(Loadout, engine::Behaviour, r) {
    r.Field("fighterID", &Loadout::fighterID)
        .Field("tier", &Loadout::tier)
        .Field("rarity", &Loadout::rarity)
        .Field("loadoutType", &Loadout::loadoutType)
        .Field("isEmpty", &Loadout::isEmpty)
        .Field("unlockPrice1", &Loadout::unlockPrice1)
        .Field("unlockPrice2", &Loadout::unlockPrice2)
        .Field("autoEquipWhenUnlock", &Loadout::autoEquipWhenUnlock)
        .Field("sizeScaleInUI", &Loadout::sizeScaleInUI)
        .Field("installedInSlot", &Loadout::installedInSlot)
        .Field("itemID", &Loadout::itemID)
        .Field("parentID", &Loadout::parentID)
        .Field("iconForDefault", &Loadout::iconForDefault);
}

} // namespace Vexa
