/*
 * Scrolls a strip of icon slots by drag, inertia and snapping. The logical position is traveled
 * plus the drag distance, and SetContentPositionByDragOffset turns it into a strip position, an
 * item for each slot and a centred item. Start lays out the slots and places them; after that
 * Update either coasts or eases to a whole item, while the drag handlers fold finished movement
 * into traveled and switch the mode through dragging_ and snapping. A wrapping strip shifts by
 * less than one item and changes what its slots show, whereas a bounded one has a slot per item.
 */
#include "game/carousel/WrappingItemScrollViewUI.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "engine/audio/Audio.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/Reflect.h"
#include "engine/log/Log.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/Platform.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/carousel/IconCache.h"
#include "game/carousel/ItemIcon.h"

namespace Vexa {

namespace {

// The name a bound icon carries under its slot.
constexpr const char* kBoundIconName = "UIFighter";
// The strip starts this many items along, so a wrapping carousel can be dragged either way for
// a long time before its position changes sign.
constexpr double kWrappingStartItems = 500;
// A strip that jumps further than this in one frame shows a visible break.
constexpr float kContinuityLimit = 50;

void Pulse(engine::HapticPulse pulse) {
    // A platform may offer no haptics, in which case the pulse is skipped.
    if (engine::IHaptics* haptics = engine::Platform::haptics())
        haptics->Pulse(pulse);
}

} // namespace

ENGINE_REFLECT(WrappingItemScrollViewUI, engine::Behaviour, r) {
    r.Field("content", &WrappingItemScrollViewUI::content)
        .Field("viewport", &WrappingItemScrollViewUI::viewport)
        .Field("title", &WrappingItemScrollViewUI::title)
        .Field("lightsOnRange", &WrappingItemScrollViewUI::lightsOnRange, engine::AtLeast(0))
        .Field("lights", &WrappingItemScrollViewUI::lights)
        .Field("autoLights", &WrappingItemScrollViewUI::autoLights)
        .Field("centerItemChangedSound", &WrappingItemScrollViewUI::centerItemChangedSound)
        .Field("itemWidthRatio", &WrappingItemScrollViewUI::itemWidthRatio, engine::AtLeast(0))
        .Field("snapStartVelocity", &WrappingItemScrollViewUI::snapStartVelocity,
               engine::AtLeast(0))
        .Field("decelerationRatio", &WrappingItemScrollViewUI::decelerationRatio,
               engine::AtLeast(0))
        .Field("FighterIconTemplate", &WrappingItemScrollViewUI::FighterIconTemplate)
        .Field("initialized", &WrappingItemScrollViewUI::initialized)
        .Field("wrapping", &WrappingItemScrollViewUI::wrapping);
}

// Defined here because the header only forward-declares IconCache, and unique_ptr needs the
// complete type to destroy it.
WrappingItemScrollViewUI::WrappingItemScrollViewUI() = default;
WrappingItemScrollViewUI::~WrappingItemScrollViewUI() = default;

engine::ui::RectTransform* WrappingItemScrollViewUI::view() const {
    if (engine::ui::RectTransform* v = viewport.get())
        return v;
    return GetComponent<engine::ui::RectTransform>();
}

// Rounded down to whole units, so a height of 333 at ratio 0.6 gives 199. Zero means there is no
// view yet, and the layout and placement code returns early on it.
float WrappingItemScrollViewUI::GetItemWidth() const {
    const engine::ui::RectTransform* v = view();
    return v ? std::floor(v->rect().height * itemWidthRatio) : 0.0f;
}

int WrappingItemScrollViewUI::GetTemplateCount() const {
    return iconCache_ ? iconCache_->totalItemCount() : 0;
}

// A usable carousel overrides this. With no cache the item count is 0, a wrapping slot gets index
// -1, and nothing is bound.
std::unique_ptr<IconCache> WrappingItemScrollViewUI::CreateIconCache() {
    engine::Log::Error("no implemetation");
    return nullptr;
}

// Empty hooks for derived carousels. OnIconSpawned runs before the slot joins slots_; OnDragged
// runs after all slots are bound but before OnCenteredIndexChanged.
void WrappingItemScrollViewUI::OnIconSpawned(engine::GameObject&, int) {}
void WrappingItemScrollViewUI::OnDragged(glm::vec3) {}

void WrappingItemScrollViewUI::SetUIFighterScale(engine::Transform& icon) {
    icon.SetLocalScale({1, 1, 1});
}

void WrappingItemScrollViewUI::OnCenteredIndexChanged(int) {
    engine::Audio::PostEvent(centerItemChangedSound, &gameObject());
    Pulse(engine::HapticPulse::Light);
}

void WrappingItemScrollViewUI::OnFocused() {
    if (autoLights)
        LightsOn();
}

void WrappingItemScrollViewUI::OnUnfocused() {
    if (autoLights)
        LightsOff();
}

void WrappingItemScrollViewUI::LightsOn() {
    for (const auto& light : lights)
        if (engine::GameObject* o = light.get())
            o->SetActive(true);
}

void WrappingItemScrollViewUI::LightsOff() {
    for (const auto& light : lights)
        if (engine::GameObject* o = light.get())
            o->SetActive(false);
}

// ---- Layout ------------------------------------------------------------------------------------

std::array<glm::vec3, 4> WrappingItemScrollViewUI::Corners() const {
    // Without an own rectangle the corners are all zero, so Update sees no movement and asks for
    // no new layout.
    const auto* own = GetComponent<engine::ui::RectTransform>();
    return own ? own->GetWorldCorners() : std::array<glm::vec3, 4>{};
}

// Safe to repeat: existing slots are kept and only laid out again unless their number changes or
// `force` is set. When a size is still zero it returns without touching oldCorners_, so with
// `initialized` set Update tries again while the corners differ.
void WrappingItemScrollViewUI::SetupIcons(bool force) {
    const engine::ui::RectTransform* v = view();
    engine::ui::RectTransform* strip = content.get();
    const float w = GetItemWidth();
    if (!v || !strip || w <= 0 || v->rect().width <= 0)
        return;
    const float viewWidth = v->rect().width;
    // The cache comes before the count because a bounded strip takes its number of slots from it.
    if (!iconCache_ || force)
        iconCache_ = CreateIconCache();
    const int k = static_cast<int>(std::ceil(viewWidth / w));
    // The wrapping count is always odd, so one slot is the middle one, and it leaves spares beyond
    // the edges. A view of 1000 with items of 300 gives k = 4 and 4 + 2 + 1 = 7 slots.
    const int count = wrapping ? k + 2 + (k % 2 == 0 ? 1 : 0)
                               : (iconCache_ ? std::max(0, iconCache_->totalItemCount()) : 0);

    if (static_cast<int>(slots_.size()) != count || force) {
        for (ItemIcon* slot : slots_) {
            // The icons outlive their slots: they go back to the cache for the new ones.
            if (engine::Transform* icon = slot->transform().Find(kBoundIconName)) {
                if (iconCache_)
                    iconCache_->ReturnCachedFighter(&icon->gameObject());
                // Moved out from under the slot first, so destroying the slot does not take the
                // icon with it.
                icon->SetParent(&transform(), false);
            }
            world().Destroy(&slot->gameObject());
        }
        slots_.clear();
        for (int i = 0; i < count && FighterIconTemplate; ++i) {
            engine::GameObject* made =
                world().Instantiate(*FighterIconTemplate, &strip->transform());
            ItemIcon* slot = made->GetComponent<ItemIcon>();
            if (!slot)
                slot = made->AddComponent<ItemIcon>();
            // The slot's fixed place from the left; which item it shows is worked out later by
            // DataIndexOf.
            slot->index = i;
            OnIconSpawned(*made, i);
            slots_.push_back(slot);
        }
    }
    for (ItemIcon* slot : slots_)
        if (auto* rect = slot->GetComponent<engine::ui::RectTransform>()) {
            rect->SetAnchorMin({0, 0});
            rect->SetAnchorMax({0, 1});
            rect->SetPivot({0.5f, 0.5f});
            rect->SetSizeDelta({w, 0});
            rect->SetAnchoredPosition({w * (static_cast<float>(slot->index) + 0.5f), 0});
        }

    const float half = 0.5f * viewWidth;
    // Chosen so that a whole number of item widths puts an item exactly in the middle. With a view
    // of 1000 and items of 300, seven wrapping slots give -(900 + 150 - 500) = -550, and slot 3,
    // centred at 1050, lands on 500. Bounded gives -(150 - 200) = 50, which puts slot 1, centred
    // at 450, on 500.
    contentOffset_.x = wrapping ? -(w * static_cast<float>(count / 2) + 0.5f * w - half)
                                : -(0.5f * w - std::fmod(half, w));
    strip->SetAnchorMin({0, 0});
    strip->SetAnchorMax({0, 1});
    strip->SetPivot({0, 0.5f});
    strip->SetSizeDelta({w * static_cast<float>(count), 0});
    strip->SetAnchoredPosition({contentOffset_.x, 0});
    oldContentPos_ = contentOffset_.x;
    engine::Log::Info("[scrollwrap]1: {0}", strip->anchoredPosition().x);
    // The baseline Update compares against to notice that the carousel moved or resized.
    oldCorners_ = Corners();
}

float WrappingItemScrollViewUI::UpperBound() const {
    const auto* own = GetComponent<engine::ui::RectTransform>();
    const engine::ui::RectTransform* r = own ? own : view();
    return r ? 0.5f * r->rect().width : 0.0f;
}

// With a width of 1000, ten items of 300 and an offset of 50 this is 500 - 3000 - 50 = -2550. The
// last item is centred at -2400, half an item above.
float WrappingItemScrollViewUI::LowerBound() const {
    return UpperBound() - GetItemWidth() * static_cast<float>(GetTemplateCount()) -
           contentOffset_.x;
}

// ---- Positioning -------------------------------------------------------------------------------

int WrappingItemScrollViewUI::DataIndexOf(const ItemIcon& slot, double total) const {
    if (!wrapping)
        return slot.index;
    const int n = GetTemplateCount();
    const double w = GetItemWidth();
    if (n <= 0 || w <= 0)
        return -1;
    // Each item width travelled to the right makes a slot show the item one place earlier. The
    // remainder of a negative number is negative in C++, hence the correction: slot 3 with shift
    // 500 and ten items gives -497 % 10 = -7, which becomes 3.
    const auto shift = static_cast<long long>(std::floor(total / w));
    const long long index = (static_cast<long long>(slot.index) - shift) % n;
    return static_cast<int>(index < 0 ? index + n : index);
}

// Runs for every slot on every placement, even if its item is unchanged. The old icon goes back to
// the cache before a new one is asked for, and a slot without an item stays empty.
void WrappingItemScrollViewUI::BindSlot(ItemIcon& slot, int dataIndex) {
    if (engine::Transform* previous = slot.transform().Find(kBoundIconName)) {
        if (iconCache_)
            iconCache_->ReturnCachedFighter(&previous->gameObject());
        previous->SetParent(&transform(), false);
        SetUIFighterScale(*previous);
    }
    slot.cachedFighter = nullptr;
    if (!iconCache_ || dataIndex < 0)
        return;
    CachedIcon* icon = iconCache_->GetCachedIcon(dataIndex);
    engine::GameObject* object = icon ? icon->fighter.get() : nullptr;
    if (!object)
        return;
    // The next BindSlot or SetupIcons finds the icon by this name, so it must be set on each one
    // bound.
    object->SetName(kBoundIconName);
    object->transform().SetParent(&slot.transform(), false);
    if (auto* rect = object->GetComponent<engine::ui::RectTransform>())
        rect->SetAnchoredPosition({0, 0});
    object->transform().SetLocalPosition({0, 0, -1});
    object->SetActive(true);
    slot.cachedFighter = object;
}

void WrappingItemScrollViewUI::SetContentPositionByDragOffset(glm::vec3 dragOffset) {
    engine::ui::RectTransform* strip = content.get();
    const engine::ui::RectTransform* v = view();
    const float w = GetItemWidth();
    if (!strip || !v || w <= 0)
        return;
    const double total = traveled + dragOffset.x;
    double p = total;
    if (wrapping) {
        // The remainder that stays continuous across zero, paired with the floor below.
        p = total - std::floor(total / w) * w;
    } else {
        // Only the drawn position is limited here. The logical one may lie past an end until
        // snapping brings it back.
        const float upper = UpperBound();
        const float lower = LowerBound();
        p = std::min(p, static_cast<double>(upper));
        if (p < lower) {
            const float r = 2 * upper;
            const float pull = r > 0 ? std::clamp(dragOffset.x / r, 0.0f, 1.0f) : 0.0f;
            p = lower - pull * w;
        }
    }
    const float x = static_cast<float>(p) + contentOffset_.x;
    if (strip->anchoredPosition().x - x > kContinuityLimit)
        engine::Log::Info("fdsafasfsafads222");
    strip->SetAnchoredPosition({x, strip->anchoredPosition().y});
    strip->ForceUpdateRectTransforms();

    // Slots without an item do not compete, and on equal distances the slot further left wins. If
    // no slot has an item, centeredIndex keeps its value.
    float nearest = 0;
    bool any = false;
    for (ItemIcon* slot : slots_) {
        const int index = DataIndexOf(*slot, total);
        BindSlot(*slot, index);
        const float distance = slot->DistanceToCenter(*v);
        if (index >= 0 && (!any || distance < nearest)) {
            nearest = distance;
            centeredIndex = index;
            any = true;
        }
    }
    for (ItemIcon* slot : slots_)
        slot->OnScrolled(*v);
    if (iconCache_)
        iconCache_->DeactiveUnused();
    OnDragged(dragOffset);
    if (centeredIndex != oldCentedIndex) {
        const int old = oldCentedIndex;
        // Stored before the call, so an override that places the strip again does not report the
        // same change twice. The initial -1 makes the first placement count as a change too.
        oldCentedIndex = centeredIndex;
        OnCenteredIndexChanged(old);
    }
}

void WrappingItemScrollViewUI::SetCurrentDragPoint(glm::vec2 point) {
    currentDragPoint_ = point;
    SetContentPositionByDragOffset({dragDistance(), 0, 0});
}

// Drops the current drag distance by making both drag points equal; callers must already have
// included it in `total`.
void WrappingItemScrollViewUI::SetTotalTraveled(double total) {
    traveled = total;
    currentDragPoint_ = beginDragPoint_;
    SetContentPositionByDragOffset({0, 0, 0});
}

void WrappingItemScrollViewUI::JumpToNearest(int templateIndex) {
    const double w = GetItemWidth();
    const int n = GetTemplateCount();
    if (w <= 0 || n <= 0)
        return;
    traveled = wrapping ? w * kWrappingStartItems : 0.0;
    const int slots = static_cast<int>(slots_.size());
    // For a wrapping strip, e is the item in the middle at the starting position. With ten items,
    // seven slots and 500 items travelled, c = 6 and e = 9 - 506 % 10 = 3. Asking for item 5 then
    // adds -2 widths, since moving the strip left brings up later items.
    const int c = n - 1 - ((slots / 2) % n);
    const int e = n - 1 - static_cast<int>((c + static_cast<long long>(traveled / w)) % n);
    traveled += w * (e - templateIndex);
    SetTotalTraveled(traveled);
}

// ---- Lifecycle ---------------------------------------------------------------------------------

void WrappingItemScrollViewUI::Awake() {
    velocity = 0;
    dragging_ = false;
    snapping = false;
    beginDragPoint_ = currentDragPoint_ = {0, 0};
}

// Slots must exist before they can be placed. Resetting traveled here discards any jump made
// before Start.
void WrappingItemScrollViewUI::Start() {
    SetupIcons(false);
    traveled = wrapping ? GetItemWidth() * kWrappingStartItems : 0.0;
    SetContentPositionByDragOffset({0, 0, 0});
}

void WrappingItemScrollViewUI::Update() {
    const float dt = static_cast<float>(world().time().unscaledDeltaTime);
    if (initialized) {
        const auto corners = Corners();
        for (std::size_t i = 0; i < corners.size(); ++i)
            if (glm::distance(corners[i], oldCorners_[i]) > 0.1f) {
                SetupIcons(false);
                SetContentPositionByDragOffset({dragDistance(), 0, 0});
                break;
            }
    }
    // MoveFreely can switch snapping on, in which case the block below already eases in this same
    // frame.
    if (!dragging_ && !snapping)
        MoveFreely(dt);
    bool focused = false;
    if (snapping) {
        const float w = GetItemWidth();
        const double a = traveled + dragDistance();
        // Rounds to the nearest whole item: with a width of 300, 440 goes to 300 and 460 goes to
        // 600.
        double b = std::floor((0.5 * w + a) / w) * w;
        if (!wrapping && w > 0) {
            // Snap targets stay whole items, so the end items come to rest in the middle.
            while (b > UpperBound() - 0.1 * w)
                b -= w;
            while (b < LowerBound())
                b += w;
        }
        // Covers a share of the remaining way each frame, 20% at 0.02 s, and lands exactly once
        // within half a unit. The flag stays set after landing, so the strip rests there until a
        // press or drag clears it.
        const double eased = glm::mix(a, b, std::min(1.0, static_cast<double>(dt) * 10));
        SetTotalTraveled(std::abs(eased - b) < 0.5 ? b : eased);
        focused = std::abs(eased - b) < lightsOnRange && !dragging_;
    }
    UpdateFocus(focused);
    if (const engine::ui::RectTransform* strip = content.get()) {
        if (std::abs(strip->anchoredPosition().x - oldContentPos_) > kContinuityLimit)
            engine::Log::Info("break continuity1");
        oldContentPos_ = strip->anchoredPosition().x;
    }
}

void WrappingItemScrollViewUI::MoveFreely(float dt) {
    float base = decelerationRatio;
    if (!wrapping) {
        const double p = traveled + dragDistance();
        const double lower = LowerBound();
        const double upper = UpperBound();
        // Past an end the strip slows the harder the further out it is.
        if (p < lower)
            base = static_cast<float>(1.0 / (lower - p));
        else if (p > upper)
            base = static_cast<float>(1.0 / (p - upper));
    }
    if (std::abs(velocity) > 0.001f) {
        // Inertia acts as a continued drag by moving the current point; the distance joins
        // traveled at the next snap or drag.
        currentDragPoint_.x += velocity * dt;
        SetContentPositionByDragOffset({dragDistance(), 0, 0});
        // Raising to the power dt makes the slowdown independent of frame rate: at 0.2, a speed of
        // 1000 is 200 after one second.
        velocity *= std::pow(base, dt);
    } else {
        velocity = 0;
    }
    CheckCanStartSnap();
}

void WrappingItemScrollViewUI::CheckCanStartSnap() {
    // Includes equality, so a strip at rest snaps even with a threshold of 0.
    if (snapStartVelocity >= std::abs(velocity))
        snapping = true;
}

// OnFocused or OnUnfocused runs every frame, so overrides must cope with repeats; only the pulse
// is limited to the moment focus is gained.
void WrappingItemScrollViewUI::UpdateFocus(bool focused) {
    if (focused) {
        OnFocused();
        if (!alreadyFocused) {
            alreadyFocused = true;
            Pulse(engine::HapticPulse::Medium);
        }
    } else {
        OnUnfocused();
        alreadyFocused = false;
    }
}

// ---- Dragging ----------------------------------------------------------------------------------

glm::vec2
WrappingItemScrollViewUI::LocalPointer(const engine::ui::PointerEventData& eventData) const {
    // Without a view the raw screen position is returned. Only differences between two results are
    // used, so the origin does not matter.
    const engine::ui::RectTransform* v = view();
    return v ? engine::ui::RectTransformUtility::ScreenPointToLocalPointInRectangle(
                   *v, eventData.position, eventData.pressEventCamera())
             : eventData.position;
}

// A press halts the strip. If no drag follows, the next Update finds zero speed and starts
// snapping again.
void WrappingItemScrollViewUI::OnInitializePotentialDrag(engine::ui::PointerEventData&) {
    velocity = 0;
    snapping = false;
}

void WrappingItemScrollViewUI::OnBeginDrag(engine::ui::PointerEventData& eventData) {
    // Distance coasted since the last drag must be added before the points are reset, or the strip
    // would jump back.
    traveled += dragDistance();
    dragging_ = true;
    snapping = false;
    beginDragPoint_ = currentDragPoint_ = LocalPointer(eventData);
    velocity = 0;
}

void WrappingItemScrollViewUI::OnDrag(engine::ui::PointerEventData& eventData) {
    const float dt = static_cast<float>(world().time().unscaledDeltaTime);
    const glm::vec2 point = LocalPointer(eventData);
    if (dt > 0) {
        // Converting the previous pointer position as well gives the movement in the view's units
        // instead of screen pixels. The speed is then smoothed: 12 units in 0.02 s is 600, and a
        // weight of 0.2 takes a speed of 0 to 120.
        engine::ui::PointerEventData before = eventData;
        before.position -= eventData.delta;
        const float moved = point.x - LocalPointer(before).x;
        velocity = glm::mix(velocity, moved / dt, std::min(1.0f, dt * 10));
    }
    SetCurrentDragPoint(point);
}

void WrappingItemScrollViewUI::OnEndDrag(engine::ui::PointerEventData& eventData) {
    dragging_ = false;
    const glm::vec2 point = LocalPointer(eventData);
    // Wrapping counts up to the release point, while bounded uses the last OnDrag point and caps
    // the result at the upper end.
    if (wrapping)
        traveled += point.x - beginDragPoint_.x;
    else
        traveled = std::min(traveled + dragDistance(), static_cast<double>(UpperBound()));
    // Equal points bring the drag distance to zero, so the part just added is not counted twice.
    beginDragPoint_ = currentDragPoint_ = point;
}

} // namespace Vexa
