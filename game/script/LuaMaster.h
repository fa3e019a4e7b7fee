#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/lua/LuaLimiter.h"

namespace Vexa {

// Placed on a start-up object: when it is created it adds the interpreter host (VexaLuaClient)
// to its own object, which creates the main state and runs the start-up script.
class LuaMaster : public engine::Component {
    ENGINE_OBJECT(LuaMaster)
public:
    // Folder of the packaged Lua sources; empty means data/lua of the game's data.
    std::string sourceFolder;
    // Run from that folder when the host starts.
    std::string startupScript = "startup.lua";
    // Limits of one expression chunk run: Lua instructions, MiB the whole state may hold, and
    // milliseconds of wall-clock time.
    std::uint64_t instructionBudget = engine::LuaLimits{}.instructionBudget;
    std::uint32_t memoryCapMiB = static_cast<std::uint32_t>(engine::LuaLimits{}.memoryCap >> 20);
    std::uint32_t timeLimitMs = static_cast<std::uint32_t>(engine::LuaLimits{}.timeLimit.count());

    void Awake() override;
};

} // namespace Vexa
