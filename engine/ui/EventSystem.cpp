/*
 * Turns touches and the left mouse button into pointer events on game objects. Each poll refreshes
 * the layouts, sorts the canvases topmost first, and passes the input through ProcessPointer,
 * which keeps one state per pointer id from press to release. Press, Move and Release look for
 * what lies under the pointer, canvases before 2D colliders, and call the handlers found from that
 * object upwards. Raycast reads the canvas list as CollectCanvases last left it, so that has to
 * run first.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/SystemRegistry.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/SdlInputSource.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/sdl/SdlRenderBackend.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiNavigator.h"

namespace engine::ui {

namespace {

// Presses closer together than this count as a double (or triple …) click.
constexpr double kMultiClickSeconds = 0.5;

bool Eligible(const Component& c) {
    return !c.isPendingDestroy() && c.isActiveAndEnabled();
}

// Calls `method` on every live handler of kind I on `object`; false when there is none.
template <class I>
bool Dispatch(GameObject& object, PointerEventData& data, void (I::*method)(PointerEventData&)) {
    // Collected first: a handler may add or remove components.
    I* handlers[16];
    // The array bounds the call: handlers of one kind beyond the sixteenth on an object are passed
    // over.
    std::size_t count = 0;
    for (const auto& c : object.components())
        if (auto* h = dynamic_cast<I*>(c.get()); h && Eligible(*c) && count < std::size(handlers))
            handlers[count++] = h;
    for (std::size_t k = 0; k < count; ++k)
        (handlers[k]->*method)(data);
    return count > 0;
}

// Applies the same test as Dispatch, so an object returned by FindHandler has a handler to call.
template <class I> bool HasHandler(const GameObject& object) {
    for (const auto& c : object.components())
        if (dynamic_cast<I*>(c.get()) && Eligible(*c))
            return true;
    return false;
}

// The first object from `start` upwards with a live handler of kind I.
template <class I> GameObject* FindHandler(GameObject* start) {
    for (GameObject* o = start; o; o = o->parent())
        if (HasHandler<I>(*o))
            return o;
    return nullptr;
}

// The nearest object with a handler takes the event and its ancestors do not hear of it. Returns
// that object, or null, so that Press can remember it.
template <class I>
GameObject* ExecuteHierarchy(GameObject* start, PointerEventData& data,
                             void (I::*method)(PointerEventData&)) {
    GameObject* target = FindHandler<I>(start);
    if (target)
        Dispatch(*target, data, method);
    return target;
}

// Does not climb: it reaches handlers on `target` itself, and a null target, such as an object
// that has since gone, is skipped.
template <class I>
void Execute(GameObject* target, PointerEventData& data, void (I::*method)(PointerEventData&)) {
    if (target)
        Dispatch(*target, data, method);
}

bool UsesCamera(const Canvas& canvas) {
    return canvas.effectiveRenderMode() != RenderMode::ScreenSpaceOverlay;
}

} // namespace

EventSystem::EventSystem(World& world) : world_(world) {
    SystemRegistry<EventSystem>::Add(this);
}

EventSystem::~EventSystem() {
    SystemRegistry<EventSystem>::Remove(this);
}

EventSystem& EventSystem::Install(World& world) {
    // A second call returns the system already installed, so callers need not check first.
    if (EventSystem* existing = For(&world))
        return *existing;
    auto& events =
        *static_cast<EventSystem*>(world.AddSystem(std::make_unique<EventSystem>(world)));
    // Comes after AddSystem, when For(&world) already finds the event system.
    UiNavigator::Install(world);
    return events;
}

EventSystem* EventSystem::For(const World* world) {
    return SystemRegistry<EventSystem>::For(world);
}

EventSystem* EventSystem::current() {
    return For(World::CurrentOrNull());
}

// The result points into pointers_; do not keep it across adding or erasing a pointer.
EventSystem::PointerState* EventSystem::State(int id) {
    for (PointerState& p : pointers_)
        if (p.data.pointerId == id)
            return &p;
    return nullptr;
}

const PointerEventData* EventSystem::FindPointer(int pointerId) const {
    for (const PointerState& p : pointers_)
        if (p.data.pointerId == pointerId)
            return &p.data;
    return nullptr;
}

// Uses the hit stored by each pointer's last Press or Move, without a new raycast. A pointer over
// a world collider does not count.
bool EventSystem::IsPointerOverUi() const {
    return std::any_of(pointers_.begin(), pointers_.end(), [](const PointerState& p) {
        return p.data.pointerCurrentRaycast.isUi && p.data.pointerCurrentRaycast.gameObject;
    });
}

bool EventSystem::IsPointerOverUi(int pointerId) const {
    const PointerEventData* data = FindPointer(pointerId);
    return data && data->pointerCurrentRaycast.isUi && data->pointerCurrentRaycast.gameObject;
}

std::span<Canvas* const> EventSystem::CanvasesTopmostFirst() {
    CollectCanvases();
    // The span views canvases_, which the next CollectCanvases rewrites.
    return canvases_;
}

// Sends down, up and click to `target` alone, with no raycast and no search upwards. The event
// data is local, so the tracked pointers and the multi-click count stay untouched.
void EventSystem::Click(GameObject& target, glm::vec2 screenPoint) {
    PointerEventData data;
    data.pointerId = kKeyPointerId;
    data.position = data.pressPosition = screenPoint;
    data.eligibleForClick = true;
    data.clickCount = 1;
    data.clickTime = world_.time().unscaledTime;
    data.pointerPress = &target;
    data.rawPointerPress = &target;
    data.pointerEnter = &target;
    // A handler may remove the object: each step looks it up again.
    const Ref<GameObject> object(&target);
    Dispatch(target, data, &IPointerDownHandler::OnPointerDown);
    if (GameObject* o = object.get())
        Dispatch(*o, data, &IPointerUpHandler::OnPointerUp);
    if (GameObject* o = object.get())
        Dispatch(*o, data, &IPointerClickHandler::OnPointerClick);
}

void EventSystem::CollectCanvases() {
    canvases_.clear();
    const std::span<Canvas* const> live = Canvas::Live(world_);
    for (Canvas* canvas : live)
        if (canvas->drawsItself() && canvas->isActiveAndEnabled())
            canvases_.push_back(canvas);
    const auto liveIndex = [&](const Canvas* c) {
        return std::find(live.begin(), live.end(), c) - live.begin();
    };
    // Topmost first: overlays cover everything the cameras draw.
    std::stable_sort(canvases_.begin(), canvases_.end(), [&](const Canvas* a, const Canvas* b) {
        const bool ca = UsesCamera(*a), cb = UsesCamera(*b);
        if (ca != cb)
            return !ca;
        if (!ca) {
            if (a->overlayOrder() != b->overlayOrder())
                return a->overlayOrder() > b->overlayOrder();
            // With equal orders, the canvas that went live later is on top.
            return liveIndex(a) > liveIndex(b);
        }
        const Camera* camA = a->eventCamera();
        const Camera* camB = b->eventCamera();
        // Higher depth is on top, and a canvas with no camera counts as depth 0. After that,
        // layer, order, position and age decide in turn.
        const float da = camA ? camA->depth : 0.0f, db = camB ? camB->depth : 0.0f;
        if (da != db)
            return da > db;
        if (a->sortingLayerID() != b->sortingLayerID())
            return a->sortingLayerID() > b->sortingLayerID();
        if (a->sortingOrder != b->sortingOrder)
            return a->sortingOrder > b->sortingOrder;
        // The smaller z goes first; if that ties as well, the newer canvas does.
        const float za = a->transform().position().z, zb = b->transform().position().z;
        if (za != zb)
            return za < zb;
        return a->creationSeq() > b->creationSeq();
    });
}

// The topmost graphic of `canvas` under `screenPoint`, as a hit; empty when there is none.
RaycastResult EventSystem::RaycastCanvas(const Canvas& canvas, glm::vec2 screenPoint) {
    // Canvas::Raycast writes the point only on a hit, so it is read only after the null test.
    glm::vec3 world;
    Graphic* g = canvas.Raycast(screenPoint, &world);
    if (!g)
        return {};
    RaycastResult hit;
    hit.gameObject = &g->gameObject();
    hit.camera = canvas.eventCamera();
    hit.worldPosition = world;
    hit.screenPosition = screenPoint;
    hit.isUi = true;
    return hit;
}

// Each canvas offers its topmost hit, and the first canvas with one wins. Relies on canvases_
// being sorted topmost first.
RaycastResult EventSystem::RaycastUi(glm::vec2 screenPoint) {
    for (const Canvas* canvas : canvases_)
        if (RaycastResult hit = RaycastCanvas(*canvas, screenPoint))
            return hit;
    return {};
}

RaycastResult EventSystem::RaycastWorld(glm::vec2 screenPoint) {
    const Physics2D* physics = world_.GetSystem<Physics2D>();
    const RenderRegistry* registry = RenderRegistry::Find(world_);
    if (!physics || !registry)
        return {};
    // Sorted in a copy, which leaves the registry's own order as it is.
    cameras_.assign(registry->cameras().begin(), registry->cameras().end());
    std::stable_sort(cameras_.begin(), cameras_.end(),
                     [](const Camera* a, const Camera* b) { return a->depth > b->depth; });
    for (Camera* camera : cameras_) {
        // A camera that renders into a texture has no place on the screen to be pointed at.
        if (!camera->isActiveAndEnabled() || camera->targetTexture)
            continue;
        const Rect r = camera->pixelRect();
        if (screenPoint.x < r.xMin() || screenPoint.x > r.xMax() || screenPoint.y < r.yMin() ||
            screenPoint.y > r.yMax())
            continue;
        const glm::vec3 world = camera->ScreenToWorldPoint({screenPoint, 0.0f});
        // Looks only at the layers this camera shows. If it finds nothing, the search goes on with
        // the camera of the next lower depth.
        if (Collider2D* collider = physics->OverlapPoint(glm::vec2(world), camera->cullingMask)) {
            RaycastResult hit;
            hit.gameObject = &collider->gameObject();
            hit.camera = camera;
            // The 2D query gives no depth, so z comes from the collider's own position.
            hit.worldPosition = {world.x, world.y, collider->transform().position().z};
            hit.screenPosition = screenPoint;
            return hit;
        }
    }
    return {};
}

// A UI hit hides the colliders behind it.
RaycastResult EventSystem::Raycast(glm::vec2 screenPoint) {
    if (RaycastResult ui = RaycastUi(screenPoint))
        return ui;
    return RaycastWorld(screenPoint);
}

// Gives at most one hit per canvas, topmost first, then at most one from the world. Unlike
// Raycast, it rebuilds the canvas list itself.
void EventSystem::RaycastAll(glm::vec2 screenPoint, std::vector<RaycastResult>& out) {
    out.clear();
    CollectCanvases();
    for (const Canvas* canvas : canvases_)
        if (RaycastResult hit = RaycastCanvas(*canvas, screenPoint))
            out.push_back(hit);
    if (RaycastResult hit = RaycastWorld(screenPoint))
        out.push_back(hit);
}

// Tells only the objects whose state changes. Moving from C in A/B/C to D in A/D finds A in
// common: C and B get an exit, then D an enter. A null target exits the whole chain.
void EventSystem::SetEnter(PointerEventData& data, GameObject* target) {
    GameObject* old = data.pointerEnter.get();
    if (old == target)
        return;
    GameObject* common = nullptr;
    for (GameObject* a = old; a && !common; a = a->parent())
        for (GameObject* b = target; b; b = b->parent())
            if (a == b) {
                common = a;
                break;
            }
    for (GameObject* o = old; o && o != common; o = o->parent())
        Dispatch(*o, data, &IPointerExitHandler::OnPointerExit);
    // Switched between the two loops: exit handlers still see the old object in pointerEnter,
    // enter handlers the new one.
    data.pointerEnter = target;
    for (GameObject* o = target; o && o != common; o = o->parent())
        Dispatch(*o, data, &IPointerEnterHandler::OnPointerEnter);
}

void EventSystem::Press(PointerEventData& data) {
    data.Reset();
    data.delta = {0.0f, 0.0f};
    data.pressPosition = data.position;
    data.eligibleForClick = true;
    // Set before the handlers run, so one of them can clear it to have the drag begin on the next
    // Move, whatever the distance.
    data.useDragThreshold = true;
    data.dragging = false;
    const RaycastResult hit = Raycast(data.position);
    data.pointerCurrentRaycast = hit;
    data.pointerPressRaycast = hit;
    GameObject* target = hit.gameObject.get();
    SetEnter(data, target);

    // The nearest down handler becomes the pressed object. Failing that, the nearest click handler
    // does, so an object that handles clicks alone can still be pressed.
    GameObject* press = ExecuteHierarchy(target, data, &IPointerDownHandler::OnPointerDown);
    if (!press)
        press = FindHandler<IPointerClickHandler>(target);
    const double now = world_.time().unscaledTime;
    // Measured from the previous press, not the first: presses on one object at 0.0, 0.3 and 0.9 s
    // count 1, 2, 1. A press on nothing, or on another object, starts again at 1.
    if (press && press == lastPress_.get() && now - lastPressTime_ < kMultiClickSeconds)
        ++lastClickCount_;
    else
        lastClickCount_ = 1;
    lastPress_ = press;
    lastPressTime_ = now;
    data.clickCount = lastClickCount_;
    data.clickTime = now;
    data.pointerPress = press;
    data.rawPointerPress = target;
    // Found separately from the pressed object, so a button inside a scroll view can be pressed
    // while the view stands ready to drag.
    data.pointerDrag = FindHandler<IDragHandler>(target);
    Execute(data.pointerDrag.get(), data,
            &IInitializePotentialDragHandler::OnInitializePotentialDrag);
}

void EventSystem::Move(PointerEventData& data) {
    data.Reset();
    const RaycastResult hit = Raycast(data.position);
    data.pointerCurrentRaycast = hit;
    SetEnter(data, hit.gameObject.get());
    GameObject* drag = data.pointerDrag.get();
    if (!drag)
        return;
    // Distance is taken from where the press began, so slow movement adds up: with a threshold of
    // 10, moves to 6 and then 12 pixels away begin the drag on the second.
    if (!data.dragging && (!data.useDragThreshold ||
                           glm::length(data.position - data.pressPosition) >= dragThreshold)) {
        // Called while `dragging` is still false. Clearing eligibleForClick afterwards is what
        // keeps the later release from clicking.
        Execute(drag, data, &IBeginDragHandler::OnBeginDrag);
        data.dragging = true;
        data.eligibleForClick = false;
        // The press goes to the drag: whatever took it (a button in a scroll view) is let go.
        GameObject* press = data.pointerPress.get();
        // An object that is both pressed and dragged keeps its press and gets its OnPointerUp at
        // the release.
        if (press && press != drag) {
            Execute(press, data, &IPointerUpHandler::OnPointerUp);
            data.pointerPress = nullptr;
            data.rawPointerPress = nullptr;
        }
    }
    // Runs in the same move that began the drag, but not while the pointer rests. The target is
    // read again because a begin handler may have removed it.
    if (data.dragging && data.delta != glm::vec2(0.0f))
        Execute(data.pointerDrag.get(), data, &IDragHandler::OnDrag);
}

// Handlers hear up, then click, then end of drag, then exit. A canceled pointer skips only the
// click, so whatever was pressed or dragged is still let go.
void EventSystem::Release(PointerEventData& data, bool canceled) {
    data.Reset();
    GameObject* press = data.pointerPress.get();
    Execute(press, data, &IPointerUpHandler::OnPointerUp);
    GameObject* clickHandler =
        FindHandler<IPointerClickHandler>(data.pointerCurrentRaycast.gameObject.get());
    // A click needs the nearest click handler under the pointer now to be the pressed object.
    // Sliding off and back still clicks as long as no drag began.
    if (!canceled && press && press == clickHandler && data.eligibleForClick)
        Execute(press, data, &IPointerClickHandler::OnPointerClick);
    if (data.dragging)
        Execute(data.pointerDrag.get(), data, &IEndDragHandler::OnEndDrag);
    data.dragging = false;
    // Cleared before the exit handlers run, which therefore see no press or drag.
    data.pointerPress = nullptr;
    data.rawPointerPress = nullptr;
    data.pointerDrag = nullptr;
    // A lifted finger is over nothing.
    SetEnter(data, nullptr);
}

void EventSystem::ProcessPointer(int id, glm::vec2 position, Phase phase) {
    PointerState* state = State(id);
    // A move from an unknown id counts as a press, so a pointer whose start was missed is still
    // picked up. A release or cancel from an unknown id is dropped below.
    if (phase == Phase::Press || (!state && phase == Phase::Move)) {
        // A new press on an id still held first cancels the old one, so its handlers get their up
        // and end of drag.
        if (state)
            Release(state->data, true);
        if (!state) {
            pointers_.emplace_back();
            state = &pointers_.back();
        }
        state->data = PointerEventData();
        state->data.pointerId = id;
        state->data.position = position;
        state->seen = true;
        Press(state->data);
        return;
    }
    if (!state)
        return;
    state->seen = true;
    // Must precede the next line, which overwrites the old position: from (10, 10) to (13, 10) the
    // delta is (3, 0).
    state->data.delta = position - state->data.position;
    state->data.position = position;
    // Runs before a release as well, so the last stretch of movement is dragged and the click is
    // judged at the final position.
    Move(state->data);
    if (phase == Phase::Release || phase == Phase::Cancel) {
        // Handlers do not add pointers, so the state is still in place.
        Release(State(id)->data, phase == Phase::Cancel);
        std::erase_if(pointers_, [id](const PointerState& p) { return p.data.pointerId == id; });
    }
}

void EventSystem::PollInput(World&) {
    // Fresh layouts and draw lists: the previous frame may have moved or removed elements.
    const std::span<Canvas* const> live = Canvas::Live(world_);
    // A copy, because a layout may switch canvases on or off and so change the live list.
    layoutScratch_.assign(live.begin(), live.end());
    for (Canvas* canvas : layoutScratch_)
        if (canvas->isRootCanvas())
            canvas->UpdateLayout();
    // After the layouts, and before input is handled, since Raycast reads this list.
    CollectCanvases();
    InputSystem* input = InputSystem::For(&world_);
    if (!input)
        return;
    // Pointers handled below are marked again; those left unmarked are canceled at the end.
    for (PointerState& p : pointers_)
        p.seen = false;
    const int touches = input->touchCount();
    for (int i = 0; i < touches; ++i) {
        const Touch touch = input->GetTouch(i);
        Phase phase = Phase::Move;
        switch (touch.phase) {
        case TouchPhase::Began:
            phase = Phase::Press;
            break;
        case TouchPhase::Moved:
        // A resting finger goes through Move too: it has to be marked as seen, and the elements
        // beneath it may have moved.
        case TouchPhase::Stationary:
            phase = Phase::Move;
            break;
        case TouchPhase::Ended:
            phase = Phase::Release;
            break;
        case TouchPhase::Canceled:
            phase = Phase::Cancel;
            break;
        }
        ProcessPointer(touch.fingerId, touch.position, phase);
    }
    if (!input->mouseDragsAsTouch()) {
        // The mouse is one pointer with a fixed id, so its press is found again in later frames.
        constexpr int kMouse = -1;
        const glm::vec2 mouse = input->mousePosition();
        if (input->GetMouseButtonDown(0))
            ProcessPointer(kMouse, mouse, Phase::Press);
        else if (input->GetMouseButton(0))
            ProcessPointer(kMouse, mouse, Phase::Move);
        // Not part of the chain above, so a button pressed and released within one frame gets both
        // its press and its release.
        if (input->GetMouseButtonUp(0))
            ProcessPointer(kMouse, mouse, Phase::Release);
    }
    // A pointer the input no longer reports went away without a release.
    for (std::size_t i = 0; i < pointers_.size();) {
        // The index advances only past a kept pointer; after an erase the next one has moved into
        // this slot.
        if (pointers_[i].seen) {
            ++i;
            continue;
        }
        const int id = pointers_[i].data.pointerId;
        Release(pointers_[i].data, true);
        std::erase_if(pointers_, [id](const PointerState& p) { return p.data.pointerId == id; });
    }
}

EventSystem& CreateUiSystem(World& world) {
    EventSystem& events = EventSystem::Install(world);
    RenderSystem* render = world.GetSystem<RenderSystem>();
    InputSystem* input = InputSystem::For(&world);
    // The mapping is set only when both the render back end and the input source are SDL ones. Its
    // functions hold a plain pointer to the render system, which must outlive their use.
    if (render && input && dynamic_cast<SdlRenderBackend*>(&render->backend()))
        if (auto* sdl = dynamic_cast<SdlInputSource*>(&input->source()))
            sdl->SetScreenMapping(
                {[render](glm::vec2 point) { return render->WindowToScreen(point); },
                 [render] { return glm::vec2(render->screenSize()); }});
    return events;
}

} // namespace engine::ui
