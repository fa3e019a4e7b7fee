/*
 * Implements the level records nested in the save record. Equip and effective equip levels sit in
 * two maps of the same shape, fighter first and then slot, so both go through the same pair of
 * helpers. Setting a fighter property also notifies GameDataModel, while Sanitize brings stored
 * levels back into range.
 */
#include "game/persistence/GameDataRecords.h"

#include <algorithm>
#include <memory>
#include <string>

#include "game/persistence/GameDataModel.h"

namespace Vexa {

namespace {

// Looks up with Find rather than operator[], so reading a level never adds an entry. A missing
// map, fighter or slot gives 0.
int LevelAt(const std::shared_ptr<ItemPropertyData::FighterSlotLevels>& levels,
            std::string_view fighter, ELoadoutSlot slot) {
    if (!levels)
        return 0;
    const ItemPropertyData::SlotLevels* slots = levels->Find(fighter);
    if (slots == nullptr)
        return 0;
    const int* level = slots->Find(slot);
    return level ? *level : 0;
}

// Takes the pointer by reference so that a map created here lands in the record's own field. The
// level is stored as given; Sanitize is what limits it.
void SetLevelAt(std::shared_ptr<ItemPropertyData::FighterSlotLevels>& levels,
                std::string_view fighter, int lvl, ELoadoutSlot slot) {
    if (!levels)
        levels = std::make_shared<ItemPropertyData::FighterSlotLevels>();
    (*levels)[std::string(fighter)].Set(slot, lvl);
}

} // namespace

// ---- FighterPropertyData ---------------------------------------------------------------------

void FighterPropertyData::SetPropertyValue(int value) {
    // Stored before the notification, because the model is handed this entry and would otherwise
    // read the old value.
    propertyValue_ = value;
    GameDataModel::OnPropertyValueSet(*this);
}

// ---- ItemPropertyData ------------------------------------------------------------------------

int ItemPropertyData::GetEquipLevel(std::string_view fighter, ELoadoutSlot slot) const {
    return LevelAt(equipLevelPerFighter, fighter, slot);
}

int ItemPropertyData::GetEffectiveEquipLevel(std::string_view fighter, ELoadoutSlot slot) const {
    return LevelAt(effectiveEquipLevelPerFighter, fighter, slot);
}

void ItemPropertyData::SetEquipLevel(std::string_view fighter, int lvl, ELoadoutSlot slot) {
    SetLevelAt(equipLevelPerFighter, fighter, lvl, slot);
}

void ItemPropertyData::SetEffectiveEquipLevel(std::string_view fighter, int lvl,
                                              ELoadoutSlot slot) {
    SetLevelAt(effectiveEquipLevelPerFighter, fighter, lvl, slot);
}

std::shared_ptr<ItemPropertyData> ItemPropertyData::Clone() const {
    auto copy = std::make_shared<ItemPropertyData>();
    copy->level = level;
    copy->maxLevel = maxLevel;
    // Only the pointers are copied. If one is null at this moment nothing is shared, and the first
    // level set on either record creates a map for that record alone.
    copy->equipLevelPerFighter = equipLevelPerFighter;
    copy->effectiveEquipLevelPerFighter = effectiveEquipLevelPerFighter;
    return copy;
}

void ItemPropertyData::Sanitize() {
    level = std::clamp(level, 0, kMaxLevel);
    // Equip levels must be clamped before the effective ones, which use them as their upper limit
    // below.
    if (equipLevelPerFighter) {
        for (auto& [fighter, slots] : *equipLevelPerFighter) {
            for (auto& [slot, lvl] : slots)
                lvl = std::clamp(lvl, 0, kMaxLevel);
        }
    }
    if (effectiveEquipLevelPerFighter) {
        for (auto& [fighter, slots] : *effectiveEquipLevelPerFighter) {
            for (auto& [slot, lvl] : slots) {
                // An equip level stored as 3 cuts an effective level of 4 down to 3. Without an
                // equip entry GetEquipLevel gives 0, so the effective level becomes 0 too.
                lvl = std::min(std::clamp(lvl, 0, kMaxLevel), GetEquipLevel(fighter, slot));
            }
        }
    }
}

} // namespace Vexa
