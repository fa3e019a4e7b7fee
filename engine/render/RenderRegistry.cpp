/*
 * Keeps one registry per world in a function-local map, holding plain pointers to renderers and
 * cameras that remove themselves. For creates a missing entry while Find only looks, so drawing a
 * world without renderers adds nothing. Renderers carry their own slot index, which makes leaving
 * cheap; cameras are searched for instead, which keeps their order.
 */
#include "engine/render/RenderRegistry.h"

#include <algorithm>
#include <memory>
#include <unordered_map>

#include "engine/render/Renderer.h"

namespace engine {

namespace {
std::unordered_map<const World*, std::unique_ptr<RenderRegistry>>& Registries() {
    static std::unordered_map<const World*, std::unique_ptr<RenderRegistry>> registries;
    return registries;
}
} // namespace

RenderRegistry& RenderRegistry::For(const World& world) {
    auto& slot = Registries()[&world];
    if (!slot)
        slot = std::make_unique<RenderRegistry>();
    return *slot;
}

RenderRegistry* RenderRegistry::Find(const World& world) {
    auto& registries = Registries();
    auto it = registries.find(&world);
    return it == registries.end() ? nullptr : it->second.get();
}

void RenderRegistry::Add(Renderer& renderer) {
    if (renderer.registryIndex_ >= 0)
        return;
    renderer.registryIndex_ = static_cast<int>(renderers_.size());
    renderers_.push_back(&renderer);
}

// The index is checked against the stored pointer, so a renderer held elsewhere or already removed
// is left alone. Removing B from [A, B, C] gives [A, C], with C now at index 1.
void RenderRegistry::Remove(Renderer& renderer) {
    const int index = renderer.registryIndex_;
    if (index < 0 || index >= static_cast<int>(renderers_.size()) ||
        renderers_[static_cast<std::size_t>(index)] != &renderer)
        return;
    Renderer* last = renderers_.back();
    renderers_[static_cast<std::size_t>(index)] = last;
    last->registryIndex_ = index;
    renderers_.pop_back();
    // Must come last: when the renderer is itself the last entry, the swap above has just written
    // its old index back.
    renderer.registryIndex_ = -1;
}

void RenderRegistry::Add(Camera& camera) {
    if (std::find(cameras_.begin(), cameras_.end(), &camera) == cameras_.end())
        cameras_.push_back(&camera);
}

void RenderRegistry::Remove(Camera& camera) {
    std::erase(cameras_, &camera);
}

} // namespace engine
