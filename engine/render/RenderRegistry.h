#pragma once

#include <span>
#include <vector>

namespace engine {

class Camera;
class Renderer;
class World;

// The cameras and renderers of one world, so a frame never searches the scene for them. Cameras
// join when they go live (OnEnable) and leave when they stop (OnDisable). Renderers join at their
// first activation and leave when destroyed; one that is not live is passed over when drawing.
class RenderRegistry {
public:
    // Created on first use; lives as long as the process (it is empty once its world is gone).
    static RenderRegistry& For(const World& world);
    static RenderRegistry* Find(const World& world);

    void Add(Renderer& renderer);
    void Remove(Renderer& renderer);
    void Add(Camera& camera);
    void Remove(Camera& camera);

    // Unordered: removal swaps the last entry into the gap. Includes switched-off renderers
    // (Component::isLive tells).
    std::span<Renderer* const> renderers() const { return renderers_; }
    // In the order they went live.
    std::span<Camera* const> cameras() const { return cameras_; }

private:
    std::vector<Renderer*> renderers_;
    std::vector<Camera*> cameras_;
};

} // namespace engine
