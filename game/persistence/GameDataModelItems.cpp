/*
 * Tracks which items are unlocked or new, answers what a fighter may put in a slot, and equips
 * certain items when they are unlocked. UnlockItem drives the changes: it lists the item, marks it
 * new, reports mission progress, lets ForceEquip fill free slots and saves. Queries by slot turn
 * the slot into a type, use the query by type and then apply the striker rule. IsAvailable builds
 * on them and decides whether an equip level may change.
 */
#include "game/persistence/GameDataModel.h"

#include <algorithm>
#include <array>

#include "engine/log/EnumNames.h"
#include "engine/log/Log.h"
#include "game/persistence/GameDataModelHelpers.h"
#include "game/persistence/ItemDatabase.h"

namespace Vexa {

using detail::Contains;
using detail::Ensure;
using detail::NewEquipment;
using engine::Log;

// ---- Items -----------------------------------------------------------------------------------

const PlayerItem* GameDataModel::FindItem(std::string_view id) const {
    return itemDatabase_ ? itemDatabase_->GetItemByID(id, true) : nullptr;
}

bool GameDataModel::IsUnlocked(std::string_view itemID) const {
    return Contains(unlockedItems, itemID);
}

bool GameDataModel::UnlockItem(std::string_view itemID) {
    // A repeated unlock neither lists the item twice nor marks it new again, but the steps below
    // still run.
    if (!IsUnlocked(itemID)) {
        // The id must be listed before ForceEquip runs, which counts the unlocked strikers and
        // raises equip levels through a check that accepts unlocked items only.
        Ensure(unlockedItems).emplace_back(itemID);
        SetItemAsNew(itemID);
    }
    // The item id is part of the counter's name, so unlocking "taxi" counts under
    // "unlockItemtaxi".
    AddMissionProgress("unlockItem" + std::string(itemID), 1);
    // Without a database the item is still unlocked in memory, but nothing is equipped or saved
    // and the result is false.
    if (itemDatabase_ == nullptr)
        return false;
    if (const PlayerItem* item = FindItem(itemID); item != nullptr && item->autoEquipOnUnlock) {
        ForceEquip(*item);
    }
    Save();
    return true;
}

// Expects itemDatabase_ to be set and unlockedItems to exist, as both are used unchecked;
// UnlockItem makes sure of both before calling.
void GameDataModel::ForceEquip(const PlayerItem& item) {
    const std::vector<ELoadoutSlot> slots = GetSlotsByLoadoutType(item.type);
    if (slots.empty()) {
        Log::Warning("{0} has no slot to be equipped in", item.id);
        return;
    }
    for (const std::string& fid : itemDatabase_->GetFighterIDs()) {
        // The stored record itself when it is created here, else a copy.
        std::shared_ptr<Assembly> assembly = GetFighterAssembly(fid);
        // As the assembly may be a copy, the slot is filled first and SetAssembly then hands it
        // back to the record. The entry is in place before AddItemEquipLevel, whose budget sum
        // goes over the installed entries.
        const auto equip = [&](ELoadoutSlot slot) {
            assembly->SetSlot(slot, NewEquipment(item.id, slot));
            SetAssembly(fid, assembly);
            AddItemEquipLevel(fid, item.id, slot);
        };
        if (item.type != ELoadoutType::striker) {
            // One filled slot of the type is enough to leave this fighter alone, even if other
            // slots of the type are free. Otherwise the item goes into the first slot of the list.
            const bool occupied = std::any_of(slots.begin(), slots.end(), [&](ELoadoutSlot s) {
                return assembly->GetSlot(s) != nullptr;
            });
            if (!occupied) {
                Log::Info("figher {0} slot {1} not equip enything, force equip {2}", fid, slots[0],
                          item.id);
                equip(slots[0]);
            }
            continue;
        }
        const bool hasStriker0 = assembly->GetSlot(ELoadoutSlot::striker0) != nullptr;
        const bool hasStriker1 = assembly->GetSlot(ELoadoutSlot::striker1) != nullptr;
        // The count includes the item just unlocked, so 1 means it is the first striker and 2 the
        // second. Ids the database lacks are not counted.
        const auto strikers =
            std::count_if(unlockedItems->begin(), unlockedItems->end(), [&](const std::string& id) {
                const PlayerItem* unlocked = FindItem(id);
                return unlocked != nullptr && unlocked->type == ELoadoutType::striker;
            });
        // The first striker goes into striker1 and the second into striker0, in line with
        // ApplyStrikerRule, which offers nothing for striker0 while there is a single striker.
        // From the third striker on nothing is equipped here.
        if (!hasStriker1 && strikers == 1) {
            Log::Info("first unlocked stiker: figher {0} slot {1} not equip enything, force "
                      "equip {2}",
                      fid, ELoadoutSlot::striker1, item.id);
            equip(ELoadoutSlot::striker1);
        }
        if (!hasStriker0 && strikers == 2) {
            Log::Info("second unlocked stiker: figher {0} slot {1} not equip enything, force "
                      "equip {2}",
                      fid, ELoadoutSlot::striker0, item.id);
            equip(ELoadoutSlot::striker0);
        }
    }
}

// Also true for an id the database does not know.
bool GameDataModel::IsItemLocked(std::string_view itemID) const {
    return !IsUnlocked(itemID);
}

bool GameDataModel::IsItemNew(std::string_view id) const {
    const PlayerItem* item = FindItem(id);
    if (item == nullptr)
        return false;
    // An item with a parent is looked up under the parent's id: if "b" has the parent "a", it is
    // new as long as "a" is on the list.
    return Contains(newItems, item->parentID.empty() ? id : std::string_view(item->parentID));
}

void GameDataModel::SetItemAsNew(std::string_view id) {
    // A mark for an id the database lacks could never be cleared by selecting the item.
    if (FindItem(id) != nullptr && !IsItemNew(id))
        Ensure(newItems).emplace_back(id);
}

void GameDataModel::RemoveItemFromNew(std::string_view id) {
    // Removes every entry equal to the id and does not save.
    if (newItems)
        std::erase(*newItems, id);
}

bool GameDataModel::HasAnyNewItems() const {
    // Ids without an item in the database are skipped, so leftovers in the stored list do not
    // count as new items.
    return newItems && std::any_of(newItems->begin(), newItems->end(),
                                   [&](const auto& id) { return FindItem(id) != nullptr; });
}

bool GameDataModel::HasAnyNewLoadouts() const {
    return newItems && std::any_of(newItems->begin(), newItems->end(), [&](const auto& id) {
               const PlayerItem* item = FindItem(id);
               return item != nullptr && item->type != ELoadoutType::fighter &&
                      item->parentID.empty();
           });
}

// Unlike HasAnyNewLoadouts, this also counts items that have a parent, and it accepts the fighter
// type.
bool GameDataModel::IsNewLoadoutInType(ELoadoutType type) const {
    return newItems && std::any_of(newItems->begin(), newItems->end(), [&](const auto& id) {
               const PlayerItem* item = FindItem(id);
               return item != nullptr && item->type == type;
           });
}

std::vector<const PlayerItem*> GameDataModel::GetAllItems(std::string_view fighter,
                                                          ELoadoutType type) const {
    if (itemDatabase_ == nullptr)
        return {};
    const PlayerItemIndex::ItemList items = itemDatabase_->GetFightersItem(fighter, type);
    // The caller gets its own list to filter, but the items it points to are not the caller's to
    // free.
    return {items.begin(), items.end()};
}

std::vector<const PlayerItem*> GameDataModel::GetAvailableItems(std::string_view fighter,
                                                                ELoadoutType type) const {
    std::vector<const PlayerItem*> items = GetAllItems(fighter, type);
    std::erase_if(items, [&](const PlayerItem* item) { return !IsUnlocked(item->id); });
    return items;
}

namespace {

// The slot forms list the cargo items for a slot value without a type.
ELoadoutType ItemTypeOfSlot(ELoadoutSlot slot) {
    // SlotToType gives `undefined` for values past the last slot, so those are caught here first.
    // A negative value still ends up as `undefined`.
    return static_cast<int>(slot) > static_cast<int>(ELoadoutSlot::fighter)
               ? ELoadoutType::cargo
               : GameDataModel::SlotToType(slot);
}

// A single striker goes into the second striker slot only.
void ApplyStrikerRule(std::vector<const PlayerItem*>& items, ELoadoutSlot slot) {
    // With one striker the list for striker0 is empty and the striker shows up for striker1 only;
    // with two, both slots list both.
    if (slot == ELoadoutSlot::striker0 && items.size() <= 1)
        items.clear();
}

} // namespace

std::vector<const PlayerItem*> GameDataModel::GetAllItems(std::string_view fighter,
                                                          ELoadoutSlot slot) const {
    std::vector<const PlayerItem*> items = GetAllItems(fighter, ItemTypeOfSlot(slot));
    ApplyStrikerRule(items, slot);
    return items;
}

std::vector<const PlayerItem*> GameDataModel::GetAvailableItems(std::string_view fighter,
                                                                ELoadoutSlot slot) const {
    std::vector<const PlayerItem*> items = GetAvailableItems(fighter, ItemTypeOfSlot(slot));
    // Runs after locked items are gone, so it counts unlocked strikers: with five in the database
    // and one unlocked, striker0 gets nothing. GetAllItems applies the same rule to all five.
    ApplyStrikerRule(items, slot);
    return items;
}

bool GameDataModel::IsAvailable(std::string_view fighter, std::string_view itemID,
                                ELoadoutSlot slot) const {
    // Goes through the slot form on purpose of the striker rule: a lone unlocked striker is
    // available in striker1 but not in striker0.
    const std::vector<const PlayerItem*> items = GetAvailableItems(fighter, slot);
    return std::any_of(items.begin(), items.end(),
                       [&](const PlayerItem* item) { return item->id == itemID; });
}

std::vector<const PlayerItem*> GameDataModel::GetUnlockedItems(ELoadoutType type,
                                                               bool /*includeUnsettled*/) const {
    std::vector<const PlayerItem*> items;
    if (itemDatabase_ == nullptr)
        return items;
    for (const PlayerItem* item : itemDatabase_->items().GetItemsOfType(type)) {
        if (IsUnlocked(item->id))
            items.push_back(item);
    }
    // Picked items are added without asking whether they are unlocked. The search by pointer keeps
    // an item that is both unlocked and picked from appearing twice.
    for (const PlayerItem* picked : itemDatabase_->GetPickedItems()) {
        if (picked != nullptr && picked->type == type &&
            std::find(items.begin(), items.end(), picked) == items.end()) {
            items.push_back(picked);
        }
    }
    return items;
}

const PlayerItem* GameDataModel::GetEquipedItem(std::string_view fighter, ELoadoutSlot slot) {
    const std::shared_ptr<Assembly::ItemEquipment> entry =
        GetFighterAssembly(fighter)->GetSlot(slot);
    // Null stands for an empty slot, an entry without an id, or an id the database cannot resolve.
    if (!entry || !entry->itemID)
        return nullptr;
    return FindItem(*entry->itemID);
}

std::string GameDataModel::GetItemID(const engine::GameObject* obj) const {
    const PlayerItem* item = itemDatabase_ ? itemDatabase_->GetItemByPrefab(obj) : nullptr;
    return item ? item->id : std::string();
}

// ---- Slots -----------------------------------------------------------------------------------

ELoadoutType GameDataModel::SlotToType(ELoadoutSlot slot) {
    // Indexed by the slot's numeric value, so the order must match ELoadoutSlot and a new slot
    // needs an entry here. Entries 5 and 6 are both striker because the two striker slots share
    // one type.
    static constexpr std::array<ELoadoutType, 9> kTypes = {
        ELoadoutType::rescurer, ELoadoutType::thruster, ELoadoutType::repairDrones,
        ELoadoutType::shield,   ELoadoutType::cargo,    ELoadoutType::striker,
        ELoadoutType::striker,  ELoadoutType::magnet,   ELoadoutType::fighter};
    const int index = static_cast<int>(slot);
    // Slot values can come from a cast, so both ends are checked before indexing; anything outside
    // 0 to 8 gives `undefined`.
    return index >= 0 && index < static_cast<int>(kTypes.size()) ? kTypes[index]
                                                                 : ELoadoutType::undefined;
}

ELoadoutSlot GameDataModel::ThisLoadoutSlot(std::string_view id) {
    for (const ELoadoutSlot slot :
         {ELoadoutSlot::rescurer, ELoadoutSlot::thruster, ELoadoutSlot::repairDrones,
          ELoadoutSlot::shield, ELoadoutSlot::striker0, ELoadoutSlot::striker1,
          ELoadoutSlot::magnet}) {
        // Compares with the enum names exactly. Whatever matches none of the listed slots,
        // including "fighter" or a misspelt name, falls through to cargo.
        if (engine::EnumName(slot) == id)
            return slot;
    }
    return ELoadoutSlot::cargo;
}

} // namespace Vexa
