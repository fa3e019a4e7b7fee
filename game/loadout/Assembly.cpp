/*
 * Reads, edits and copies the record of what a fighter carries in each slot. GetSlot, SetSlot and
 * RemoveSlot work on one optional map from slot to shared entry and cope with its absence.
 * ReadValue fills that map from either JSON form, and both forms end in one helper that checks for
 * a second entry of the same slot.
 */
#include "game/loadout/Assembly.h"

#include <algorithm>
#include <vector>

#include "engine/data/JsonValue.h"
#include "engine/data/LoadContext.h"
#include "engine/data/Reflect.h"

namespace Vexa {

ENGINE_REFLECT_RECORD(Assembly::ItemEquipment, r) {
    r.Field("itemID", &Assembly::ItemEquipment::itemID);
    r.Field("slot", &Assembly::ItemEquipment::slot);
    r.Field("equipLevel", &Assembly::ItemEquipment::equipLevel);
    r.Field("isEmpty", &Assembly::ItemEquipment::isEmpty);
}

ENGINE_REFLECT(Assembly, engine::DataAsset, r) {
    r.Field("itemEquipments", &Assembly::itemEquipments);
}

// The name and hide flags are not carried over: the new record keeps its defaults for them.
std::shared_ptr<Assembly> Assembly::Clone() const {
    auto copy = std::make_shared<Assembly>();
    copy->itemEquipments = itemEquipments;
    return copy;
}

std::shared_ptr<Assembly::ItemEquipment> Assembly::GetSlot(ELoadoutSlot slot) const {
    if (!itemEquipments)
        return nullptr;
    // Find gives a pointer to the stored shared pointer, so a missing slot is tested before it is
    // dereferenced.
    const auto* entry = itemEquipments->Find(slot);
    return entry ? *entry : nullptr;
}

void Assembly::SetSlot(ELoadoutSlot slotName, std::shared_ptr<ItemEquipment> item) {
    if (!item) {
        RemoveSlot(slotName);
        return;
    }
    if (!itemEquipments)
        itemEquipments.emplace();
    itemEquipments->Set(slotName, std::move(item));
}

bool Assembly::RemoveSlot(ELoadoutSlot slot) {
    return itemEquipments && itemEquipments->erase(slot) > 0;
}

void ReadValue(const nlohmann::json& value, LoadoutSlotItemEquipmentDictionary& out,
               engine::LoadContext& ctx) {
    out.clear();
    const auto add = [&](std::shared_ptr<Assembly::ItemEquipment> entry) {
        // Read before the entry is moved into the map, since the key is needed in that same call.
        const ELoadoutSlot slot = entry->slot;
        if (out.Contains(slot)) {
            ctx.Fail("a second entry for slot '" + std::string(engine::EnumName(slot)) + "'");
        }
        out.Set(slot, std::move(entry));
    };
    if (value.is_array()) {
        for (std::size_t i = 0; i < value.size(); ++i) {
            auto at = ctx.Push(i);
            auto entry = std::make_shared<Assembly::ItemEquipment>();
            engine::ReadValue(value[i], *entry, ctx);
            add(std::move(entry));
        }
        return;
    }
    engine::ExpectObject(value, ctx);
    std::vector<std::shared_ptr<Assembly::ItemEquipment>> entries;
    for (const auto& [key, item] : value.items()) {
        auto at = ctx.Push(key);
        ELoadoutSlot slot{};
        engine::ReadKey(key, slot, ctx);
        auto entry = std::make_shared<Assembly::ItemEquipment>();
        // Seeded from the key before the record is read, so that the comparison below shows
        // whether the record's own slot contradicts it.
        entry->slot = slot;
        engine::ReadValue(item, *entry, ctx);
        if (entry->slot != slot)
            ctx.Fail("the entry's slot differs from its key");
        entries.push_back(std::move(entry));
    }
    // Sorted by enum value, not by name: "cargo" (4) comes after "shield" (3), although it is
    // first in the alphabet.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto& a, const auto& b) { return a->slot < b->slot; });
    for (auto& entry : entries)
        add(std::move(entry));
}

} // namespace Vexa
