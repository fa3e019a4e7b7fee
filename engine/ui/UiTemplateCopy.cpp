/*
 * Finds a template in the world's data store and instantiates it. A world without such a store
 * raises the same DataError as a failed load, so one handler logs both and null is returned.
 */
#include "engine/ui/UiTemplateCopy.h"

#include "engine/core/DataError.h"
#include "engine/data/DataStore.h"

namespace engine::ui {

GameObject* CopyUiTemplate(World& world, const std::string& path, std::string_view topic) {
    try {
        auto* store = dynamic_cast<DataStore*>(world.sceneSource());
        if (!store)
            throw DataError("no data store to load '" + path + "' from");
        if (const GameObject* original = store->Template(path))
            return world.Instantiate(*original);
    } catch (const DataError& e) {
        Log::Error("{0}: {1}", topic, e.what());
    }
    return nullptr;
}

} // namespace engine::ui
