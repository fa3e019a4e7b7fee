#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/ObjectMacros.h"
#include "engine/core/Ref.h"
#include "engine/data/DataAsset.h"
#include "engine/render/Sprite.h"

namespace Vexa {

class Assembly;

// The static data of one fighter.
class FighterDescription final : public engine::DataAsset {
    ENGINE_OBJECT(FighterDescription)
public:
    static constexpr int MAX_WEAPON_BOOST_LEVEL = 10;

    engine::Sprite sprite;
    engine::Sprite lockedSprite;
    // Not read.
    engine::Sprite iconSprite;
    std::string displayName;
    // The default record of the fighter's loadouts.
    engine::Ref<Assembly> assembly;
    // The fighter's item id.
    std::string id;
    // Not read.
    int propertySetId = 0;
    // Not read.
    std::vector<float> weaponBoostLevels = std::vector<float>(MAX_WEAPON_BOOST_LEVEL, 0.0f);
    // LDP the fighter brings of its own.
    int initialLDP = 0;
    // Main weapon by attack level.
    std::vector<engine::Ref<engine::GameObject>> weaponsByATK;
    // Attack levels per weapon step.
    int weaponStepLevel = 5;
    // Unpublished fighters are left out of the hangar's list.
    bool published = false;
    std::string uiDesc;
    std::string uiDescDetail;
    // Not read.
    bool canPurchase = true;
    // Gold and diamond prices.
    int price1 = 0;
    int price2 = 0;
    engine::Ref<engine::GameObject> testDrivePoor;
    engine::Ref<engine::GameObject> testDriveBest;
};

// Every fighter description in one asset; kept with the game's data and not read.
class FighterDescriptionCollection final : public engine::DataAsset {
    ENGINE_OBJECT(FighterDescriptionCollection)
public:
    std::vector<engine::Ref<FighterDescription>> fighters;
};

} // namespace Vexa
