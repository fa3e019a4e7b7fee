#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/persistence/ItemDatabase.h"

namespace Vexa {

class GameManager;

// The game's static item data as the save record's rules see it: the items of the game
// manager's `playerItems`, its fighter descriptions and its fighter property definitions.
class GameItemDatabase final : public ItemDatabase {
public:
    explicit GameItemDatabase(const GameManager& manager) : manager_(manager) {}

    std::span<const PlayerItem> GetPlayerItems() const override;
    std::vector<std::string> GetFighterIDs() const override;
    std::optional<int> GetFighterInitialLDP(std::string_view fighterID) const override;
    std::optional<int> GetPropertyMaxLevel(std::string_view propertyID) const override;
    // The socket of the item's template (its SocketContainers, in component order).
    std::optional<glm::vec2> GetSocketPosition(std::string_view itemID,
                                               std::string_view socketID) const override;
    const Prices* GetPrices() const override;
    std::span<const PlayerItem* const> GetPickedItems() const override;

private:
    const GameManager& manager_;
};

} // namespace Vexa
