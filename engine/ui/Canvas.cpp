/*
 * Lays out trees of UI objects, lists what each canvas draws, and serves drawing and hit tests
 * from those lists. A root canvas sizes and places itself, then one walk down its objects places
 * their rectangles and fills the lists. Nested canvases that sort on their own get a list in the
 * same walk. Painting reads a list forwards and hit testing reads it backwards, so both reflect
 * the last layout and need one to have run. Overlay canvases draw through a render system pass,
 * the others through Submit for a camera's view.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/Reflect.h"
#include "engine/render/RenderContext.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RatioFitter.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

// Layout runs after every other LateUpdate, so the frame's changes are in when it draws.
ENGINE_REFLECT(Canvas, Renderer, r) {
    r.Field("renderMode", &Canvas::renderMode);
    r.Field("worldCamera", &Canvas::worldCamera);
    r.Field("planeDistance", &Canvas::planeDistance);
    r.Field("overrideSorting", &Canvas::overrideSorting);
    r.Field("scaleFactor", &Canvas::scaleFactor, Above(0).Warn());
    r.ExecutionOrder(10000);
}

namespace {

// Keyed by the world's address. OnEnable and OnDisable create a world's list on demand, and an
// emptied list stays in the map.
std::unordered_map<const World*, std::vector<Canvas*>>& Registry() {
    static std::unordered_map<const World*, std::vector<Canvas*>> registry;
    return registry;
}

// Returns the first match in component order. It asks for the component's own enabled(), not
// isActiveAndEnabled(); the layout walk skips inactive children itself.
template <class T> T* EnabledOn(const GameObject& object) {
    for (const auto& c : object.components())
        if (auto* t = dynamic_cast<T*>(c.get()); t && t->enabled() && !t->isPendingDestroy())
            return t;
    return nullptr;
}

// The axis-aligned box around the corners in world x and y. A rotated rectangle gets a larger box:
// a unit square turned by 45° gives one about 1.41 wide.
Rect WorldBox(const RectTransform& rect) {
    glm::vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (const glm::vec3& c : rect.GetWorldCorners()) {
        lo = glm::min(lo, glm::vec2(c));
        hi = glm::max(hi, glm::vec2(c));
    }
    return Rect::MinMaxRect(lo.x, lo.y, hi.x, hi.y);
}

Rect Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
    // The upper edge is held at or above the lower one, so boxes that do not meet give an empty
    // rectangle instead of a negative size: x ranges 0 … 10 and 20 … 30 give 20 … 20.
    const float x1 = std::max(x0, std::min(a.xMax(), b.xMax()));
    const float y1 = std::max(y0, std::min(a.yMax(), b.yMax()));
    return Rect::MinMaxRect(x0, y0, x1, y1);
}

} // namespace

// The layout pass of one root canvas: top-down over its tree.
class CanvasLayout {
public:
    static void Run(Canvas& root) {
        // Must come first: it sets the scale_ and pixelRect_ read below and copied to nested
        // canvases in Visit.
        root.PlaceRoot();
        Reset(root);
        const RectTransform* rt = root.GetComponent<RectTransform>();
        const glm::vec2 size = root.pixelRect_.size() / root.scale_;
        // Without a RectTransform the area is centred on the origin: 1080 × 1920 pixels at scale 2
        // give 540 × 960 units starting at (-270, -480).
        const Rect rect = rt ? rt->rect() : Rect(-0.5f * size, size);
        Visit(root.gameObject(), rect, root, &root, std::nullopt);
    }

private:
    static void Reset(Canvas& canvas) {
        canvas.entries_.clear();
        canvas.clips_.clear();
    }

    // Compares with the last clip only, so neighbours under one mask share an index, while going
    // back to an earlier clip adds it again: clips A, A, B, A give 0, 0, 1, 2.
    static int ClipIndex(Canvas& canvas, const std::optional<Rect>& clip) {
        if (!clip)
            return -1;
        if (canvas.clips_.empty() || canvas.clips_.back() != *clip)
            canvas.clips_.push_back(*clip);
        return static_cast<int>(canvas.clips_.size()) - 1;
    }

    // `rect` is the object's own rectangle, already worked out by its parent. `drawer` and `clip`
    // are passed by value, so a change made here reaches the subtree but not the siblings. Parents
    // are listed before their children, which therefore draw on top.
    static void Visit(GameObject& object, const Rect& rect, Canvas& root, Canvas* drawer,
                      std::optional<Rect> clip) {
        if (&object != &root.gameObject())
            if (Canvas* nested = EnabledOn<Canvas>(object); nested && nested->overrideSorting) {
                // From here down, graphics go to the nested canvas's own list. It takes the root's
                // scale, pixel area and mode, and the clip inherited from masks above still
                // applies to it.
                drawer = nested;
                Reset(*nested);
                nested->scale_ = root.scale_;
                nested->pixelRect_ = root.pixelRect_;
                nested->mode_ = root.mode_;
            }
        RectTransform* rt = object.GetComponent<RectTransform>();
        // Has to precede the loop over the children, which reads what the group has set on them.
        if (rt)
            if (LayoutGroup* group = LayoutGroup::On(object))
                group->SetLayout(*rt);
        for (const auto& c : object.components())
            if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->isActiveAndEnabled() && rt)
                drawer->entries_.push_back({g, ClipIndex(*drawer, clip)});
        // Applied after the object's own graphics were listed, so a mask cuts its children but not
        // itself. A mask inside another can only narrow the clip.
        if (rt && EnabledOn<RectMask2D>(object)) {
            const Rect box = WorldBox(*rt);
            clip = clip ? Intersect(*clip, box) : box;
        }
        for (const auto& child : object.children()) {
            if (!child->activeSelf() || child->isPendingDestroy())
                continue;
            // A child without a RectTransform hands this default rectangle on to its own children.
            Rect childRect;
            if (RectTransform* crt = child->GetComponent<RectTransform>()) {
                // Both fitters run before the child is placed, so the size they set counts in this
                // same pass. With both on one child, the content fitter has the last word.
                if (const RatioFitter* f = EnabledOn<RatioFitter>(*child))
                    f->Fit(*crt, rect.size());
                if (const ContentSizeFitter* f = EnabledOn<ContentSizeFitter>(*child))
                    f->Fit(*crt, rect.size());
                // Also yields the child's rectangle, which becomes the parent rectangle one level
                // down.
                crt->LocalPositionIn(rect, &childRect);
                crt->Drive(rect);
            }
            Visit(*child, childRect, root, drawer, clip);
        }
    }
};

// Copies the settings only. Draw lists, scale and overlay registration start at their defaults, so
// the copy holds no pointers to the source's graphics and registers itself in its own OnEnable.
Canvas::Canvas(const Canvas& other)
    : Renderer(other), IOverlayPass(other), renderMode(other.renderMode),
      worldCamera(other.worldCamera), planeDistance(other.planeDistance),
      overrideSorting(other.overrideSorting), scaleFactor(other.scaleFactor) {}

Canvas::~Canvas() = default;

// The span views the registry's own vector, so it must not be held while a canvas is switched on
// or off. Looking up with find() keeps a mere query from adding a world.
std::span<Canvas* const> Canvas::Live(const World& world) {
    auto& registry = Registry();
    const auto it = registry.find(&world);
    if (it == registry.end())
        return {};
    return it->second;
}

void Canvas::ForceUpdateCanvases(const World& world) {
    // A copy: a layout controller may switch a canvas on or off.
    const std::vector<Canvas*> canvases(Live(world).begin(), Live(world).end());
    for (Canvas* canvas : canvases)
        if (canvas->isRootCanvas())
            canvas->UpdateLayout();
}

void Canvas::OnEnable() {
    Renderer::OnEnable();
    Registry()[&world()].push_back(this);
    SyncOverlay();
    // Lays out at once, so the draw list is filled before the next LateUpdate. For a nested canvas
    // this lays out the root's whole tree.
    UpdateLayout();
}

void Canvas::OnDisable() {
    std::erase(Registry()[&world()], this);
    if (overlayHost_)
        overlayHost_->RemoveOverlayPass(*this);
    // Forgetting the host makes SyncOverlay register again on the next enable, even if the order
    // has not changed.
    overlayHost_ = nullptr;
    entries_.clear();
    clips_.clear();
}

void Canvas::LateUpdate() {
    // Done for nested canvases too, because sortingOrder is a plain field whose changes are
    // noticed only by comparing here.
    SyncOverlay();
    if (isRootCanvas())
        CanvasLayout::Run(*this);
}

// Registers with the overlay passes whatever the render mode is; DrawOverlay decides at draw time,
// so a change of mode needs no new registration.
void Canvas::SyncOverlay() {
    RenderSystem* host = world().GetSystem<RenderSystem>();
    if (!host)
        return;
    const int order = overlayOrder();
    if (host == overlayHost_ && order == registeredOrder_)
        return;
    if (overlayHost_ && overlayHost_ != host)
        overlayHost_->RemoveOverlayPass(*this);
    host->AddOverlayPass(*this, order);
    overlayHost_ = host;
    registeredOrder_ = order;
}

int Canvas::overlayOrder() const {
    // Held to 16 bits so that an order cannot spill into the next layer: layer 0 ends at 32767 and
    // layer 1 starts at 65536 - 32768 = 32768.
    const int order = std::clamp(sortingOrder, -32768, 32767);
    return sortingLayerID() * 65536 + order;
}

// An enabled canvas anywhere above makes this one nested, with or without overrideSorting. Without
// a game object the answer is true.
bool Canvas::isRootCanvas() const {
    const GameObject* object = gameObjectOrNull();
    for (const GameObject* o = object ? object->parent() : nullptr; o; o = o->parent())
        if (EnabledOn<Canvas>(*o))
            return false;
    return true;
}

// Keeps climbing after a match, so the topmost enabled canvas wins; with none above, the canvas is
// its own root.
Canvas* Canvas::rootCanvas() const {
    Canvas* root = const_cast<Canvas*>(this);
    for (const GameObject* o = gameObject().parent(); o; o = o->parent())
        if (Canvas* c = EnabledOn<Canvas>(*o))
            root = c;
    return root;
}

// Worked out afresh on each call, while mode_ keeps the answer from the last layout. A nested
// canvas's own renderMode has no effect.
RenderMode Canvas::effectiveRenderMode() const {
    const Canvas* root = rootCanvas();
    if (root->renderMode == RenderMode::ScreenSpaceCamera) {
        const Camera* camera = root->worldCamera.get();
        return camera && camera->isActiveAndEnabled() ? RenderMode::ScreenSpaceCamera
                                                      : RenderMode::ScreenSpaceOverlay;
    }
    return root->renderMode;
}

Camera* Canvas::eventCamera() const {
    switch (effectiveRenderMode()) {
    case RenderMode::ScreenSpaceOverlay:
        return nullptr;
    case RenderMode::ScreenSpaceCamera:
        return rootCanvas()->worldCamera.get();
    case RenderMode::WorldSpace:
        if (Camera* camera = rootCanvas()->worldCamera.get())
            return camera;
        return Camera::main();
    }
    return nullptr;
}

float Canvas::effectiveScaleFactor() const {
    // Read from the root, because the layout does not fill scale_ in nested canvases without
    // overrideSorting.
    return rootCanvas()->scale_;
}

Rect Canvas::pixelRect() const {
    return rootCanvas()->pixelRect_;
}

void Canvas::UpdateLayout() {
    if (!gameObjectOrNull())
        return;
    Canvas* root = rootCanvas();
    CanvasLayout::Run(*root);
}

void Canvas::PlaceRoot() {
    mode_ = effectiveRenderMode();
    const Camera* camera = mode_ == RenderMode::ScreenSpaceCamera ? worldCamera.get() : nullptr;
    if (camera) {
        pixelRect_ = camera->pixelRect();
    } else {
        const RenderSystem* rs = world().GetSystem<RenderSystem>();
        // Without a render system the default configuration's size stands in for the screen.
        const glm::vec2 screen = rs ? glm::vec2(rs->screenSize())
                                    : glm::vec2(RenderConfig{}.width, RenderConfig{}.height);
        pixelRect_ = {0, 0, screen.x, screen.y};
    }
    const CanvasScaler* scaler = EnabledOn<CanvasScaler>(gameObject());
    scale_ = scaler ? scaler->ScaleFor(pixelRect_.size()) : scaleFactor;
    // Written as a negation so that NaN is caught too; scale_ is a divisor below and in
    // CanvasLayout::Run.
    if (!(scale_ > 0))
        scale_ = 1.0f;
    // A world-space canvas keeps its own transform and rectangle; only mode, scale and pixel area
    // are refreshed.
    if (mode_ == RenderMode::WorldSpace)
        return;

    RectTransform* rt = GetComponent<RectTransform>();
    glm::vec2 pivot{0.5f, 0.5f};
    if (rt) {
        pivot = rt->pivot();
        // Pixels divided by the scale, which the local scale below multiplies back: 1080 pixels at
        // scale 2 are 540 units.
        rt->SetDrivenValues({0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, pixelRect_.size() / scale_);
    }
    Transform& t = transform();
    glm::vec3 position;
    glm::quat rotation{1, 0, 0, 0};
    float worldScale = scale_;
    if (camera) {
        // The pivot serves as a viewport fraction, so the canvas's pivot lands at the same
        // fraction of the camera's view.
        position = camera->ViewportToWorldPoint({pivot, planeDistance});
        rotation = camera->transform().rotation();
        if (pixelRect_.height > 0)
            worldScale *= 2.0f * camera->orthographicSize / pixelRect_.height;
    } else {
        position = {pixelRect_.min() + pivot * pixelRect_.size(), 0.0f};
    }
    const Transform* parent = t.parent();
    const glm::vec3 parentScale = parent ? parent->lossyScale() : glm::vec3(1.0f);
    // Cancels the parent's scale: under a parent scaled by 2, a wanted scale of 1 becomes 0.5.
    const glm::vec3 localScale{worldScale / parentScale.x, worldScale / parentScale.y,
                               worldScale / parentScale.z};
    // Position, rotation and scale are written only when they differ, so a canvas at rest leaves
    // its Transform alone.
    if (t.position() != position)
        t.SetPosition(position);
    if (t.rotation() != rotation)
        t.SetRotation(rotation);
    if (t.localScale() != localScale)
        t.SetLocalScale(localScale);
}

bool Canvas::GetBounds(Rect& bounds) const {
    if (!drawsItself() || entries_.empty())
        return false;
    const Canvas* root = rootCanvas();
    if (root->mode_ == RenderMode::ScreenSpaceOverlay)
        return false;
    const RectTransform* rt = root->GetComponent<RectTransform>();
    if (!rt)
        return false;
    // The root's rectangle, also for a nested canvas with its own sorting.
    bounds = WorldBox(*rt);
    return true;
}

void Canvas::Submit(RenderContext& context) const {
    if (!drawsItself())
        return;
    const Canvas* root = rootCanvas();
    if (root->mode_ == RenderMode::ScreenSpaceOverlay)
        return;
    // Camera mode draws in the view of its own camera alone; a world-space canvas passes for
    // whichever view submits it.
    if (root->mode_ == RenderMode::ScreenSpaceCamera &&
        context.view().camera != root->worldCamera.get())
        return;
    Draw(context);
}

void Canvas::DrawOverlay(RenderContext& context) {
    // Tests the same mode_ as Submit, so a canvas draws by one path or the other, not both.
    if (drawsItself() && rootCanvas()->mode_ == RenderMode::ScreenSpaceOverlay)
        Draw(context);
}

void Canvas::Draw(RenderContext& context) const {
    int clip = -1;
    for (const DrawEntry& entry : entries_) {
        // Clip changes are sent only between runs of entries with the same index. The walk assumes
        // no clip is set at the start and clears its own at the end, so it does not leak into
        // later drawing.
        if (entry.clip != clip) {
            clip = entry.clip;
            if (clip < 0)
                context.SetClipRect(std::nullopt);
            else
                context.SetClipRect(clips_[static_cast<std::size_t>(clip)]);
        }
        entry.graphic->Submit(context);
    }
    if (clip >= 0)
        context.SetClipRect(std::nullopt);
}

Graphic* Canvas::Raycast(glm::vec2 screenPoint, glm::vec3* worldPoint) const {
    const Camera* camera = eventCamera();
    // Backwards, because what was drawn last lies on top.
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
        Graphic* g = it->graphic;
        // Checked again, as a graphic may have been switched off since the layout listed it.
        if (!g->raycastTarget || !g->isActiveAndEnabled())
            continue;
        const RectTransform* rt = g->rectTransform();
        if (!rt)
            continue;
        const glm::vec3 world =
            RectTransformUtility::ScreenPointToWorldPoint(*rt, screenPoint, camera);
        if (it->clip >= 0) {
            const Rect& clip = clips_[static_cast<std::size_t>(it->clip)];
            if (world.x < clip.xMin() || world.x > clip.xMax() || world.y < clip.yMin() ||
                world.y > clip.yMax())
                continue;
        }
        // Tested in the element's local space, so rotation and scale need no special case. Edges
        // count as inside.
        const glm::vec2 local = glm::vec2(rt->transform().InverseTransformPoint(world));
        const Rect r = rt->rect();
        if (local.x < r.xMin() || local.x > r.xMax() || local.y < r.yMin() || local.y > r.yMax())
            continue;
        // The graphic may refuse the point, and the search then goes on with what lies beneath.
        if (!g->Raycast(local))
            continue;
        if (worldPoint)
            *worldPoint = world;
        return g;
    }
    return nullptr;
}

} // namespace engine::ui
