/*
 * Keeps the player's choices for each fighter: the stored assembly, the selected fighter and the
 * positions of moved loadout sockets. Reads fall back to a default, a fresh assembly or the item
 * database's position, while writes check their input first where items must be unlocked, then
 * change the record and save it. Assemblies handed out by GetFighterAssembly come back through
 * SetAssembly, which drops empty slots before it checks the rest.
 */
#include "game/persistence/GameDataModel.h"

#include <vector>

#include "engine/log/Log.h"
#include "game/persistence/GameDataModelHelpers.h"
#include "game/persistence/ItemDatabase.h"

namespace Vexa {

using detail::Ensure;
using detail::FindIn;
using detail::NewEquipment;
using engine::Log;

// ---- Fighter assemblies ----------------------------------------------------------------------

std::shared_ptr<Assembly> GameDataModel::GetFighterAssembly(std::string_view fgtid) {
    auto& assemblies = Ensure(fighterAssemblies);
    // A key can be present with a null pointer; that case is treated like a missing one and
    // replaced below.
    if (const auto* stored = assemblies.Find(fgtid); stored != nullptr && *stored) {
        return (*stored)->Clone();
    }
    auto assembly = std::make_shared<Assembly>();
    // The fighter is itself an item, so a new assembly starts with it in its own slot.
    assembly->SetSlot(ELoadoutSlot::fighter, NewEquipment(fgtid, ELoadoutSlot::fighter));
    assemblies.Set(std::string(fgtid), assembly);
    return assembly;
}

bool GameDataModel::SetAssembly(std::string_view fighter, std::shared_ptr<Assembly> assembly) {
    if (!assembly) {
        Log::Error("no assembly to store for fighter {0}", fighter);
        return false;
    }
    if (assembly->itemEquipments) {
        // Slots are collected first and removed afterwards, because RemoveSlot would change the
        // map while the loop is still walking it.
        std::vector<ELoadoutSlot> empty;
        for (const auto& [slot, entry] : *assembly->itemEquipments) {
            if (!entry || entry->isEmpty)
                empty.push_back(slot);
        }
        for (const ELoadoutSlot slot : empty)
            assembly->RemoveSlot(slot);
        // Runs after the empty slots are gone, so no entry is null here. One item without an id,
        // or one still locked, refuses the whole assembly before anything is stored or saved.
        for (const auto& [slot, entry] : *assembly->itemEquipments) {
            if (!entry->itemID || !IsUnlocked(*entry->itemID))
                return false;
        }
    }
    Ensure(fighterAssemblies).Set(std::string(fighter), std::move(assembly));
    Save();
    return true;
}

bool GameDataModel::SelectFighter(std::string_view fighterID) {
    if (!IsUnlocked(fighterID))
        return false;
    selectedFighter = std::string(fighterID);
    Save();
    return true;
}

// ---- Socket positions ------------------------------------------------------------------------

void GameDataModel::SetLoadoutSocketPosition(std::string_view fighterID, std::string_view socketID,
                                             glm::vec2 pos) {
    LoadoutSocketPositions& sockets = Ensure(loadoutSocketPositionsMap)[std::string(fighterID)];
    Ensure(sockets.positions).Set(std::string(socketID), Point2{pos.x, pos.y});
    Save();
}

glm::vec2 GameDataModel::GetLoadoutSocketPosition(std::string_view fighterID,
                                                  std::string_view socketID) const {
    // Both the fighter and the socket must have an entry. A fighter with only one moved socket
    // still gets defaults for the others.
    if (const LoadoutSocketPositions* sockets = FindIn(loadoutSocketPositionsMap, fighterID)) {
        if (const Point2* point = FindIn(sockets->positions, socketID)) {
            return {point->x, point->y};
        }
    }
    return GetLoadoutSocketDefaultPosition(fighterID, socketID);
}

glm::vec2 GameDataModel::GetLoadoutSocketDefaultPosition(std::string_view fighterID,
                                                         std::string_view socketID) const {
    if (itemDatabase_ == nullptr)
        return {0, 0};
    return itemDatabase_->GetSocketPosition(fighterID, socketID).value_or(glm::vec2(0, 0));
}

} // namespace Vexa
