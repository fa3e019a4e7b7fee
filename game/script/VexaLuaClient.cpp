/*
 * Owns the game's Lua interpreter and publishes it through Instance. Awake settles the source
 * folder, script and limits, builds the host, connects the save record and the source loader, and
 * runs the script last. OnDestroy withdraws Instance before it frees the host. A second component
 * backs out of Awake early and leaves the first one's host alone.
 */
#include "game/script/VexaLuaClient.h"

#include "engine/core/FileSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/data/DataStore.h"
#include "engine/data/Reflect.h"
#include "engine/log/Log.h"
#include "engine/lua/LuaPackagedSources.h"
#include "game/persistence/GameDataModel.h"
#include "game/script/LuaMaster.h"
#include "game/script/LuaSync.h"

namespace Vexa {

ENGINE_REFLECT(VexaLuaClient, engine::Component, r) {}

// The comparison keeps an idle second client from clearing the live client's pointer when it goes.
VexaLuaClient::~VexaLuaClient() {
    if (Instance == this)
        Instance = nullptr;
}

std::filesystem::path VexaLuaClient::DefaultSourceFolder(const engine::World& world) {
    if (const auto* store = dynamic_cast<const engine::DataStore*>(world.sceneSource()))
        return store->root() / "lua";
    return engine::DefaultDataRoot() / "lua";
}

void VexaLuaClient::Awake() {
    if (Instance && Instance != this) {
        engine::Log::Warning("[lua] a second interpreter host on {0} stays idle",
                             gameObject().name());
        return;
    }
    // LuaMaster is optional: without one on this object the default folder, kStartupScript and the
    // host's own limits apply.
    const LuaMaster* master = GetComponent<LuaMaster>();
    sourceFolder_ = master && !master->sourceFolder.empty()
                        ? std::filesystem::path(master->sourceFolder)
                        : DefaultSourceFolder(world());
    const std::string startup = master ? master->startupScript : std::string(kStartupScript);

    host_ = std::make_unique<engine::LuaHost>();
    // The cap is widened before the shift from MiB to bytes, so 64 becomes 67108864 without
    // passing through a narrower type.
    if (master)
        host_->SetLimits({master->instructionBudget,
                          static_cast<std::size_t>(master->memoryCapMiB) << 20,
                          std::chrono::milliseconds(master->timeLimitMs)});
    // The live save record's fighter property values reach Lua through here from now on.
    GameDataModel::SetPropertyGlobalSink(&LuaSync::WritePropertyGlobal);
    host_->SetSourceLoader(engine::LuaPackagedSources(sourceFolder_).AsLoader());
    // Set before the script runs, so that code the script reaches can already find the host. It
    // stays set when the script is empty or fails.
    Instance = this;
    if (startup.empty())
        return;
    try {
        host_->RunFile(startup);
    } catch (const engine::LuaError& e) {
        // The state stays usable; the synchronisation recreates what the script did not.
        engine::Log::Error("[lua] start-up script failed: {0}", std::string_view(e.what()));
    }
}

void VexaLuaClient::OnDestroy() {
    if (Instance != this)
        return;
    Instance = nullptr;
    host_.reset();
}

} // namespace Vexa
