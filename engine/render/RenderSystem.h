#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/WorldSystem.h"
#include "engine/render/DrawCommand.h"
#include "engine/render/Image.h"
#include "engine/render/RenderBackend.h"

namespace engine {

class Camera;
class RenderContext;
class Renderer;
class TextService;
class World;

struct RenderConfig {
    // No window. Draws are then recorded by the null backend, or with `offscreen` drawn into
    // memory by SDL's software renderer, the same pictures a window shows.
    bool headless = false;
    bool offscreen = false;
    // For the null backend: keep a record of every draw (what tests read). A run that nobody
    // inspects turns it off and pays for no records and no geometry.
    bool recordDraws = true;
    // Logical size of the window, and of the screen of a headless run.
    int width = 540;
    int height = 960;
    std::string title = "Vexa";
    // Sprites and project/sortingLayers.json are read from here; empty keeps the defaults.
    std::filesystem::path dataRoot;
};

// Something drawn after every camera, in screen space (pixels from the bottom left of the play
// area): the UI toolkit's canvases. Passes draw in ascending order, then in the order added.
class IOverlayPass {
public:
    virtual ~IOverlayPass() = default;
    virtual void DrawOverlay(RenderContext& context) = 0;
};

// The world's drawing service. In the Render phase it draws every enabled camera by depth
// (each into its target or the screen), then the overlay passes; at the end of the frame it
// presents, so end-of-frame routines can still capture the frame.
class RenderSystem final : public WorldSystem {
public:
    RenderSystem(World& world, std::unique_ptr<RenderBackend> backend, RenderConfig config = {});
    ~RenderSystem() override;
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    World& world() const { return world_; }
    RenderBackend& backend() const { return *backend_; }
    const RenderConfig& config() const { return config_; }
    glm::ivec2 screenSize() const { return backend_->screenSize(); }
    glm::vec2 WindowToScreen(glm::vec2 windowPoint) const {
        return backend_->WindowToScreen(windowPoint);
    }
    // The shared text rasteriser (DejaVu Sans, then WenQuanYi Micro Hei), opened on first use.
    TextService& text();

    // The pass is not owned; remove it before it is destroyed.
    void AddOverlayPass(IOverlayPass& pass, int order = 0);
    void RemoveOverlayPass(IOverlayPass& pass);

    // Draws one camera now (Camera::Render).
    void RenderCamera(Camera& camera);
    // The last frame drawn; blank and of the configured size with the null backend.
    Image CaptureFrame() { return backend_->CaptureFrame(); }
    bool SaveScreenshot(const std::filesystem::path& path, std::string* error = nullptr);

    // Frames drawn so far, and what the last one held.
    std::int64_t frameCount() const { return frameCount_; }
    std::size_t lastCameraCount() const { return lastCameraCount_; }
    std::size_t lastDrawCount() const { return lastDrawCount_; }

    // WorldSystem
    void Render(World& world) override;
    void EndOfFrame(World& world) override;

private:
    struct Overlay {
        IOverlayPass* pass;
        int order;
    };
    struct SortItem {
        int layer;
        int order;
        float depth;
        std::uint64_t sequence;
        const Renderer* renderer;
    };

    std::size_t DrawCamera(const Camera& camera);

    World& world_;
    std::unique_ptr<RenderBackend> backend_;
    RenderConfig config_;
    std::unique_ptr<TextService> text_;
    std::vector<Overlay> overlays_;
    std::vector<Overlay> overlayBatch_;
    // Reused every frame so drawing allocates nothing once warm.
    std::vector<Camera*> cameras_;
    std::vector<SortItem> items_;
    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
    bool framePending_ = false;
    std::int64_t frameCount_ = 0;
    std::size_t lastCameraCount_ = 0;
    std::size_t lastDrawCount_ = 0;
};

// The one way the program makes its renderer: the SDL window; with `headless` the off-screen
// software renderer when asked for, else the null backend. When no window can be opened ("no
// display available; rendering headless") or no off-screen target made, the null backend.
std::unique_ptr<RenderSystem> CreateRenderSystem(World& world, RenderConfig config);

} // namespace engine
