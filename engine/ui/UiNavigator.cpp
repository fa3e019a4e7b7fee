/*
 * Turns key, stick and pointer input into a focus kept per root canvas and frames the focused
 * button with a ring. A poll reads an intent, has Look find the topmost canvas with buttons in
 * reach, lets Apply change that canvas's Memory, looks again and ends in UpdateVisuals. Look fills
 * buttons_ and rects_, which share indexes, and the index-based methods work on those lists, so a
 * successful Look has to come before them. Move, Step, Submit and Focus take the same path without
 * reading any input.
 */
#include "engine/ui/UiNavigator.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>

#include "engine/core/DataError.h"
#include "engine/core/GameObject.h"
#include "engine/core/SystemRegistry.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/DataStore.h"
#include "engine/input/InputSystem.h"
#include "engine/log/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace engine::ui {

namespace {

// The button's rectangle on the screen, through the camera its canvas is seen with.
Rect ScreenRect(const RectTransform& rect, const Camera* camera) {
    // Starting lo at the largest float and hi at the lowest lets the first corner replace both.
    // The result is the upright box around the projected corners: corners at (0, 5), (5, 0), (10,
    // 5) and (5, 10) give 0 to 10 on both axes.
    glm::vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (const glm::vec3& corner : rect.GetWorldCorners()) {
        const glm::vec2 p = RectTransformUtility::WorldToScreenPoint(camera, corner);
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return Rect::MinMaxRect(lo.x, lo.y, hi.x, hi.y);
}

// Times add up frame by frame: a repeat due at the very time a frame lands on is due then.
constexpr double kTimeSlack = 1e-6;

bool InReach(const Button& button) {
    return button.navigable && button.IsInteractable() && !button.isPendingDestroy() &&
           !button.gameObject().isPendingDestroy();
}

} // namespace

UiNavigator::UiNavigator(World& world) : world_(world), ring_(world) {
    SystemRegistry<UiNavigator>::Add(this);
}

UiNavigator::~UiNavigator() {
    SystemRegistry<UiNavigator>::Remove(this);
}

UiNavigator& UiNavigator::Install(World& world) {
    if (UiNavigator* existing = For(&world))
        return *existing;
    return *static_cast<UiNavigator*>(world.AddSystem(std::make_unique<UiNavigator>(world)));
}

UiNavigator* UiNavigator::For(const World* world) {
    return SystemRegistry<UiNavigator>::For(world);
}

UiNavigator* UiNavigator::current() {
    return For(World::CurrentOrNull());
}

// --- Settings --------------------------------------------------------------------------------

const UiNavigationSettings& UiNavigator::settings() const {
    // The override wins over the data, and the data over the built-in values. An override is a
    // borrowed pointer, so it has to stay alive until it is replaced or reset to null.
    if (override_)
        return *override_;
    return data_ ? *data_ : builtIn_;
}

void UiNavigator::LoadDataSettings() {
    if (dataLooked_)
        return;
    // Set before the checks, so a missing store, a missing file or a bad asset is dealt with once
    // and not logged again on every frame that shows the ring.
    dataLooked_ = true;
    auto* store = dynamic_cast<DataStore*>(world_.sceneSource());
    if (!store)
        return;
    const std::string path = UiNavigationSettings::kAssetPath;
    if (!std::filesystem::exists(store->root() / "assets" / (path + ".json")))
        return;
    try {
        data_ = store->Asset<UiNavigationSettings>(path);
    } catch (const DataError& e) {
        // The keys still work with the built-in look; the message names the file and field.
        Log::Error("{0}", e.what());
    }
    if (data_ && data_->ringSprite.empty()) {
        // Without a picture the ring would be a solid block over the button.
        Log::Error("assets/{0}.json: /ringSprite: the focus ring needs a sprite", path);
        data_ = nullptr;
    }
}

// --- Input -----------------------------------------------------------------------------------

void UiNavigator::ResolveBindings(const InputSystem& input) {
    // The indexes hold for one bindings version. PollInput compares the stored version with the
    // input system's and calls this again when they differ.
    bindingsVersion_ = input.bindingsVersion();
    horizontal_ = input.FindAxis("UiHorizontal");
    vertical_ = input.FindAxis("UiVertical");
    submit_ = input.FindButton("Submit");
    next_ = input.FindButton("FocusNext");
    previous_ = input.FindButton("FocusPrevious");
}

void UiNavigator::RememberPointerPresses(const InputSystem& input) {
    const EventSystem* events = EventSystem::For(&world_);
    if (!events)
        return;
    const auto remember = [&](const PointerEventData* pointer) {
        GameObject* pressed = pointer ? pointer->pointerPress.get() : nullptr;
        Button* button = pressed ? pressed->GetComponent<Button>() : nullptr;
        const Canvas* canvas = button ? pressed->GetComponentInParent<Canvas>() : nullptr;
        if (!canvas || !InReach(*button))
            return;
        // Memories are kept by root canvas, as scope_ is, so a press inside a nested canvas has to
        // be filed under its root to be found again.
        Memory& memory = MemoryFor(*canvas->rootCanvas());
        memory.button = button;
        // The stored centre may belong to another button. With it dropped, a pressed button that
        // goes away before a look records its place hands the focus to the default, not to a
        // neighbour of the earlier one.
        memory.hasCenter = false;
    };
    for (int i = 0; i < input.touchCount(); ++i)
        if (const Touch touch = input.GetTouch(i); touch.phase == TouchPhase::Began)
            remember(events->FindPointer(touch.fingerId));
    if (!input.mouseDragsAsTouch() && input.GetMouseButtonDown(0))
        remember(events->FindPointer(-1));
}

bool UiNavigator::PointerPressed(const InputSystem& input) const {
    for (int b = 0; b < 3; ++b)
        if (input.GetMouseButtonDown(b))
            return true;
    for (int i = 0; i < input.touchCount(); ++i)
        if (input.GetTouch(i).phase == TouchPhase::Began)
            return true;
    return false;
}

bool UiNavigator::ReadDirection(const InputSystem& input, NavDirection& direction) const {
    const float x = input.GetAxisRaw(horizontal_);
    const float y = input.GetAxisRaw(vertical_);
    const float threshold = settings().stickThreshold;
    // The zero test matters when the threshold is 0: without it a stick at rest would pass and
    // count as Down.
    if (std::max(std::abs(x), std::abs(y)) < threshold || (x == 0 && y == 0))
        return false;
    // The larger axis wins and a tie goes to the vertical: (0.8, -0.5) is Right, (0.6, 0.6) is Up.
    if (std::abs(x) > std::abs(y))
        direction = x > 0 ? NavDirection::Right : NavDirection::Left;
    else
        direction = y > 0 ? NavDirection::Up : NavDirection::Down;
    return true;
}

bool UiNavigator::PressedDirection(const InputSystem& input, NavDirection& direction) const {
    if (const int x = input.GetAxisPressDirection(horizontal_)) {
        direction = x > 0 ? NavDirection::Right : NavDirection::Left;
        return true;
    }
    if (const int y = input.GetAxisPressDirection(vertical_)) {
        direction = y > 0 ? NavDirection::Up : NavDirection::Down;
        return true;
    }
    return false;
}

UiNavigator::Intent UiNavigator::ReadIntent(const InputSystem& input, NavDirection& direction) {
    // The held direction is tracked every frame, whatever else is pressed. A key that went
    // down counts even when it is up again already (a tap between two frames).
    Intent move = Intent::None;
    NavDirection d{};
    const double now = world_.time().unscaledTime;
    if (PressedDirection(input, d)) {
        holding_ = true;
        held_ = d;
        nextRepeat_ = now + settings().repeatDelay;
        move = Intent::Move;
        direction = d;
    } else if (ReadDirection(input, d)) {
        // No press was reported but the direction is new, as when a held stick rolls from Right to
        // Up: it moves at once and waits the full delay again.
        if (!holding_ || d != held_) {
            holding_ = true;
            held_ = d;
            nextRepeat_ = now + settings().repeatDelay;
            move = Intent::Move;
        } else if (now + kTimeSlack >= nextRepeat_) {
            // Adding to the due time, not to now, keeps late frames from slowing the rhythm. With
            // an interval of 0.1 and a repeat due at 1.00, a frame at 1.02 sets 1.10; a frame at
            // 1.35 finds 1.10 already past and sets 1.45.
            nextRepeat_ += settings().repeatInterval;
            // After a long frame: one step now, not a burst.
            if (nextRepeat_ <= now + kTimeSlack)
                nextRepeat_ = now + settings().repeatInterval;
            move = Intent::Move;
        }
        direction = d;
    } else {
        holding_ = false;
    }
    // Buttons outrank the move: in a frame with both, the step is dropped, though the hold state
    // above has already been updated.
    if (input.GetButtonDown(submit_))
        return Intent::Submit;
    if (input.GetButtonDown(next_)) {
        const bool shift = input.GetKey(Key::LeftShift) || input.GetKey(Key::RightShift);
        return shift ? Intent::Previous : Intent::Next;
    }
    if (input.GetButtonDown(previous_))
        return Intent::Previous;
    return move;
}

// --- The scope -------------------------------------------------------------------------------

bool UiNavigator::Look(bool inPoll) {
    // Cleared first, so a failed look leaves no scope and no button pointers from an earlier
    // frame.
    scope_ = nullptr;
    buttons_.clear();
    rects_.clear();
    EventSystem* events = EventSystem::For(&world_);
    if (!events)
        return false;
    roots_.clear();
    const std::span<Canvas* const> canvases =
        inPoll ? events->polledCanvases() : events->CanvasesTopmostFirst();
    for (Canvas* canvas : canvases) {
        Canvas* root = canvas->rootCanvas();
        if (std::find(roots_.begin(), roots_.end(), root) != roots_.end())
            continue;
        roots_.push_back(root);
        scratch_.clear();
        root->gameObject().GetComponentsInChildren(scratch_);
        const Camera* camera = root->eventCamera();
        for (Button* button : scratch_) {
            const RectTransform* rect = button->GetComponent<RectTransform>();
            if (!rect || !InReach(*button))
                continue;
            const Rect screen = ScreenRect(*rect, camera);
            // A button with no area on screen cannot be framed. Skipping it before both pushes
            // keeps buttons_[i] and rects_[i] on the same button.
            if (screen.width <= 0 || screen.height <= 0)
                continue;
            buttons_.push_back(button);
            rects_.push_back(screen);
        }
        // The first root with a button in reach ends the search; a window on top without one
        // leaves the keys to the canvas below it.
        if (!buttons_.empty()) {
            scope_ = root;
            scopeScale_ = root->effectiveScaleFactor();
            return true;
        }
    }
    return false;
}

// The returned reference points into a vector, so it holds only until a later call adds an entry.
// Entries of vanished canvases are cleared out when a new canvas comes, which keeps the list from
// growing with every window opened.
UiNavigator::Memory& UiNavigator::MemoryFor(Canvas& canvas) {
    for (Memory& m : memories_)
        if (m.canvas.get() == &canvas)
            return m;
    std::erase_if(memories_, [](const Memory& m) { return !m.canvas; });
    memories_.push_back({&canvas, nullptr, {}, false});
    return memories_.back();
}

// More than a lookup, as it writes its result back. While the remembered button is in reach its
// centre is refreshed, so the memory follows a button that moves. When it is not, the button
// nearest to the last centre becomes the remembered one. Without a centre either, -1 says that
// this canvas has no focus yet.
int UiNavigator::CurrentIndex() {
    if (!scope_)
        return -1;
    Memory& memory = MemoryFor(*scope_);
    const auto it = std::find(buttons_.begin(), buttons_.end(), memory.button.get());
    int index = -1;
    if (memory.button && it != buttons_.end())
        index = static_cast<int>(it - buttons_.begin());
    else if (memory.hasCenter)
        index = Nearest(rects_, memory.lastCenter);
    if (index >= 0) {
        memory.button = buttons_[static_cast<std::size_t>(index)];
        memory.lastCenter = rects_[static_cast<std::size_t>(index)].center();
        memory.hasCenter = true;
    }
    return index;
}

int UiNavigator::DefaultIndex() {
    for (std::size_t i = 0; i < buttons_.size(); ++i)
        if (buttons_[i]->defaultFocus)
            return static_cast<int>(i);
    ReadingOrder(rects_, order_);
    return order_.empty() ? -1 : order_.front();
}

void UiNavigator::SetFocusIndex(int index) {
    // DefaultIndex can return -1, which changes nothing here.
    if (!scope_ || index < 0 || index >= static_cast<int>(buttons_.size()))
        return;
    Memory& memory = MemoryFor(*scope_);
    Button* button = buttons_[static_cast<std::size_t>(index)];
    memory.button = button;
    memory.lastCenter = rects_[static_cast<std::size_t>(index)].center();
    memory.hasCenter = true;
    ScrollIntoView(*button);
}

Canvas* UiNavigator::scope() const {
    return scope_.get();
}

Button* UiNavigator::focused() const {
    Canvas* scope = scope_.get();
    if (!scope)
        return nullptr;
    for (const Memory& m : memories_)
        if (m.canvas.get() == scope)
            return m.button.get();
    return nullptr;
}

// --- Acting ----------------------------------------------------------------------------------

void UiNavigator::Apply(Intent intent, NavDirection direction) {
    const int current = CurrentIndex();
    // With no focus yet, a move or step only puts it on the default button, while Submit goes on
    // to press that button.
    if (current < 0) {
        SetFocusIndex(DefaultIndex());
        if (intent != Intent::Submit)
            return;
    }
    const int from = CurrentIndex();
    const int count = static_cast<int>(buttons_.size());
    switch (intent) {
    case Intent::None:
        break;
    case Intent::Move:
        if (const int to = FindInDirection(rects_, from, direction); to >= 0)
            SetFocusIndex(to);
        break;
    case Intent::Next:
    case Intent::Previous: {
        ReadingOrder(rects_, order_);
        const int at =
            static_cast<int>(std::find(order_.begin(), order_.end(), from) - order_.begin());
        // Going back is count - 1 steps forward, so the modulo never sees a negative number: with
        // 4 buttons, Previous from place 0 gives (0 + 3) % 4 = 3, and Next from place 3 gives 0.
        const int step = intent == Intent::Next ? 1 : count - 1;
        SetFocusIndex(order_[static_cast<std::size_t>((at + step) % count)]);
        break;
    }
    case Intent::Submit: {
        Button* button = buttons_[static_cast<std::size_t>(from)];
        // The click may run code that closes windows or destroys buttons, so buttons_ and rects_
        // must not be used after it until the caller has looked again.
        if (EventSystem* events = EventSystem::For(&world_))
            events->Click(button->gameObject(), rects_[static_cast<std::size_t>(from)].center());
        else
            button->Press();
        break;
    }
    }
}

void UiNavigator::ScrollIntoView(Button& button) const {
    const GameObject* parent = button.gameObject().parent();
    ScrollRect* scroll = parent ? parent->GetComponentInParent<ScrollRect>() : nullptr;
    RectTransform* content = scroll ? scroll->content.get() : nullptr;
    const RectTransform* target = button.GetComponent<RectTransform>();
    if (!content || !target)
        return;
    const RectTransform* view =
        scroll->viewport ? scroll->viewport.get() : scroll->GetComponent<RectTransform>();
    if (!view)
        return;
    const Transform& viewSpace = view->transform();
    glm::vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (const glm::vec3& corner : target->GetWorldCorners()) {
        const glm::vec2 p(viewSpace.InverseTransformPoint(corner));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    const Rect bounds = view->rect();
    glm::vec2 shift(0.0f);
    const bool axes[2] = {scroll->horizontal, scroll->vertical};
    for (int a = 0; a < 2; ++a) {
        if (!axes[a])
            continue;
        // Moves just far enough to bring the edge in. With bounds 0 to 100, a button at -30 to 10
        // shifts by 30 and one at 90 to 130 by -30. One that sticks out at both ends is aligned at
        // its low end, which is tested first.
        if (lo[a] < bounds.min()[a])
            shift[a] = bounds.min()[a] - lo[a];
        else if (hi[a] > bounds.max()[a])
            shift[a] = bounds.max()[a] - hi[a];
    }
    if (shift == glm::vec2(0.0f))
        return;
    // The shift is in the viewport's units; the content's position is in its parent's.
    const Transform* contentParent = content->transform().parent();
    // A shift has a direction and length but no position, so it goes through the vector
    // transforms: out to world space, then into the space of the content's parent.
    glm::vec3 moved = viewSpace.TransformVector(glm::vec3(shift, 0.0f));
    if (contentParent)
        moved = contentParent->InverseTransformVector(moved);
    content->SetAnchoredPosition(content->anchoredPosition() + glm::vec2(moved));
    // Movement still under way could carry the button out of view again.
    scroll->StopMovement();
}

void UiNavigator::SetFocusedFlag(Button* button) {
    // This runs on every frame that shows the ring, so an unchanged button gets no call. On a
    // change the old button is cleared before the new one is set, which keeps the flag on one
    // button at a time.
    if (flagged_.get() == button)
        return;
    if (Button* old = flagged_.get())
        old->SetFocused(false);
    flagged_ = button;
    if (button)
        button->SetFocused(true);
}

void UiNavigator::UpdateVisuals() {
    int index = shown_ ? CurrentIndex() : -1;
    if (shown_ && index < 0) {
        // A scope met with the focus shown (a window just opened) starts at its default.
        SetFocusIndex(DefaultIndex());
        index = CurrentIndex();
    }
    if (index < 0) {
        SetFocusedFlag(nullptr);
        ring_.Hide();
        return;
    }
    SetFocusedFlag(buttons_[static_cast<std::size_t>(index)]);
    LoadDataSettings();
    ring_.Show(rects_[static_cast<std::size_t>(index)], scopeScale_, settings());
}

bool UiNavigator::Move(NavDirection direction) {
    if (!Look())
        return false;
    shown_ = true;
    Button* before = focused();
    Apply(Intent::Move, direction);
    // The new focus may have scrolled its content, so the rectangles are measured again before the
    // ring is placed.
    Look();
    UpdateVisuals();
    return focused() != before;
}

bool UiNavigator::Step(bool forward) {
    if (!Look())
        return false;
    shown_ = true;
    // The direction is a filler here and in Submit; Apply reads it for Move alone.
    Apply(forward ? Intent::Next : Intent::Previous, NavDirection::Up);
    Look();
    UpdateVisuals();
    return true;
}

bool UiNavigator::Submit() {
    if (!Look())
        return false;
    shown_ = true;
    Apply(Intent::Submit, NavDirection::Up);
    Look();
    UpdateVisuals();
    return true;
}

bool UiNavigator::Focus(Button* button) {
    if (!button || !Look())
        return false;
    // Only buttons of the current scope qualify: one on a canvas below is refused, and shown_
    // stays as it was.
    const auto it = std::find(buttons_.begin(), buttons_.end(), button);
    if (it == buttons_.end())
        return false;
    shown_ = true;
    SetFocusIndex(static_cast<int>(it - buttons_.begin()));
    UpdateVisuals();
    return true;
}

void UiNavigator::PollInput(World&) {
    const InputSystem* input = InputSystem::For(&world_);
    Intent intent = Intent::None;
    NavDirection direction = NavDirection::Up;
    if (input) {
        if (input->bindingsVersion() != bindingsVersion_)
            ResolveBindings(*input);
        // Pointer presses come before the keys: a press and a key in the same frame hide the focus
        // and then show it again without acting on the key.
        if (PointerPressed(*input)) {
            shown_ = false;
            RememberPointerPresses(*input);
        }
        intent = ReadIntent(*input, direction);
    }
    if (intent == Intent::None && !shown_) {
        // Nothing to show: no look at the screen at all.
        SetFocusedFlag(nullptr);
        ring_.Hide();
        return;
    }
    // With nothing in reach shown_ is kept, so the focus comes back by itself once a canvas has
    // buttons again.
    if (!Look(true)) {
        SetFocusedFlag(nullptr);
        ring_.Hide();
        return;
    }
    if (intent != Intent::None) {
        if (!shown_) {
            // The first key only shows where the focus is.
            shown_ = true;
        } else {
            Apply(intent, direction);
            // A press may have opened or closed a window.
            Look();
        }
    }
    UpdateVisuals();
}

} // namespace engine::ui
