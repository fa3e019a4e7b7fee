#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/ObjectMacros.h"
#include "engine/data/DataAsset.h"
#include "engine/render/Sprite.h"

namespace Vexa {

// One buy-able permanent upgrade ("bomb", "superpower", "crazygun", "heal", "initialfire"). The
// player's count of it is stored in the save record; `LevelPrice[n]` is the gold price of going
// from n to n + 1, so the count cannot pass the list's length.
class PrincipleBuff final : public engine::DataAsset {
    ENGINE_OBJECT(PrincipleBuff)
public:
    bool showIcon = false;
    bool consumable = false;
    int maxLevel = 10;
    std::string displayName;
    std::string description;
    std::string id;
    std::vector<std::uint32_t> LevelPrice;
    engine::Sprite starIcon1;
    engine::Sprite starIcon2;
    engine::Sprite emptyStarIcon;
    engine::Sprite smallIcon;
    engine::Sprite boughtIcon;
};

} // namespace Vexa
