// The data loader: scenes, templates, data assets and project files read through the engine's
// data store, with every component and asset type of the game registered.
#include <string>
#include <vector>

#include "engine/core/DataError.h"
#include "engine/core/World.h"
#include "engine/data/DataStore.h"
#include "fuzz/DataArchive.h"
#include "fuzz/FuzzTarget.h"
#include "fuzz/ScratchDataRoot.h"

namespace Vexa::fuzz {

namespace {

class DataLoaderTarget final : public FuzzTarget {
public:
    DataLoaderTarget() : root_(GameDataRoot()) {}

    void Run(std::span<const std::uint8_t> input) override {
        const std::vector<DataFile> files = SplitDataArchive(AsText(input));
        std::vector<const DataFile*> written;
        for (const DataFile& file : files)
            if (root_.Write(file.path, file.text))
                written.push_back(&file);
        try {
            LoadAll(written);
        } catch (...) {
            // A finding: the next input (in the corpus replay) still starts from the game's data.
            root_.Restore();
            throw;
        }
        root_.Restore();
    }

private:
    // A fresh store each time: nothing read for one input is cached for the next. Bad data
    // must end in a DataError; anything else escapes as a finding.
    void LoadAll(const std::vector<const DataFile*>& files) {
        engine::DataStore store(world_, root_.path());
        try {
            store.LoadProject();
        } catch (const engine::DataError&) {
            return;
        }
        for (const DataFile* file : files) {
            try {
                Load(store, file->path);
            } catch (const engine::DataError&) {
            }
        }
    }

    void Load(engine::DataStore& store, std::string_view file) {
        const std::string_view name =
            file.substr(0, file.size() - std::string_view(".json").size());
        if (name.starts_with("templates/")) {
            store.Template(name.substr(std::string_view("templates/").size()));
        } else if (name.starts_with("assets/")) {
            store.Asset(name.substr(std::string_view("assets/").size()));
        } else if (file.starts_with("scenes/")) {
            for (const auto& [scene, sceneFile] : store.scenes())
                if (sceneFile == file)
                    store.BuildScene(world_, scene);
        }
    }

    engine::World world_;
    ScratchDataRoot root_;
};

} // namespace

std::unique_ptr<FuzzTarget> MakeDataLoaderTarget() {
    return std::make_unique<DataLoaderTarget>();
}

} // namespace Vexa::fuzz
