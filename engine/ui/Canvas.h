#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Rect.h"
#include "engine/core/Ref.h"
#include "engine/log/EnumNames.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"

namespace engine {
class GameObject;
class RenderContext;
class World;
} // namespace engine

namespace engine::ui {

class Graphic;

// ScreenSpaceOverlay: drawn over everything after the cameras (an overlay pass of the render
// system), in screen pixels. ScreenSpaceCamera: covers the viewport of `worldCamera`, placed
// `planeDistance` in front of it in its world, and drawn by that camera among its renderers
// (sorted by sorting layer and order like sprites, so world objects in the UI and flying
// effects can sort above it, and a capture of the camera into a texture holds its UI); without
// a live camera it draws as an overlay. WorldSpace: a rectangle in the world that every camera
// seeing it draws.
enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };
ENGINE_ENUM_NAMES(RenderMode, ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace);

// The root of a UI tree. A root canvas owns the layout of everything below it: once a frame
// (after every LateUpdate) it sizes its own rectangle to the screen or camera viewport, runs
// the layout controllers top-down, places every RectTransform and collects the graphics to
// draw, in hierarchy order, with the clip rectangles of RectMask2D elements.
//
// A canvas below another one draws as part of it, unless it has `overrideSorting`: then it
// draws separately with its own sorting layer and order (the layout stays with the root).
//
// JSON fields (besides Renderer's "sortingLayerName" and "sortingOrder"): "renderMode",
// "worldCamera", "planeDistance", "overrideSorting", "scaleFactor" (used without a
// CanvasScaler).
class Canvas final : public Renderer, public IOverlayPass {
    ENGINE_OBJECT(Canvas)
public:
    Canvas() = default;
    Canvas(const Canvas& other);
    ~Canvas() override;

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    Ref<Camera> worldCamera;
    float planeDistance = 100.0f;
    bool overrideSorting = false;
    float scaleFactor = 1.0f;

    // The live canvases of `world`, in the order they went live.
    static std::span<Canvas* const> Live(const World& world);
    // Lays out every root canvas of `world` now.
    static void ForceUpdateCanvases(const World& world);

    bool isRootCanvas() const;
    Canvas* rootCanvas() const;
    // Root canvases and those with overrideSorting draw their own list.
    bool drawsItself() const { return isRootCanvas() || overrideSorting; }
    // The mode in force (the root's): camera mode without a live camera is an overlay.
    RenderMode effectiveRenderMode() const;
    // The camera pointer events on this canvas are seen through; null for an overlay.
    Camera* eventCamera() const;
    // Canvas units to screen pixels, as of the last layout.
    float effectiveScaleFactor() const;
    // The screen (or camera target) pixels the canvas covered at the last layout.
    Rect pixelRect() const;

    // Lays out the whole tree of the root canvas now (a nested canvas asks its root).
    void UpdateLayout();

    struct DrawEntry {
        Graphic* graphic;
        int clip; // index into clipRects(), -1 for none
    };
    // What this canvas draws, in order, as of its root's last layout. Valid during the frame.
    std::span<const DrawEntry> drawList() const { return entries_; }
    // Clip rectangles in world units (axis-aligned).
    std::span<const Rect> clipRects() const { return clips_; }
    // The topmost raycast target under `screenPoint` in this canvas's list, and where the
    // point lies in the world.
    Graphic* Raycast(glm::vec2 screenPoint, glm::vec3* worldPoint = nullptr) const;

    // Renderer: camera and world canvases go through the cameras.
    bool GetBounds(Rect& bounds) const override;
    void Submit(RenderContext& context) const override;
    // IOverlayPass
    void DrawOverlay(RenderContext& context) override;

    // The overlay pass order: sorting layer, then sorting order.
    int overlayOrder() const;

private:
    friend class CanvasLayout;

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void SyncOverlay();
    void Draw(RenderContext& context) const;
    void PlaceRoot();

    std::vector<DrawEntry> entries_;
    std::vector<Rect> clips_;
    float scale_ = 1.0f;
    Rect pixelRect_;
    RenderMode mode_ = RenderMode::ScreenSpaceOverlay;
    RenderSystem* overlayHost_ = nullptr;
    int registeredOrder_ = 0;
};

} // namespace engine::ui
