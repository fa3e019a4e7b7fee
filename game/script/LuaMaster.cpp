/*
 * Binds the component's data fields and, on Awake, adds a VexaLuaClient to its own object unless
 * one is already there, so a client placed by hand is not doubled.
 */
#include "game/script/LuaMaster.h"

#include "engine/core/GameObject.h"
#include "engine/data/Reflect.h"
#include "game/script/VexaLuaClient.h"

namespace Vexa {

ENGINE_REFLECT(LuaMaster, engine::Component, r) {
    r.Field("sourceFolder", &LuaMaster::sourceFolder)
        .Field("startupScript", &LuaMaster::startupScript)
        .Field("instructionBudget", &LuaMaster::instructionBudget)
        .Field("memoryCapMiB", &LuaMaster::memoryCapMiB)
        .Field("timeLimitMs", &LuaMaster::timeLimitMs);
}

void LuaMaster::Awake() {
    if (!GetComponent<VexaLuaClient>())
        gameObject().AddComponent<VexaLuaClient>();
}

} // namespace Vexa
