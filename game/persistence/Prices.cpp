/*
 * Reads the price and text rows from JSON and looks them up by id. Both row types go through
 * ReadLevelTable, which sorts the keys of one object and hands each level entry to a callback that
 * stores it. Level n sits at array index n - 1, in the readers and in the range-checked getters
 * alike. A row is built in a local and moved to the caller's at the end.
 */
#include "game/persistence/Prices.h"

#include <algorithm>
#include <charconv>
#include <nlohmann/json.hpp>

#include "engine/data/JsonValue.h"
#include "engine/data/LoadContext.h"
#include "engine/data/Reflect.h"

namespace Vexa {

namespace {

// The level named by a "level<n>" key with n in 1 … max (no sign, no leading zero).
std::optional<int> LevelOfKey(std::string_view key, int max) {
    // With max 50, "level12" gives 12, while "level07", "level51" and "level1x" give nothing. The
    // first-digit test also refuses "level0", which is a text key in price rows and not a level.
    constexpr std::string_view kPrefix = "level";
    if (!key.starts_with(kPrefix))
        return std::nullopt;
    const std::string_view digits = key.substr(kPrefix.size());
    if (digits.empty() || digits.front() < '1' || digits.front() > '9')
        return std::nullopt;
    int level = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), level);
    // from_chars stops at the first character that is no digit, so the end test catches trailing
    // text; the error code catches numbers too large for int.
    if (ec != std::errc() || end != digits.data() + digits.size() || level > max)
        return std::nullopt;
    return level;
}

// Reads "ID", the optional extra text key and "level<n>" entries; any other key is bad data.
template <class Row, class ReadLevel>
void ReadLevelTable(const nlohmann::json& value, Row& out, std::string_view typeName,
                    std::string* extraText, std::string_view extraKey, int maxLevel,
                    ReadLevel readLevel, engine::LoadContext& ctx) {
    engine::ExpectObject(value, ctx);
    // This resets the caller's row in place, so extraText and the row captured by readLevel still
    // refer to the same object afterwards.
    out = Row{};
    for (const auto& [key, item] : value.items()) {
        auto at = ctx.Push(key);
        if (key == "ID") {
            engine::ReadValue(item, out.ID, ctx);
        } else if (extraText != nullptr && key == extraKey) {
            // Reached only for price rows. Upgrade texts pass a null extraText, so "level0" in one
            // of them ends up as an unknown field.
            engine::ReadValue(item, *extraText, ctx);
        } else if (const std::optional<int> level = LevelOfKey(key, maxLevel)) {
            readLevel(item, *level);
        } else {
            ctx.Fail("unknown field '" + key + "' in " + std::string(typeName));
        }
    }
}

// Walks the rows in order and returns a pointer into the vector, which stops being valid once the
// table is resized or replaced.
template <class Row> const Row* FindByID(const std::vector<Row>& rows, std::string_view id) {
    const auto it =
        std::find_if(rows.begin(), rows.end(), [&](const Row& r) { return r.ID == id; });
    return it != rows.end() ? &*it : nullptr;
}

} // namespace

std::optional<int> LoadoutPriceItem::LevelPrice(int level) const {
    if (level < 1 || level > kMaxLevel)
        return std::nullopt;
    // A level inside the range that the data left out gives 0 and not nullopt, so a caller cannot
    // tell it from a price stored as 0.
    return levels[static_cast<std::size_t>(level - 1)];
}

const std::string* UpgradeDescription::LevelText(int level) const {
    if (level < 1 || level > kMaxLevel)
        return nullptr;
    return &levels[static_cast<std::size_t>(level - 1)];
}

void ReadValue(const nlohmann::json& value, LoadoutPriceItem& out, engine::LoadContext& ctx) {
    LoadoutPriceItem row;
    ReadLevelTable(
        value, row, "LoadoutPriceItem", &row.level0, "level0", LoadoutPriceItem::kMaxLevel,
        [&](const nlohmann::json& item, int level) {
            int price = 0;
            engine::ReadValue(item, price, ctx);
            // A negative price would read as a fortune once taken as unsigned gold.
            if (price < 0)
                ctx.Fail("a price must not be negative, got " + std::to_string(price));
            // Safe to index directly: LevelOfKey let through only 1 to kMaxLevel, so "level50"
            // lands in the last element, 49.
            row.levels[static_cast<std::size_t>(level - 1)] = price;
        },
        ctx);
    out = std::move(row);
}

void ReadValue(const nlohmann::json& value, UpgradeDescription& out, engine::LoadContext& ctx) {
    UpgradeDescription row;
    ReadLevelTable(
        value, row, "UpgradeDescription", nullptr, {}, UpgradeDescription::kMaxLevel,
        [&](const nlohmann::json& item, int level) {
            engine::ReadValue(item, row.levels[static_cast<std::size_t>(level - 1)], ctx);
        },
        ctx);
    out = std::move(row);
}

ENGINE_REFLECT(Prices, engine::DataAsset, r) {
    r.Field("LoadoutPrices", &Prices::LoadoutPrices)
        .Field("PropertyPrices", &Prices::PropertyPrices)
        .Field("LoadoutUpgrade", &Prices::LoadoutUpgrade);
}

const LoadoutPriceItem* Prices::FindLoadoutPrice(std::string_view itemID) const {
    return FindByID(LoadoutPrices, itemID);
}

const LoadoutPriceItem* Prices::FindPropertyPrice(std::string_view propertyID) const {
    return FindByID(PropertyPrices, propertyID);
}

const UpgradeDescription* Prices::FindLoadoutUpgrade(std::string_view itemID) const {
    return FindByID(LoadoutUpgrade, itemID);
}

} // namespace Vexa
