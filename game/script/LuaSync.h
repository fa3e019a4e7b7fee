#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/loadout/LoadoutSlot.h"

namespace engine {
class LuaHost;
class World;
} // namespace engine

namespace Vexa {

class Assembly;

// A fighter property's current level, written as "g_" + id.
struct LuaPropertyLevel {
    std::string_view id;
    int level = 0;
};

// The level of the loadout in one slot.
struct LuaSlotLevel {
    ELoadoutSlot slot = ELoadoutSlot::fighter;
    float level = 0;
};

// The loadout levels to publish: inside a level those of the player fighter's installed
// loadouts (current levels, fractional after in-level boosts), outside a level the equip levels
// of the selected fighter's assembly entries, in the assembly's order.
struct LuaLoadoutLevels {
    bool inLevel = false;
    std::vector<LuaSlotLevel> slots;
};

// The current level description's difficultyFactor0 … difficultyFactor4.
using LuaDifficultyFactors = std::array<float, 5>;

// The Lua globals the game keeps in step with the player's progress, all in the main state of
// VexaLuaClient::Instance. The game manager gathers the values and calls these; none of them
// aborts its caller: without a host they log (or, for the loadout table, do nothing), and a
// missing globalLoadoutSlotLevel table is logged and created.
class LuaSync {
public:
    static constexpr std::string_view kSlotLevelTable = "globalLoadoutSlotLevel";

    // "context_slot_" + the slot's name: the key of globalLoadoutSlotLevel and the value of
    // "context_loadoutSlot".
    static const std::string& SlotKey(ELoadoutSlot slot);

    // "g_" + id for every property, "g_difficulty", then SyncLoadoutDataToLua and
    // SyncLuaLevelDifficultyFactor.
    static void SyncLuaVariables(std::span<const LuaPropertyLevel> properties, int difficulty,
                                 const LuaLoadoutLevels& loadouts,
                                 const LuaDifficultyFactors* difficultyFactors);
    // "g_levelDifficultyFactor0" … "4"; nothing without a level description (null).
    static void SyncLuaLevelDifficultyFactor(const LuaDifficultyFactors* difficultyFactors);
    // globalLoadoutSlotLevel[SlotKey(slot)] = level for each entry, each logged first.
    static void SyncLoadoutDataToLua(const LuaLoadoutLevels& loadouts);
    // SyncLoadoutDataToLua, then FzExprManager::InvalidateContextAwareExpressions().
    static void InvalidatSlotLevels(const LuaLoadoutLevels& loadouts);

    // "g_player_hp", from the player fighter when it starts and whenever its hit points change.
    static void SetPlayerHP(float hp);

    // The live save record's property hook (GameDataModel::SetPropertyGlobalSink, installed by
    // VexaLuaClient): the global `propertyName` = value while the host exists. The record lets
    // only fighter property definition ids through. True when it wrote.
    static bool WritePropertyGlobal(const std::string& propertyName, int value);

    // The equip levels of an assembly's entries, in its order, as the out-of-level source of
    // SyncLoadoutDataToLua; no entries for no assembly.
    static LuaLoadoutLevels FromAssembly(const Assembly* assembly);
    // Inside a level: the current levels of the loadouts installed under the root of the
    // fighter tagged "Player", in hierarchy order; nullopt without such a fighter.
    static std::optional<LuaLoadoutLevels> InLevelLoadouts(const engine::World& world);

private:
    static engine::LuaHost* Host();
};

} // namespace Vexa
