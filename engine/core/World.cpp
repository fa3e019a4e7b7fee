/*
 * Sets up and tears down a world, and reports errors. The constructor makes the world current and
 * gives it a loaded active scene; the destructor removes objects before the services. A hook
 * exception is only logged, while a fatal report also asks the world to quit.
 */
#include "engine/core/World.h"

#include <exception>
#include <stdexcept>

#include "engine/core/Component.h"
#include "engine/log/Log.h"

namespace engine {

World::World(WorldOptions options) : random_(options.seed) {
    previous_ = current_;
    current_ = this;
    activeScene_ = NewScene("Untitled");
    activeScene_->loaded_ = true;
}

World::~World() {
    // Objects go first, with their hooks, while every service still exists.
    for (auto& scene : scenes_)
        while (!scene->roots_.empty())
            DestroyObjectNow(*scene->roots_.back());
    pendingLoads_.clear();
    sceneSource_.reset(); // templates: never awoken, so no hooks
    systems_.clear();
    // If another world has become current since, it stays so.
    if (current_ == this)
        current_ = previous_;
}

World& World::Current() {
    if (!current_)
        throw std::logic_error("no world exists");
    return *current_;
}

WorldSystem* World::AddSystem(std::unique_ptr<WorldSystem> system) {
    systems_.push_back(std::move(system));
    return systems_.back().get();
}

void World::ReportHookException(const Component& c, const char* hook) {
    const std::string& object = c.gameObjectOrNull() ? c.gameObject().name() : c.name();
    try {
        // Rethrows the exception being handled to learn its type, so call this only from within a
        // catch block, as CallHook does.
        throw;
    } catch (const std::exception& e) {
        Log::Error("Exception in {0}.{1} on '{2}': {3}", c.type().name, hook, object, e.what());
    } catch (...) {
        Log::Error("Exception in {0}.{1} on '{2}'", c.type().name, hook, object);
    }
}

void World::ReportFatal(std::string message) {
    Log::Error("{0}", message);
    // The first message is kept; later ones are only logged.
    if (!fatalError_)
        fatalError_ = std::move(message);
    quitRequested_ = true;
}

} // namespace engine
