/*
 * Writes game state into the Lua globals that expression chunks read: property levels, difficulty
 * and its factors, slot levels and player HP. Slot levels are gathered from an Assembly or from
 * the Loadout components under the player, then stored under SlotKey names, the same keys an
 * evaluation puts in its context global. Each writer looks up the host itself and writes nothing
 * without one. Writing does not refresh cached results; only InvalidatSlotLevels does, and only
 * for context-aware values.
 */
#include "game/script/LuaSync.h"

#include "engine/core/ForEachComponentBelow.h"
#include "engine/core/World.h"
#include "engine/log/Format.h"
#include "engine/log/Log.h"
#include "engine/lua/LuaHost.h"
#include "game/combat/FighterBase.h"
#include "game/loadout/Assembly.h"
#include "game/loadout/Loadout.h"
#include "game/script/FzExprManager.h"
#include "game/script/VexaLuaClient.h"

namespace Vexa {

namespace {

constexpr std::string_view kSlotKeyPrefix = "context_slot_";
// Entry i receives factor i, so the order matters and LuaDifficultyFactors must have at least this
// many elements.
constexpr std::array<std::string_view, 5> kFactorGlobals = {
    "g_levelDifficultyFactor0", "g_levelDifficultyFactor1", "g_levelDifficultyFactor2",
    "g_levelDifficultyFactor3", "g_levelDifficultyFactor4"};

} // namespace

const std::string& LuaSync::SlotKey(ELoadoutSlot slot) {
    // Built once: evaluation of context-aware values asks for these on hot paths.
    static const auto keys = [] {
        // Built in EnumValues order, so an index found in `values` below also fits `keys`. A slot
        // named "fighter" gives "context_slot_fighter".
        std::vector<std::string> built;
        for (ELoadoutSlot s : engine::EnumValues<ELoadoutSlot>())
            built.push_back(std::string(kSlotKeyPrefix) + std::string(engine::EnumName(s)));
        return built;
    }();
    const auto values = engine::EnumValues<ELoadoutSlot>();
    for (std::size_t i = 0; i < values.size(); ++i)
        if (values[i] == slot)
            return keys[i];
    // A value without a name goes by its number, as the slot names in stored data do.
    static std::string unnamed;
    // An unnamed value 42 gives "context_slot_42". The string is shared, so the returned reference
    // shows this key only until the next unnamed slot is asked for.
    unnamed = engine::Format("{0}{1}", kSlotKeyPrefix, static_cast<int>(slot));
    return unnamed;
}

engine::LuaHost* LuaSync::Host() {
    return VexaLuaClient::Instance ? VexaLuaClient::Instance->host() : nullptr;
}

void LuaSync::SyncLuaVariables(std::span<const LuaPropertyLevel> properties, int difficulty,
                               const LuaLoadoutLevels& loadouts,
                               const LuaDifficultyFactors* difficultyFactors) {
    engine::LuaHost* host = Host();
    if (!host) {
        engine::Log::Error("[lua sync] no Lua interpreter host: the Lua globals are not written");
        return;
    }
    std::string name;
    for (const LuaPropertyLevel& property : properties) {
        // A property with id "armor" at level 3 sets g_armor to 3.
        name.assign("g_");
        name.append(property.id);
        host->SetGlobalInteger(name, property.level);
    }
    // Written after the loop, so it wins over a property whose id is "difficulty".
    host->SetGlobalInteger("g_difficulty", difficulty);
    SyncLoadoutDataToLua(loadouts);
    SyncLuaLevelDifficultyFactor(difficultyFactors);
}

void LuaSync::SyncLuaLevelDifficultyFactor(const LuaDifficultyFactors* difficultyFactors) {
    if (!difficultyFactors)
        return; // the globals keep their earlier values
    engine::LuaHost* host = Host();
    if (!host) {
        engine::Log::Error("[lua sync] no Lua interpreter host: difficulty factors not written");
        return;
    }
    for (std::size_t i = 0; i < kFactorGlobals.size(); ++i)
        host->SetGlobal(kFactorGlobals[i], (*difficultyFactors)[i]);
}

void LuaSync::SyncLoadoutDataToLua(const LuaLoadoutLevels& loadouts) {
    engine::LuaHost* host = Host();
    // Silent, since SyncLuaVariables has already logged a missing host before it gets here.
    if (!host)
        return;
    if (!host->HasGlobalTable(kSlotLevelTable)) {
        engine::Log::Error("[lua sync] {0} is not a table; creating it", kSlotLevelTable);
        host->CreateGlobalTable(kSlotLevelTable);
    }
    const std::string_view line = loadouts.inLevel
                                      ? "[lua sync] loadout Level (in level) {0} -> {1}"
                                      : "[lua sync] loadout Level (not in level) {0} -> {1}";
    // Only the listed slots are written: a slot not in the list keeps its earlier level in the
    // table, and for a duplicate the last entry wins.
    for (const LuaSlotLevel& entry : loadouts.slots) {
        const std::string& key = SlotKey(entry.slot);
        if (loadouts.inLevel)
            engine::Log::Info(line, key, entry.level);
        else
            engine::Log::Info(line, key, static_cast<int>(entry.level));
        host->SetTableNumber(kSlotLevelTable, key, entry.level);
    }
}

void LuaSync::InvalidatSlotLevels(const LuaLoadoutLevels& loadouts) {
    // The levels go in before the caches are dropped, so the next evaluation reads the new ones.
    SyncLoadoutDataToLua(loadouts);
    FzExprManager::InvalidateContextAwareExpressions();
}

// No cache is dropped, so a static value that read g_player_hp keeps its first result.
void LuaSync::SetPlayerHP(float hp) {
    if (engine::LuaHost* host = Host())
        host->SetGlobal("g_player_hp", hp);
}

bool LuaSync::WritePropertyGlobal(const std::string& propertyName, int value) {
    engine::LuaHost* host = Host();
    if (!host)
        return false;
    // The name is used as given, without the "g_" that SyncLuaVariables adds, so the caller must
    // pass the full global name.
    host->SetGlobalInteger(propertyName, value);
    return true;
}

// A null assembly or null equipment map gives an empty list, and null entries are skipped.
LuaLoadoutLevels LuaSync::FromAssembly(const Assembly* assembly) {
    LuaLoadoutLevels levels;
    if (!assembly || !assembly->itemEquipments)
        return levels;
    for (const auto& [key, equipment] : *assembly->itemEquipments)
        if (equipment)
            levels.slots.push_back({equipment->slot, static_cast<float>(equipment->equipLevel)});
    return levels;
}

std::optional<LuaLoadoutLevels> LuaSync::InLevelLoadouts(const engine::World& world) {
    const engine::GameObject* player = world.FindWithTag("Player");
    const FighterBase* fighter = player ? player->GetComponent<FighterBase>() : nullptr;
    // Nullopt means there is no object tagged "Player" or it has no FighterBase; a fighter without
    // a root still gives a list, with no slots.
    if (!fighter)
        return std::nullopt;
    LuaLoadoutLevels levels{.inLevel = true, .slots = {}};
    if (const engine::GameObject* root = fighter->GetRoot())
        engine::ForEachComponentBelow<Loadout>(*root, [&](const Loadout& loadout) {
            levels.slots.push_back({loadout.installedInSlot, loadout.Level()});
        });
    return levels;
}

} // namespace Vexa
