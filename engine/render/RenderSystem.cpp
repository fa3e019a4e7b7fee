/*
 * Runs a frame over one backend: Render draws the active cameras and then the overlay passes, and
 * EndOfFrame presents the result. For each camera, the world's registered renderers are filtered
 * by liveness, layer and bounds, sorted, and asked to submit their draws. The sort list and
 * geometry buffers are members reused from view to view, so one view must finish before the next
 * begins. The factory at the end chooses the backend and falls back to one that shows nothing.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderContext.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/Renderer.h"
#include "engine/render/SortingLayer.h"
#include "engine/render/SpriteAsset.h"
#include "engine/render/TextService.h"
#include "engine/render/null/NullRenderBackend.h"
#include "engine/render/sdl/SdlRenderBackend.h"

namespace engine {

namespace {

// Touching counts: a zero-width line or a point-sized sprite on the edge still draws.
bool Touches(const Rect& a, const Rect& b) {
    return a.xMax() >= b.xMin() && a.xMin() <= b.xMax() && a.yMax() >= b.yMin() &&
           a.yMin() <= b.yMax();
}

} // namespace

RenderSystem::RenderSystem(World& world, std::unique_ptr<RenderBackend> backend,
                           RenderConfig config)
    : world_(world), backend_(std::move(backend)), config_(std::move(config)),
      text_(std::make_unique<TextService>()) {
    backend_->SetTextService(text_.get());
}

RenderSystem::~RenderSystem() {
    // The backend may cache text pictures; it goes before the service that made them.
    backend_.reset();
}

TextService& RenderSystem::text() {
    return *text_;
}

void RenderSystem::AddOverlayPass(IOverlayPass& pass, int order) {
    // Adding a pass again moves it to its new order instead of drawing it twice.
    RemoveOverlayPass(pass);
    // upper_bound places a pass after those of equal order: adding order 5 to 0, 5, 8 puts it
    // between 5 and 8.
    const auto at = std::upper_bound(overlays_.begin(), overlays_.end(), order,
                                     [](int o, const Overlay& e) { return o < e.order; });
    overlays_.insert(at, {&pass, order});
}

void RenderSystem::RemoveOverlayPass(IOverlayPass& pass) {
    std::erase_if(overlays_, [&](const Overlay& e) { return e.pass == &pass; });
}

void RenderSystem::Render(World& world) {
    backend_->BeginFrame();
    lastDrawCount_ = 0;
    cameras_.clear();
    if (const RenderRegistry* registry = RenderRegistry::Find(world))
        for (Camera* camera : registry->cameras())
            if (camera->isActiveAndEnabled())
                cameras_.push_back(camera);
    // Lower depth draws first, so higher cameras paint over it. The stable sort keeps cameras of
    // equal depth in the order they went live.
    std::stable_sort(cameras_.begin(), cameras_.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    for (Camera* camera : cameras_)
        lastDrawCount_ += DrawCamera(*camera);
    lastCameraCount_ = cameras_.size();

    if (!overlays_.empty()) {
        const glm::ivec2 size = backend_->screenSize();
        ViewDesc view;
        view.targetSize = size;
        view.pixelRect = {0, 0, static_cast<float>(size.x), static_cast<float>(size.y)};
        // Screen space has y up from the bottom; target pixels run down from the top.
        view.viewToPixel = glm::mat3(1, 0, 0, 0, -1, 0, 0, static_cast<float>(size.y), 1);
        // View units are screen pixels here, so the same rectangle serves as the bounds.
        view.bounds = view.pixelRect;
        backend_->BeginView(view);
        RenderContext context(*backend_, view, vertices_, indices_);
        // A copy: a pass may add or remove passes while it draws.
        overlayBatch_.assign(overlays_.begin(), overlays_.end());
        for (const Overlay& overlay : overlayBatch_) {
            // An earlier pass may have removed this one during the frame, and its object may be
            // gone; the pointer is compared, never followed, until it is found in the live list.
            // Passes added meanwhile wait for the next frame.
            if (std::none_of(overlays_.begin(), overlays_.end(),
                             [&](const Overlay& e) { return e.pass == overlay.pass; }))
                continue;
            overlay.pass->DrawOverlay(context);
            // Keeps one pass's clip from cutting off the next.
            backend_->SetClipRect(std::nullopt);
        }
        backend_->EndView();
        lastDrawCount_ += context.drawCount();
    }
    // Lets EndOfFrame present once for each rendered frame and do nothing when no frame was
    // rendered since.
    framePending_ = true;
    ++frameCount_;
}

void RenderSystem::EndOfFrame(World&) {
    if (!framePending_)
        return;
    framePending_ = false;
    backend_->Present();
}

// Draws without beginning a frame or marking one pending, and leaves lastDrawCount_ as it was.
void RenderSystem::RenderCamera(Camera& camera) {
    DrawCamera(camera);
}

std::size_t RenderSystem::DrawCamera(const Camera& camera) {
    const ViewDesc view = camera.BuildView(backend_->screenSize());
    items_.clear();
    if (const RenderRegistry* registry = RenderRegistry::Find(camera.world()))
        for (const Renderer* renderer : registry->renderers()) {
            if (!renderer->isLive())
                continue;
            const int layer = renderer->gameObject().layer();
            // The range test comes first because shifting a 32-bit mask by a negative amount or by
            // 32 or more is undefined. Layer 3 passes a mask of 8, since 8 >> 3 leaves the lowest
            // bit set.
            if (layer < 0 || layer >= 32 || !((camera.cullingMask >> layer) & 1u))
                continue;
            Rect bounds;
            // bounds is meaningful only when GetBounds returns true; false leaves the renderer out
            // of this view.
            if (!renderer->GetBounds(bounds) || !Touches(bounds, view.bounds))
                continue;
            items_.push_back({renderer->sortingLayerID(), renderer->sortingOrder,
                              renderer->transform().position().z, renderer->creationSeq(),
                              renderer});
        }
    // Back to front within a layer and order: z = 5 is drawn before z = 2. The creation sequence
    // settles remaining ties, which is needed because the registry is unordered and std::sort is
    // not stable; otherwise equal items could swap places between frames.
    std::sort(items_.begin(), items_.end(), [](const SortItem& a, const SortItem& b) {
        if (a.layer != b.layer)
            return a.layer < b.layer;
        if (a.order != b.order)
            return a.order < b.order;
        if (a.depth != b.depth)
            return a.depth > b.depth;
        return a.sequence < b.sequence;
    });
    backend_->BeginView(view);
    RenderContext context(*backend_, view, vertices_, indices_);
    for (const SortItem& item : items_)
        item.renderer->Submit(context);
    // A clip set by a renderer would otherwise outlive this view.
    backend_->SetClipRect(std::nullopt);
    backend_->EndView();
    return context.drawCount();
}

bool RenderSystem::SaveScreenshot(const std::filesystem::path& path, std::string* error) {
    return CaptureFrame().SavePng(path, error);
}

std::unique_ptr<RenderSystem> CreateRenderSystem(World& world, RenderConfig config) {
    // Must come before the sorting layers load, since their path is built from the data root.
    if (!config.dataRoot.empty())
        SpriteAsset::SetDataRoot(config.dataRoot);
    SortingLayer::LoadFile(SpriteAsset::dataRoot() / "project" / "sortingLayers.json");
    const glm::ivec2 size(config.width, config.height);
    std::unique_ptr<RenderBackend> backend;
    if (!config.headless) {
        // The callback holds the world by reference, so the world must outlive the backend.
        backend = SdlRenderBackend::CreateWindowed(config, [&world] { world.Quit(); });
        if (!backend)
            Log::Warning("no display available; rendering headless");
    } else if (config.offscreen) {
        backend = SdlRenderBackend::CreateOffscreen(size);
        if (!backend)
            Log::Warning("cannot draw off screen; frames stay blank");
    }
    // Reached when headless without offscreen drawing, or when SDL gave no backend, so the render
    // system is never built on a null pointer.
    if (!backend) {
        auto null = std::make_unique<NullRenderBackend>(size);
        null->SetRecording(config.recordDraws);
        backend = std::move(null);
    }
    // config is moved only here, because the branches above still read it.
    return std::make_unique<RenderSystem>(world, std::move(backend), std::move(config));
}

} // namespace engine
