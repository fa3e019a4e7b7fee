#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "engine/core/ObjectMacros.h"
#include "engine/core/OrderedMap.h"
#include "engine/data/DataAsset.h"
#include "game/loadout/LoadoutSlot.h"

namespace engine {
class LoadContext;
}

namespace Vexa {

// What a fighter carries: for each slot, the item installed there. The save record keeps one per
// fighter; fighter descriptions hold the default one as a data asset.
class Assembly : public engine::DataAsset {
    ENGINE_OBJECT(Assembly)
public:
    struct ItemEquipment {
        ENGINE_RECORD(ItemEquipment)
    public:
        std::optional<std::string> itemID;
        ELoadoutSlot slot = ELoadoutSlot::rescurer;
        int equipLevel = 0;
        // Only shows the empty-slot icon item in the hangar; never stored for good.
        bool isEmpty = false;

        template <class Self, class Visitor> static void VisitStored(Self& self, Visitor& v) {
            v("itemID", self.itemID);
            v("slot", self.slot);
            v("equipLevel", self.equipLevel);
            v("isEmpty", self.isEmpty);
        }
    };

    // Enumerates in insertion order: a fighter's record starts with its `fighter` entry. Entries
    // are shared between an assembly and its clones.
    class LoadoutSlotItemEquipmentDictionary
        : public engine::OrderedMap<ELoadoutSlot, std::shared_ptr<ItemEquipment>> {};

    // Absent only when a stored file says null.
    std::optional<LoadoutSlotItemEquipmentDictionary> itemEquipments{std::in_place};

    // Hide flags every engine object carries in the stored form; they mean nothing to the game
    // and are kept as read.
    int hideFlags() const { return hideFlags_; }
    void SetHideFlags(int flags) { hideFlags_ = flags; }

    // A new record holding the same entries (the entry records are shared, not copied).
    std::shared_ptr<Assembly> Clone() const;
    // The entry of `slot`, or null.
    std::shared_ptr<ItemEquipment> GetSlot(ELoadoutSlot slot) const;
    // Adds or replaces the entry of `slotName`; null removes it (a record never holds a null
    // entry).
    void SetSlot(ELoadoutSlot slotName, std::shared_ptr<ItemEquipment> item);
    // Removes the entry of `slot`; true when there was one.
    bool RemoveSlot(ELoadoutSlot slot);

    // The stored form: the entries, then the object's name and hide flags.
    template <class Self, class Visitor> static void VisitStored(Self& self, Visitor& v) {
        v("itemEquipments", self.itemEquipments);
        v.Property("name", self, &engine::Object::name, &engine::Object::SetName);
        v.Property("hideFlags", self, &Assembly::hideFlags, &Assembly::SetHideFlags);
    }

private:
    int hideFlags_ = 0;
};

using LoadoutSlotItemEquipmentDictionary = Assembly::LoadoutSlotItemEquipmentDictionary;

// Data files give the entries as an array of records, kept in that order and keyed by their
// "slot", or as an object keyed by slot name, taken in ascending slot order (a JSON object read
// by the data loader has no order of its own).
void ReadValue(const nlohmann::json& value, LoadoutSlotItemEquipmentDictionary& out,
               engine::LoadContext& ctx);

} // namespace Vexa
