#pragma once

#include <array>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ObjectMacros.h"
#include "engine/data/DataAsset.h"

namespace engine {
class LoadContext;
}

namespace Vexa {

// The gold prices of an item's levels (or of a fighter property's levels) and the spawn-level
// text the hangar shows for the item. Data gives the prices as "level1" … "level50"; a level
// left out costs 0.
struct LoadoutPriceItem {
    static constexpr int kMaxLevel = 50;

    std::string ID;
    std::string level0;
    std::array<int, kMaxLevel> levels{};

    // The price of reaching `level`; nullopt outside 1 … 50 (the table has no such field).
    std::optional<int> LevelPrice(int level) const;
};

// The hangar's texts for an item at each equip level, "level1" … "level10".
struct UpgradeDescription {
    static constexpr int kMaxLevel = 10;

    std::string ID;
    std::array<std::string, kMaxLevel> levels;

    // The text of `level`; null outside 1 … 10.
    const std::string* LevelText(int level) const;
};

// {"ID": "shield_basic", "level0": "1-3", "level2": 300, …}: prices are whole numbers from 0.
void ReadValue(const nlohmann::json& value, LoadoutPriceItem& out, engine::LoadContext& ctx);
// {"ID": "shield_basic", "level1": "…", …}.
void ReadValue(const nlohmann::json& value, UpgradeDescription& out, engine::LoadContext& ctx);

// The price and text tables of the hangar. Look-ups take the first entry with the id.
class Prices final : public engine::DataAsset {
    ENGINE_OBJECT(Prices)
public:
    // Item level prices.
    std::vector<LoadoutPriceItem> LoadoutPrices;
    // Fighter property level prices.
    std::vector<LoadoutPriceItem> PropertyPrices;
    // Texts by equip level.
    std::vector<UpgradeDescription> LoadoutUpgrade;

    const LoadoutPriceItem* FindLoadoutPrice(std::string_view itemID) const;
    const LoadoutPriceItem* FindPropertyPrice(std::string_view propertyID) const;
    const UpgradeDescription* FindLoadoutUpgrade(std::string_view itemID) const;
};

} // namespace Vexa
