/*
 * Keeps item levels, the equip level an item has per fighter and slot, and the LDP budget those
 * levels draw on. Changes follow one path: GetItemPropertyData hands out a copy, the caller edits
 * it, and SetItemPropertyData sanitizes, stores and saves it. Const readers look at the stored
 * record through FindItemPropertyData instead. AddItemEquipLevel and SubItemEquipLevel both go
 * through SetItemEquipLevel, which may then raise the effective level if the budget has room.
 */
#include "game/persistence/GameDataModel.h"

#include <algorithm>

#include "game/persistence/GameDataModelHelpers.h"
#include "game/persistence/ItemDatabase.h"
#include "game/persistence/Prices.h"

namespace Vexa {

using detail::Ensure;
using detail::FindIn;

// ---- Item and equip levels -------------------------------------------------------------------

std::shared_ptr<ItemPropertyData> GameDataModel::GetItemPropertyData(std::string_view itemID) {
    if (itemID.empty())
        return nullptr;
    auto& datas = Ensure(itemPropertyDatas);
    std::shared_ptr<ItemPropertyData>* stored = datas.Find(itemID);
    // An unknown item, or one stored as null, gets a default record here. Even a question such as
    // ItemCanUpgrade can therefore add an entry, which is why these methods are not const.
    if (stored == nullptr || !*stored) {
        stored = &datas.Set(std::string(itemID), std::make_shared<ItemPropertyData>());
    }
    // Callers get a clone, so their edits have no effect until they pass it to
    // SetItemPropertyData. Null comes back for an empty id.
    return (*stored)->Clone();
}

void GameDataModel::SetItemPropertyData(std::string_view itemID,
                                        std::shared_ptr<ItemPropertyData> data) {
    if (itemID.empty() || !data)
        return;
    // Sanitizing comes before storing, so the record and the file never hold the raw values a
    // caller passed in.
    data->Sanitize();
    Ensure(itemPropertyDatas).Set(std::string(itemID), std::move(data));
    Save();
}

void GameDataModel::AddItemLevel(std::string_view itemID) {
    // This is the price for the step from the present level to the next, so it has to be read
    // before the level changes. An item at level 4 can still pay and reach 5; at level 5 the check
    // below returns without taking gold.
    const std::uint32_t price = GetLoadoutUpgradePrice(itemID);
    std::shared_ptr<ItemPropertyData> data = GetItemPropertyData(itemID);
    // The item level runs from 1 to 5 whatever `maxLevel` says.
    if (!data || data->level > 4)
        return;
    if (gold < price)
        return;
    gold -= price;
    Save();
    data->level += 1;
    SetItemPropertyData(itemID, data);
}

// Compares with the record's own `maxLevel`, not with the fixed limit in AddItemLevel, and does
// not look at gold.
bool GameDataModel::ItemCanUpgrade(std::string_view id) {
    const std::shared_ptr<ItemPropertyData> data = GetItemPropertyData(id);
    return data && data->level < data->maxLevel;
}

std::uint32_t GameDataModel::GetLoadoutUpgradePrice(std::string_view itemID) {
    // A result of 0 can mean a price of zero, but also no database, no price table, no row for the
    // item or no price for the next level.
    const Prices* prices = itemDatabase_ ? itemDatabase_->GetPrices() : nullptr;
    const LoadoutPriceItem* row = prices ? prices->FindLoadoutPrice(itemID) : nullptr;
    if (row == nullptr)
        return 0;
    // The row is asked for the level to be reached: an item at level 2 looks up the price of level
    // 3.
    const std::shared_ptr<ItemPropertyData> data = GetItemPropertyData(itemID);
    if (!data)
        return 0;
    // Prices are never negative (the data loader refuses them).
    return static_cast<std::uint32_t>(row->LevelPrice(data->level + 1).value_or(0));
}

// Neither creates nor copies, unlike GetItemPropertyData. The pointer belongs to the record, so
// use it at once and do not keep it across a SetItemPropertyData for the same item.
const ItemPropertyData* GameDataModel::FindItemPropertyData(std::string_view itemID) const {
    const std::shared_ptr<ItemPropertyData>* data = FindIn(itemPropertyDatas, itemID);
    return data ? data->get() : nullptr;
}

int GameDataModel::GetItemEquipLevel(std::string_view itemID, std::string_view fighter,
                                     ELoadoutSlot slot) const {
    const ItemPropertyData* data = FindItemPropertyData(itemID);
    return data ? data->GetEquipLevel(fighter, slot) : 0;
}

int GameDataModel::GetItemEffectiveEquipLevel(std::string_view itemID, std::string_view fighterID,
                                              ELoadoutSlot slot) const {
    const ItemPropertyData* data = FindItemPropertyData(itemID);
    return data ? data->GetEffectiveEquipLevel(fighterID, slot) : 0;
}

bool GameDataModel::SetItemEquipLevel(std::string_view itemID, int level, std::string_view fighter,
                                      ELoadoutSlot slot) {
    // The item must be unlocked and offered for this fighter and slot, otherwise nothing changes.
    if (!IsAvailable(fighter, itemID, slot))
        return false;
    std::shared_ptr<ItemPropertyData> data = GetItemPropertyData(itemID);
    // The old values have to be taken before the new level is stored, because GetEffectiveUsedLDP
    // reads the stored records.
    const int oldEquip = data->GetEquipLevel(fighter, slot);
    const int oldEffective = data->GetEffectiveEquipLevel(fighter, slot);
    const int oldEffectiveUsed = GetEffectiveUsedLDP(fighter);
    // Keeps the level between 0 and the item's own level. For an item at level 3, a request for 5
    // gives 3 and a request for -1 gives 0.
    const int newEquip = std::min(data->level, std::max(level, 0));
    data->SetEquipLevel(fighter, newEquip, slot);
    // Stored before the reallocation, which starts from a fresh copy of the record and would
    // otherwise miss the new equip level.
    SetItemPropertyData(itemID, data);
    ReallocateEffectiveEquipLevel(oldEquip, oldEffective, newEquip, 0, oldEffectiveUsed, itemID,
                                  fighter, slot);
    return true;
}

bool GameDataModel::AddItemEquipLevel(std::string_view fighter, std::string_view itemID,
                                      ELoadoutSlot slot) {
    if (!IsAvailable(fighter, itemID, slot))
        return false;
    // A step past either end is clamped by SetItemEquipLevel and still returns true, so true means
    // the item was available, not that its level moved.
    SetItemEquipLevel(itemID, GetItemEquipLevel(itemID, fighter, slot) + 1, fighter, slot);
    return true;
}

bool GameDataModel::SubItemEquipLevel(std::string_view fighter, std::string_view itemID,
                                      ELoadoutSlot slot) {
    if (!IsAvailable(fighter, itemID, slot))
        return false;
    SetItemEquipLevel(itemID, GetItemEquipLevel(itemID, fighter, slot) - 1, fighter, slot);
    return true;
}

void GameDataModel::ReallocateEffectiveEquipLevel(int oldEquipLevel, int oldEffectiveEquipLevel,
                                                  int newEquipLevel, int /*oldUsedLDP*/,
                                                  int oldEffectiveUsedLDP, std::string_view itemID,
                                                  std::string_view fighter, ELoadoutSlot slot) {
    // Lowering: sanitising has already pulled the effective level down with it.
    if (newEquipLevel < oldEffectiveEquipLevel)
        return;
    // The effective level follows a raise if some budget was free before the change. With a budget
    // of 6 and 5 used, going from 2 to 3 makes the effective level 3; with 6 used, the equip level
    // still becomes 3 but the effective level stays where it was.
    if (newEquipLevel - oldEquipLevel > 0 && GetMaxLDP() - oldEffectiveUsedLDP > 0) {
        std::shared_ptr<ItemPropertyData> data = GetItemPropertyData(itemID);
        data->SetEffectiveEquipLevel(fighter, newEquipLevel, slot);
        SetItemPropertyData(itemID, data);
    }
}

// Over the loadout slots in ascending order, the fighter itself excluded; empty entries cost
// nothing.
int GameDataModel::SumInstalledLevels(std::string_view fighter, bool effective) {
    const std::shared_ptr<Assembly> assembly = GetFighterAssembly(fighter);
    int used = 0;
    // Relies on the numeric order of ELoadoutSlot, from rescurer up to magnet. A slot placed
    // outside that range would not be counted.
    for (int s = static_cast<int>(ELoadoutSlot::rescurer);
         s <= static_cast<int>(ELoadoutSlot::magnet); ++s) {
        const auto slot = static_cast<ELoadoutSlot>(s);
        const auto entry = assembly->GetSlot(slot);
        // A slot can hold no entry, an entry marked empty, or one without an item id; none of
        // these adds to the sum.
        if (!entry || entry->isEmpty || !entry->itemID)
            continue;
        used += effective ? GetItemEffectiveEquipLevel(*entry->itemID, fighter, slot)
                          : GetItemEquipLevel(*entry->itemID, fighter, slot);
    }
    return used;
}

int GameDataModel::GetUsedLDP(std::string_view fighter) {
    return SumInstalledLevels(fighter, false);
}

int GameDataModel::GetEffectiveUsedLDP(std::string_view fighter) {
    return SumInstalledLevels(fighter, true);
}

int GameDataModel::GetMaxLDP() const {
    // The budget is the "ldp" property plus what the selected fighter brings. A property of 4 and
    // a fighter with 3 give 7; without a database or a selection it stays 4.
    int budget = GetPropertyValue("ldp");
    if (itemDatabase_ != nullptr && selectedFighter && !selectedFighter->empty()) {
        // A selected fighter without a description brings nothing of its own.
        budget += itemDatabase_->GetFighterInitialLDP(*selectedFighter).value_or(0);
    }
    return budget;
}

} // namespace Vexa
