#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/core/ObjectMacros.h"
#include "engine/data/DataAsset.h"

namespace Vexa {

// Which item each fighter uses for a shared design: design id → (fighter id → item id). Kept
// with the item data for the tools; play finds variants through the item database instead.
// JSON fields: map.
class LoadoutMapping final : public engine::DataAsset {
    ENGINE_OBJECT(LoadoutMapping)
public:
    using FighterLoadoutIDPair = std::map<std::string, std::string>;
    using LoadoutRootFighterLoadoutPair = std::map<std::string, FighterLoadoutIDPair>;

    // The spreadsheet import of the design tools; the game ships the mapping as data.
    static void Import(std::string_view /*excel*/) {}

    const LoadoutRootFighterLoadoutPair& map() const { return map_; }

private:
    LoadoutRootFighterLoadoutPair map_;
};

} // namespace Vexa
