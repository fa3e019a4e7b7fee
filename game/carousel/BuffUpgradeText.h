#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace Vexa {

// How one of the five stars under an upgrade looks at a level: levels 1-5 fill first-tier stars
// from the left, levels 6-10 turn them into second-tier ones from the left.
enum class BuffStarKind { empty, firstTier, secondTier };
BuffStarKind StarKindAt(int star, int level);
inline constexpr int kBuffStarCount = 5;

// What an upgrade gives at `level`, appended to its description: the crazy gun's time in
// seconds (8''), the heal boost in percent (120%), a count for "initialfire", "bomb" and
// "superpower", nothing for any other upgrade. The lists are the game manager's; a level
// past their end reads their last entry, as the game itself does.
std::string BuffValueText(std::string_view buffID, int level, std::span<const float> crazyGunTimes,
                          std::span<const float> healBoosts);

// The price line: the coin picture and the price of the next level, or `maxText` ("MAX" when
// empty) once every level is bought.
std::string BuffPriceText(std::span<const std::uint32_t> prices, int level,
                          std::string_view maxText);

} // namespace Vexa
