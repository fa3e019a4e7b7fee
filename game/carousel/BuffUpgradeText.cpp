/*
 * Holds the display rules for upgrades as functions of their arguments alone: level, price and
 * value lists come from the caller, and no game state is read or kept.
 */
#include "game/carousel/BuffUpgradeText.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/log/Format.h"

namespace Vexa {

namespace {

// The entry for `level`, clamped into the list; null for an empty list.
const float* Clamped(std::span<const float> values, int level) {
    // Must come before the clamp, whose upper bound would be -1 for an empty list.
    if (values.empty())
        return nullptr;
    return &values[static_cast<std::size_t>(
        std::clamp(level, 0, static_cast<int>(values.size()) - 1))];
}

} // namespace

// At level 7 the threshold is 7 - 5 = 2, so stars 0 and 1 are second tier and 2 to 4 first tier.
// Up to level 5 the threshold is 0 and no star is second tier; from level 10 all five are.
BuffStarKind StarKindAt(int star, int level) {
    if (star >= level)
        return BuffStarKind::empty;
    if (star < level - std::min(level, kBuffStarCount))
        return BuffStarKind::secondTier;
    return BuffStarKind::firstTier;
}

std::string BuffValueText(std::string_view buffID, int level, std::span<const float> crazyGunTimes,
                          std::span<const float> healBoosts) {
    if (buffID == "crazygun") {
        const float* seconds = Clamped(crazyGunTimes, level);
        return seconds ? engine::Format("{0}''", *seconds) : std::string();
    }
    if (buffID == "heal") {
        const float* boost = Clamped(healBoosts, level);
        return boost ? engine::Format("{0}%", std::lround(*boost * 100.0f)) : std::string();
    }
    if (buffID == "initialfire" || buffID == "bomb" || buffID == "superpower")
        return engine::Format("{0}", level);
    return {};
}

std::string BuffPriceText(std::span<const std::uint32_t> prices, int level,
                          std::string_view maxText) {
    // With prices 100 and 200, level 1 shows 200 and level 2 the maximum text. A negative level
    // also falls through to that text.
    if (level >= 0 && level < static_cast<int>(prices.size()))
        return engine::Format("<sprite name=\"coin\"> {0}",
                              prices[static_cast<std::size_t>(level)]);
    return std::string(maxText.empty() ? std::string_view("MAX") : maxText);
}

} // namespace Vexa
