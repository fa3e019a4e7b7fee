/*
 * Reads, sets and sells the levels of fighter properties, held as a list of entries that is
 * searched by name. A purchase reads the current value, takes its cap and price from the item
 * database, pays in gold and then stores the new level through SetPropertyValue. Prices belong to
 * the level being bought, so going from 2 to 3 costs the price of level 3.
 */
#include "game/persistence/GameDataModel.h"

#include <algorithm>
#include <limits>

#include "engine/log/Log.h"
#include "game/persistence/GameDataModelHelpers.h"
#include "game/persistence/ItemDatabase.h"
#include "game/persistence/Prices.h"

namespace Vexa {

using detail::Ensure;
using engine::Log;

// ---- Fighter properties ----------------------------------------------------------------------

int GameDataModel::GetPropertyValue(std::string_view propertyID) const {
    // A property without an entry reads as 0, the same as one stored at level 0.
    if (!fighterPropertyDatas)
        return 0;
    for (const auto& entry : *fighterPropertyDatas) {
        if (entry && entry->propertyName == propertyID)
            return entry->propertyValue();
    }
    return 0;
}

// The result tells whether an entry already existed, not whether the call worked: false means a
// new entry was added.
bool GameDataModel::SetPropertyValue(std::string_view propertyID, int value) {
    auto& entries = Ensure(fighterPropertyDatas);
    for (const auto& entry : entries) {
        if (!entry || entry->propertyName != propertyID)
            continue;
        const std::optional<int> maxLevel =
            itemDatabase_ ? itemDatabase_->GetPropertyMaxLevel(propertyID) : std::nullopt;
        if (maxLevel) {
            // With a maximum of 5, a value of 7 becomes 5 and -1 becomes 0.
            value = std::max(0, std::min(value, *maxLevel));
        } else {
            Log::Warning("no definition of fighter property {0}; its value is not clamped",
                         propertyID);
        }
        entry->SetPropertyValue(value);
        Save();
        return true;
    }
    auto entry = std::make_shared<FighterPropertyData>();
    entry->propertyName = std::string(propertyID);
    entries.push_back(entry);
    // Set once it is held, so that the live record writes its Lua global.
    entry->SetPropertyValue(value);
    Save();
    return false;
}

// Returns 0 when there is no price to give: no database, no price table, no row for the property,
// or a next level outside 1 to kMaxLevel.
int GameDataModel::GetPropertyUpgradePrice(std::string_view propertyID) const {
    const Prices* prices = itemDatabase_ ? itemDatabase_->GetPrices() : nullptr;
    const LoadoutPriceItem* row = prices ? prices->FindPropertyPrice(propertyID) : nullptr;
    if (row == nullptr)
        return 0;
    // Computed in the wider type because adding 1 to the largest int would overflow. The range
    // check then comes before the cast back to int.
    const long long next = static_cast<long long>(GetPropertyValue(propertyID)) + 1;
    if (next < 1 || next > LoadoutPriceItem::kMaxLevel)
        return 0;
    return row->LevelPrice(static_cast<int>(next)).value_or(0);
}

PurchaseResult GameDataModel::IncreasePropertyValue(std::string_view propertyID) {
    const int value = GetPropertyValue(propertyID);
    const std::optional<int> maxLevel =
        itemDatabase_ ? itemDatabase_->GetPropertyMaxLevel(propertyID) : std::nullopt;
    // Without a definition the value still cannot pass the largest int.
    if ((maxLevel && value >= *maxLevel) || value == std::numeric_limits<int>::max())
        return PurchaseResult::atMaximum;
    // A negative price would turn into a huge number in the unsigned type, -1 into 4294967295, so
    // it is raised to 0 first.
    const auto price = static_cast<std::uint32_t>(std::max(0, GetPropertyUpgradePrice(propertyID)));
    // Compared before subtracting, so a purchase can use up the gold but not take more than there
    // is.
    if (gold < price)
        return PurchaseResult::notEnoughCurrency;
    gold -= price;
    Save();
    SetPropertyValue(propertyID, value + 1);
    return PurchaseResult::bought;
}

} // namespace Vexa
