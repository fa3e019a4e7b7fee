/*
 * Registers the fields of a fighter's description, and of the collection that lists such
 * descriptions, with the engine's reflection. Both are data assets, and the collection refers to
 * the descriptions and does not embed them. The header only forward-declares Assembly, so its full
 * definition is included here for the reference field.
 */
#include "game/persistence/FighterDescription.h"

#include "engine/data/Reflect.h"
#include "game/loadout/Assembly.h"

namespace Vexa {

ENGINE_REFLECT(FighterDescription, engine::DataAsset, r) {
    // The strings are the keys in the data, so they have to stay as they are when a member is
    // renamed.
    r.Field("sprite", &FighterDescription::sprite)
        .Field("lockedSprite", &FighterDescription::lockedSprite)
        .Field("iconSprite", &FighterDescription::iconSprite)
        .Field("displayName", &FighterDescription::displayName)
        .Field("assembly", &FighterDescription::assembly)
        .Field("id", &FighterDescription::id)
        .Field("propertySetId", &FighterDescription::propertySetId)
        .Field("weaponBoostLevels", &FighterDescription::weaponBoostLevels)
        .Field("initialLDP", &FighterDescription::initialLDP)
        .Field("weaponsByATK", &FighterDescription::weaponsByATK)
        .Field("weaponStepLevel", &FighterDescription::weaponStepLevel)
        .Field("published", &FighterDescription::published)
        .Field("uiDesc", &FighterDescription::uiDesc)
        .Field("uiDescDetail", &FighterDescription::uiDescDetail)
        .Field("canPurchase", &FighterDescription::canPurchase)
        .Field("price1", &FighterDescription::price1)
        .Field("price2", &FighterDescription::price2)
        .Field("testDrivePoor", &FighterDescription::testDrivePoor)
        .Field("testDriveBest", &FighterDescription::testDriveBest);
}

// Registered as a type of its own, so the list can be loaded as a separate asset.
ENGINE_REFLECT(FighterDescriptionCollection, engine::DataAsset, r) {
    r.Field("fighters", &FighterDescriptionCollection::fighters);
}

} // namespace Vexa
