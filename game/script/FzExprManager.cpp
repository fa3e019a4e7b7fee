#include "game/script/FzExprManager.h"

#include "engine/data/Reflect.h"
#include "game/script/FzExprValue.h"

namespace Vexa {

ENGINE_REFLECT(FzExprManager, engine::Component, r) {}

// Never destroyed, so values in static storage may unregister after the others are gone.
std::vector<FzExprBase*>& FzExprManager::Registry() {
    static auto* registry = new std::vector<FzExprBase*>();
    return *registry;
}

std::size_t FzExprManager::Register(FzExprBase* value) {
    std::vector<FzExprBase*>& registry = Registry();
    // Values come and go with their owners all game long; when the list is about to grow and at
    // least half of it is dead, compact it first so its size follows the live values.
    if (registry.size() == registry.capacity() && registry.size() >= 64 &&
        dead_ * 2 >= registry.size())
        Clean();
    registry.push_back(value);
    return registry.size() - 1;
}

void FzExprManager::Unregister(std::size_t index) {
    Registry()[index] = nullptr;
    ++dead_;
}

void FzExprManager::Clean() {
    std::vector<FzExprBase*>& registry = Registry();
    std::size_t kept = 0;
    for (FzExprBase* value : registry) {
        if (!value)
            continue;
        value->registryIndex_ = kept;
        registry[kept++] = value;
    }
    registry.resize(kept);
    dead_ = 0;
}

void FzExprManager::InvalidateContextAwareExpressions() {
    Clean();
    for (FzExprBase* value : Registry())
        if (value->useContext)
            value->Invalidate();
}

} // namespace Vexa
