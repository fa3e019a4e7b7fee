#pragma once

#include <filesystem>
#include <memory>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/lua/LuaHost.h"

namespace Vexa {

// The game's interpreter host: creates the main Lua state when it is added, points `require`,
// `dofile` and `loadfile` at the packaged sources (data/lua/), and runs the start-up script.
// `Instance` is the live host; expression values fall back to their constants while it is null.
class VexaLuaClient : public engine::Component {
    ENGINE_OBJECT(VexaLuaClient)
public:
    static constexpr std::string_view kStartupScript = "startup.lua";

    static inline VexaLuaClient* Instance = nullptr;

    ~VexaLuaClient() override;

    // Null only on a second client, which stays idle.
    engine::LuaHost* host() const { return host_.get(); }
    lua_State* mainState() const { return host_ ? host_->mainState() : nullptr; }
    const std::filesystem::path& sourceFolder() const { return sourceFolder_; }

    // The packaged sources: data/lua under the data root of the loaded data, else under
    // VEXA_DATA_ROOT, else the source tree's data/.
    static std::filesystem::path DefaultSourceFolder(const engine::World& world);

    void Awake() override;
    void OnDestroy() override;

private:
    std::unique_ptr<engine::LuaHost> host_;
    std::filesystem::path sourceFolder_;
};

} // namespace Vexa
