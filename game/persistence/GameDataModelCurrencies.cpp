/*
 * Adds to and spends the two balances, gold and diamond, and sells buff levels and fighters for
 * them. Spending checks the full price before it touches a balance, then saves; adding changes
 * memory and leaves saving to the caller. A buff level doubles as a stock of uses:
 * BuyPrincipleBuffLevel raises it by one and ConsumeCount lowers it by one. PurchaseFighter pays
 * through ComsumeCurrency and then hands over to UnlockItem.
 */
#include "game/persistence/GameDataModel.h"

#include <algorithm>

#include "game/buffs/PrincipleBuff.h"
#include "game/core/Currency.h"
#include "game/persistence/FighterDescription.h"
#include "game/persistence/GameDataModelHelpers.h"

namespace Vexa {

using detail::Ensure;
using detail::FindIn;

// ---- Currencies ------------------------------------------------------------------------------

void GameDataModel::AddGold(std::uint32_t value) {
    gold = SaturatingAdd(gold, value);
}

void GameDataModel::AddDiamond(std::uint32_t value) {
    diamond = SaturatingAdd(diamond, value);
}

bool GameDataModel::ComsumeGold(std::uint32_t ammount) {
    return ComsumeCurrency(ammount, 0);
}

bool GameDataModel::ComsumeDiamond(std::uint32_t ammount) {
    return ComsumeCurrency(0, ammount);
}

bool GameDataModel::ComsumeCurrency(std::uint32_t goldToComsume, std::uint32_t diamondToComsume) {
    // Both balances are checked before either changes, so a refusal leaves both alone and the
    // unsigned subtractions cannot wrap. With gold 100 and diamond 2, a price of 50 and 3 returns
    // false and gold stays 100.
    if (gold < goldToComsume || diamond < diamondToComsume)
        return false;
    gold -= goldToComsume;
    diamond -= diamondToComsume;
    Save();
    return true;
}

// ---- Buyable upgrades ------------------------------------------------------------------------

int GameDataModel::GetPrincipleBuffLevel(std::string_view buffID) const {
    const PrincipleBuffData* data = FindIn(principleBuffData, buffID);
    return data ? data->level : 0;
}

void GameDataModel::SetPrincipleBuffLevel(std::string_view buffID, int i) {
    // Creates the collection and the entry when they are absent. Nothing is saved here; the
    // callers save once they have made all their changes.
    Ensure(principleBuffData)[std::string(buffID)].level = i;
}

bool GameDataModel::ConsumeCount(std::string_view buffID) {
    const int level = GetPrincipleBuffLevel(buffID);
    if (level <= 0)
        return false;
    // Save writes the record as it stands, so the lower count has to be in place first. If saving
    // fails, the old count goes back: 3 becomes 2, then 3 again, and the use is refused. The same
    // happens while saving is switched off.
    SetPrincipleBuffLevel(buffID, level - 1);
    if (Save())
        return true;
    SetPrincipleBuffLevel(buffID, level);
    return false;
}

bool GameDataModel::ConsumeUltWeapon() {
    return ConsumeCount("superpower");
}

bool GameDataModel::ConsumeEmpBoomb() {
    return ConsumeCount("bomb");
}

PurchaseResult GameDataModel::BuyPrincipleBuffLevel(const PrincipleBuff& upgrade) {
    // A negative count from a file counts as none.
    const auto level = static_cast<std::size_t>(std::max(0, GetPrincipleBuffLevel(upgrade.id)));
    // LevelPrice[level] is the cost of going from `level` to `level + 1`, so the number of prices
    // is also the highest level. With three prices, level 2 pays LevelPrice[2] and becomes 3, and
    // level 3 is refused before the index could run past the end.
    if (level >= upgrade.LevelPrice.size())
        return PurchaseResult::atMaximum;
    const std::uint32_t price = upgrade.LevelPrice[level];
    if (gold < price)
        return PurchaseResult::notEnoughCurrency;
    gold -= price;
    SetPrincipleBuffLevel(upgrade.id, static_cast<int>(level) + 1);
    Save();
    return PurchaseResult::bought;
}

// ---- Fighters --------------------------------------------------------------------------------

PurchaseResult GameDataModel::PurchaseFighter(const FighterDescription& fighter) {
    // Tested before any payment, so a fighter already owned is never charged for again.
    if (!IsItemLocked(fighter.id))
        return PurchaseResult::notForSale;
    // The clamp must come before the cast: a price of -1 would otherwise turn into 4294967295. As
    // both prices go into one call, a shortage of either currency takes nothing.
    const auto goldPrice = static_cast<std::uint32_t>(std::max(0, fighter.price1));
    const auto diamondPrice = static_cast<std::uint32_t>(std::max(0, fighter.price2));
    if (!ComsumeCurrency(goldPrice, diamondPrice))
        return PurchaseResult::notEnoughCurrency;
    UnlockItem(fighter.id);
    return PurchaseResult::bought;
}

} // namespace Vexa
