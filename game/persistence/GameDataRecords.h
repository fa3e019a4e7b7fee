#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/OrderedMap.h"
#include "game/loadout/LoadoutSlot.h"

// The records nested in the player's progress record (GameDataModel), each with its stored
// fields in stored order.

namespace Vexa {

// The save record's maps keep their entries in the order the file lists them.
using engine::OrderedMap;

class GameDataModel;

// The level of one fighter property ("hp", "atk", "satk", "ldp").
class FighterPropertyData {
public:
    std::optional<std::string> propertyName;

    int propertyValue() const { return propertyValue_; }
    // Also writes the value into the Lua global named `propertyName` when this entry belongs to
    // the live save record and the name is a fighter property id (GameDataModel::SetLive).
    void SetPropertyValue(int value);

    template <class Self, class Visitor> static void VisitStored(Self& self, Visitor& v) {
        v("propertyName", self.propertyName);
        v.Property("propertyValue", self, &FighterPropertyData::propertyValue,
                   &FighterPropertyData::SetPropertyValue);
    }

private:
    friend class GameDataModel;
    void SetPropertyValueDirect(int value) { propertyValue_ = value; }

    int propertyValue_ = 0;
};

// An item's level and, per fighter and slot, its equip level and the part of it that the
// fighter's LDP budget funds (the effective equip level).
class ItemPropertyData {
public:
    using SlotLevels = OrderedMap<ELoadoutSlot, int>;
    using FighterSlotLevels = OrderedMap<std::string, SlotLevels>;

    static constexpr int kMaxLevel = 5;

    int level = 1;
    std::shared_ptr<FighterSlotLevels> equipLevelPerFighter = std::make_shared<FighterSlotLevels>();
    std::shared_ptr<FighterSlotLevels> effectiveEquipLevelPerFighter =
        std::make_shared<FighterSlotLevels>();
    int maxLevel = kMaxLevel;

    // 0 when the fighter or the slot has no entry.
    int GetEquipLevel(std::string_view fighter, ELoadoutSlot slot) const;
    int GetEffectiveEquipLevel(std::string_view fighter, ELoadoutSlot slot) const;
    void SetEquipLevel(std::string_view fighter, int lvl, ELoadoutSlot slot);
    void SetEffectiveEquipLevel(std::string_view fighter, int lvl, ELoadoutSlot slot);
    // Same level and maxLevel; shares the two per-fighter maps with this record, so equip-level
    // changes made on the clone reach this record at once.
    std::shared_ptr<ItemPropertyData> Clone() const;
    // Levels into [0, 5]; an effective level never above the equip level of its fighter and slot.
    void Sanitize();

    template <class Self, class Visitor> static void VisitStored(Self& self, Visitor& v) {
        v("level", self.level);
        v("equipLevelPerFighter", self.equipLevelPerFighter);
        v("effectiveEquipLevelPerFighter", self.effectiveEquipLevelPerFighter);
        v("maxLevel", self.maxLevel);
    }
};

// How many levels of a buyable upgrade the player owns.
struct PrincipleBuffData {
    int level = 0;

    template <class Self, class Visitor> static void VisitStored(Self& self, Visitor& v) {
        v("level", self.level);
    }
};

struct Point2 {
    float x = 0;
    float y = 0;

    template <class Self, class Visitor> static void VisitStored(Self& self, Visitor& v) {
        v("x", self.x);
        v("y", self.y);
    }
};

// Socket positions the player moved in the hangar, by socket name.
struct LoadoutSocketPositions {
    std::optional<OrderedMap<std::string, Point2>> positions{std::in_place};

    template <class Self, class Visitor> static void VisitStored(Self& self, Visitor& v) {
        v("positions", self.positions);
    }
};

// The four tasks of one difficulty: "ALL_ENEMY", "UNTOUCHED", "ALL_WINGMAN", "ALL_BOSSCORE".
struct LevelProgressData {
    std::optional<OrderedMap<std::string, bool>> missions{std::in_place};

    template <class Self, class Visitor> static void VisitStored(Self& self, Visitor& v) {
        v("missions", self.missions);
    }
};

struct LevelData {
    bool locked = false;
    int highestScore = 0;
    // By difficulty.
    std::optional<OrderedMap<int, LevelProgressData>> progressDatas{std::in_place};

    template <class Self, class Visitor> static void VisitStored(Self& self, Visitor& v) {
        v("locked", self.locked);
        v("highestScore", self.highestScore);
        v("progressDatas", self.progressDatas);
    }
};

} // namespace Vexa
