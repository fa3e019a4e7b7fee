#pragma once

#include <concepts>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/DataError.h"
#include "engine/core/SceneSource.h"
#include "engine/data/DataAsset.h"

namespace engine {

class GameObject;
class LoadContext;
struct RefSlot;
class World;

// Everything the engine loads from the data folder (formats in data/README.md): the project
// settings, the scene registry, scenes, templates and data assets. Templates and assets are
// loaded on first use and kept; templates are detached object trees on which no hook ever runs.
// Every error is a DataError naming the file (relative to the data root) and the JSON pointer,
// thrown from the load that met it; a failed load leaves no half-built template or asset behind.
class DataStore final : public SceneSource {
public:
    DataStore(World& world, std::filesystem::path root);
    ~DataStore() override;
    DataStore(const DataStore&) = delete;
    DataStore& operator=(const DataStore&) = delete;

    World& world() const { return world_; }
    const std::filesystem::path& root() const { return root_; }

    // Reads project/layers.json and project/tags.json into the world's settings and
    // project/scenes.json into the scene registry.
    void LoadProject();
    // Scene name → file relative to the data root.
    const std::map<std::string, std::string, std::less<>>& scenes() const { return scenes_; }
    // The registry's "boot" scene; throws DataError when none is set.
    const std::string& bootScene() const;

    // SceneSource
    bool HasScene(std::string_view name) const override;
    std::vector<std::unique_ptr<GameObject>> BuildScene(World& world,
                                                        std::string_view name) override;

    // The root of templates/<path>.json. Null only while that template's own root is still
    // being built (a reference back to it from the template it is an instance of).
    GameObject* Template(std::string_view path);
    // assets/<path>.json.
    DataAsset* Asset(std::string_view path);
    template <class T>
    requires std::derived_from<T, DataAsset> T* Asset(std::string_view path) {
        DataAsset* asset = Asset(path);
        if (T* typed = dynamic_cast<T*>(asset))
            return typed;
        FailAssetType(path, *asset, T::StaticType().name);
    }

    // Loads the project, every registered scene, and every scene, template and asset file
    // under the data root; throws one DataError listing every failure.
    void ValidateAll();

private:
    friend class LoadContext;
    struct TemplateEntry {
        std::unique_ptr<GameObject> root;
        // Set when the file is fully read; an instance of an incomplete template is a cycle.
        bool complete = false;
        // References in this template still waiting for another template's root.
        int waitingRefs = 0;
    };
    struct DeferredRef;
    using Adopt = std::function<GameObject&(std::unique_ptr<GameObject>)>;

    [[noreturn]] void FailAssetType(std::string_view path, const DataAsset& asset,
                                    std::string_view wanted) const;

    // Fails (through `from` when given) for a path that leaves its folder or a missing file.
    void CheckSource(std::string_view kind, std::string_view path, const std::string& file,
                     const LoadContext* from) const;
    // Loads (or finds) a template or asset; `from` is the context that referred to it, which
    // a missing file is reported against.
    TemplateEntry& RequireTemplate(std::string_view path, const LoadContext* from);
    DataAsset& RequireAsset(std::string_view path, const LoadContext* from);
    // {"template": ...} and {"asset": ...} values, from LoadContext::ReadRef.
    void ReadTemplateRef(std::string_view path, std::string_view component, const RefSlot& slot,
                         LoadContext& ctx);
    void ReadAssetRef(std::string_view path, const RefSlot& slot, LoadContext& ctx);

    std::vector<std::unique_ptr<GameObject>> BuildSceneFile(World& world, const std::string& file);
    nlohmann::json ReadFile(const LoadContext& ctx) const;
    GameObject& ReadObject(const nlohmann::json& value, LoadContext& ctx, World& world,
                           const Adopt& adopt);
    GameObject& ReadInstance(const nlohmann::json& value, LoadContext& ctx, World& world,
                             const Adopt& adopt);
    void ReadObjectSettings(const nlohmann::json& value, GameObject& object, LoadContext& ctx);
    void ReadComponents(const nlohmann::json& value, GameObject& object, LoadContext& ctx);
    void ReadOverrides(const nlohmann::json& value, GameObject& object, std::string_view path,
                       LoadContext& ctx);
    void ReadChildren(const nlohmann::json& value, GameObject& object, LoadContext& ctx,
                      World& world);

    // Runs one load. The outermost one resolves the references that had to wait, or, when
    // anything failed, forgets every template and asset it created.
    template <class F> auto Guarded(F&& body);
    void ResolveDeferred();
    void Rollback();

    World& world_;
    std::filesystem::path root_;
    std::map<std::string, std::string, std::less<>> scenes_;
    std::string bootScene_;
    std::map<std::string, TemplateEntry, std::less<>> templates_;
    std::map<std::string, std::unique_ptr<DataAsset>, std::less<>> assets_;

    int loadDepth_ = 0;
    std::vector<std::string> createdTemplates_;
    std::vector<std::string> createdAssets_;
    std::vector<DeferredRef> deferred_;
};

} // namespace engine
