/*
 * Registers the fields of an upgrade asset by name and holds no behaviour of its own; the carousel
 * code reads the loaded values.
 */
#include "game/buffs/PrincipleBuff.h"

#include "engine/data/Reflect.h"

namespace Vexa {

ENGINE_REFLECT(PrincipleBuff, engine::DataAsset, r) {
    // The quoted names are what asset data refers to, so changing one, even the capital in
    // LevelPrice, must go together with that data.
    r.Field("showIcon", &PrincipleBuff::showIcon)
        .Field("consumable", &PrincipleBuff::consumable)
        .Field("maxLevel", &PrincipleBuff::maxLevel, engine::AtLeast(0).Warn())
        .Field("displayName", &PrincipleBuff::displayName)
        .Field("description", &PrincipleBuff::description)
        .Field("id", &PrincipleBuff::id)
        .Field("LevelPrice", &PrincipleBuff::LevelPrice)
        .Field("starIcon1", &PrincipleBuff::starIcon1)
        .Field("starIcon2", &PrincipleBuff::starIcon2)
        .Field("emptyStarIcon", &PrincipleBuff::emptyStarIcon)
        .Field("smallIcon", &PrincipleBuff::smallIcon)
        .Field("boughtIcon", &PrincipleBuff::boughtIcon);
}

} // namespace Vexa
