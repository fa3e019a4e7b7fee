-- Start-up script of the interpreter host: runs once, before the game manager writes its
-- globals. Expression chunks in templates and data assets read these globals.
--
-- This script and the modules it requires are trusted: they see the full libraries, and the
-- globals they define are what chunks read (chunks can read them but not change them). A chunk
-- without a loop of its own runs without the instruction budget, so the functions defined here
-- must stay bounded whatever a chunk passes them.

-- Loadout level per slot, keyed "context_slot_" .. slot name; the game rewrites the entries
-- whenever a loadout's level changes. Every slot starts at level 0.
globalLoadoutSlotLevel = {
    context_slot_rescurer = 0,
    context_slot_thruster = 0,
    context_slot_repairDrones = 0,
    context_slot_shield = 0,
    context_slot_cargo = 0,
    context_slot_striker0 = 0,
    context_slot_striker1 = 0,
    context_slot_magnet = 0,
    context_slot_fighter = 0,
}

-- The slot of the object a context-aware value is being evaluated for (set before each such
-- evaluation).
context_loadoutSlot = "context_slot_fighter"

-- Neutral values until the game manager writes the real ones.
g_difficulty = 0
g_player_hp = 0
for i = 0, 4 do
    _G["g_levelDifficultyFactor" .. i] = 1
end

-- The level of the evaluated object's slot: `return 10 + 5 * slotLevel()`.
function slotLevel()
    return globalLoadoutSlotLevel[context_loadoutSlot] or 0
end
