/*
 * Snaps a scroll view's content so that one child sits in the middle, and fades and scales the
 * children to match. Init gathers the children and works out, once, the content position that
 * centres each. Dragging or JumpToIndex then picks the index and target position, and LateUpdate
 * eases towards them while `isCentering_` and `isScaling_` are set. `childList_` and
 * `childrenPos_` share their indices, so they must be rebuilt together.
 */
#include "game/carousel/ScrollRectCenter.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>
#include <glm/gtx/compatibility.hpp>

#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/Reflect.h"
#include "engine/log/Log.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace Vexa {

ENGINE_REFLECT(ScrollRectCenter, engine::Behaviour, r) {
    r.Field("Dir", &ScrollRectCenter::Dir)
        .Field("MoveToCenterSpeed", &ScrollRectCenter::MoveToCenterSpeed, engine::AtLeast(0))
        .Field("ScaleSpeed", &ScrollRectCenter::ScaleSpeed, engine::AtLeast(0))
        .Field("OpacitySpeed", &ScrollRectCenter::OpacitySpeed, engine::AtLeast(0))
        .Field("CenterScale", &ScrollRectCenter::CenterScale)
        .Field("UnCenterScale", &ScrollRectCenter::UnCenterScale)
        .Field("CenterAlpha", &ScrollRectCenter::CenterAlpha)
        .Field("UnCenterAlpha", &ScrollRectCenter::UnCenterAlpha)
        .Field("focusEvent", &ScrollRectCenter::focusEvent);
}

namespace {

// Closer than this the content counts as centred (canvas units), a child's opacity as reached.
constexpr float kSettled = 0.001f;

// The clamp prevents overshooting on a long frame: speed 10 and a step of 0.2 s give a factor of
// 2, which lands exactly on `to`.
float Ease(float from, float to, float factor) {
    return glm::mix(from, to, std::clamp(factor, 0.0f, 1.0f));
}

engine::GameObject* WhiteFrameOf(const engine::ui::RectTransform& child) {
    engine::Transform* frame = child.transform().Find(ScrollRectCenter::kWhiteFrameName);
    return frame ? &frame->gameObject() : nullptr;
}

} // namespace

// ---- Set-up ------------------------------------------------------------------------------------

void ScrollRectCenter::Init() {
    isCentering_ = false;
    isScaling_ = false;
    needChangingCapacity_ = false;
    curCenterChildIndex_ = 0;
    // The children and positions are gathered only until this succeeds once; later calls just
    // reset the state and the looks. After a failure the flag stays false, so the next Init tries
    // again.
    if (!isInited_) {
        if (!FindParts())
            return;
        ComputeChildPositions();
        isInited_ = true;
    }
    for (const auto& child : childList_)
        if (engine::ui::RectTransform* c = child.get()) {
            // Each child starts at the centred scale but the uncentred opacity; the scaling pass
            // started below then shrinks the others and brings the centred one's opacity to its
            // target.
            c->transform().SetLocalScale({CenterScale, CenterScale, 1});
            if (auto* graphic = c->GetComponent<engine::ui::Graphic>())
                SetChildOpacity(*graphic, UnCenterAlpha);
        }
    SetShotSelected();
    isScaling_ = true;
}

bool ScrollRectCenter::FindParts() {
    scrollView_ = GetComponent<engine::ui::ScrollRect>();
    if (!scrollView_) {
        engine::Log::Error("ScrollRect is null");
        return false;
    }
    content_ = scrollView_->content.get();
    // Only active children with a RectTransform get an index, so an index here can differ from the
    // child's place in the hierarchy. Children added or activated after a successful Init are not
    // picked up.
    childList_.clear();
    if (engine::ui::RectTransform* c = content_.get())
        for (const auto& child : c->gameObject().children())
            if (child->activeSelf())
                if (auto* rect = child->GetComponent<engine::ui::RectTransform>())
                    childList_.emplace_back(rect);
    SetShotSelected();
    layoutGroup_ = content_ ? content_->GetComponent<engine::ui::LayoutGroup>() : nullptr;
    if (!layoutGroup_) {
        engine::Log::Error("LayoutGroup component is null");
        return false;
    }
    // The first and last child can reach the middle only if the content may move past its ends.
    scrollView_->movementType = engine::ui::MovementType::Unrestricted;
    return true;
}

// Computes, for each child, the content position that brings it to the middle. Horizontally the
// values fall, since a child further right needs the content further left; vertically they rise. A
// mismatched layout direction is only logged, and the positions still follow `Dir`.
void ScrollRectCenter::ComputeChildPositions() {
    const bool horizontal = Dir == ScrollDir::Horizontal;
    auto* grid = dynamic_cast<engine::ui::GridLayoutGroup*>(layoutGroup_.get());
    auto* line = dynamic_cast<engine::ui::HorizontalOrVerticalLayoutGroup*>(layoutGroup_.get());
    if (horizontal && dynamic_cast<engine::ui::VerticalLayoutGroup*>(line))
        engine::Log::Warning("Horizontal ScrollView is using VerticalLayoutGroup");
    if (!horizontal && dynamic_cast<engine::ui::HorizontalLayoutGroup*>(line))
        engine::Log::Warning("Vertical ScrollView is using HorizontalLayoutGroup");
    const float spacing = line ? line->spacing : 0.0f;
    const float viewLength = ViewLength();
    childrenPos_.clear();
    float previousSize = 0;
    for (std::size_t i = 0; i < childList_.size(); ++i) {
        const engine::ui::RectTransform* child = childList_[i].get();
        // A child that is gone counts as size 0 but still gets an entry, which keeps the two lists
        // aligned.
        const float size = child ? (horizontal ? child->rect().width : child->rect().height) : 0;
        if (i == 0) {
            // A view of 600 and a first child of 200 give 300 - 100 = 200 horizontally, or -200
            // vertically.
            childrenPos_.push_back(horizontal ? viewLength / 2 - size / 2
                                              : size / 2 - viewLength / 2);
        } else {
            // Grid cells have one fixed pitch. In a line the step runs from centre to centre:
            // spacing 20, size 100 after a child of 200 gives 20 + 50 + 100 = 170, so the position
            // goes from 200 to 30.
            const float step = grid ? (horizontal ? grid->cellSize.x + grid->spacing.x
                                                  : grid->cellSize.y + grid->spacing.y)
                                    : spacing + size / 2 + previousSize / 2;
            childrenPos_.push_back(childrenPos_.back() + (horizontal ? -step : step));
        }
        previousSize = size;
    }
}

// Measured on this object's own rect along the scroll direction; without a rect the length is 0,
// which callers that divide by it check for.
float ScrollRectCenter::ViewLength() const {
    const auto* own = GetComponent<engine::ui::RectTransform>();
    if (!own)
        return 0;
    return Dir == ScrollDir::Horizontal ? own->rect().width : own->rect().height;
}

// ---- Queries -----------------------------------------------------------------------------------

engine::ui::RectTransform* ScrollRectCenter::CurCenterChildItem() const {
    // The index is 0 even when the list is empty, so the range check is needed.
    if (curCenterChildIndex_ < 0 || curCenterChildIndex_ >= static_cast<int>(childList_.size()))
        return nullptr;
    return childList_[static_cast<std::size_t>(curCenterChildIndex_)].get();
}

float ScrollRectCenter::DistanceToCenter(const engine::Transform& child) const {
    const auto* own = GetComponent<engine::ui::RectTransform>();
    const float length = ViewLength();
    if (!own || length <= 0)
        return 0;
    const glm::vec3 local = own->transform().InverseTransformPoint(child.position());
    // Measured from the rect's left or bottom edge, so the pivot does not matter: length 400, edge
    // -200 and local 100 give 300 / 400 - 0.5 = 0.25.
    const float along =
        Dir == ScrollDir::Horizontal ? local.x - own->rect().x : local.y - own->rect().y;
    return std::abs(along / length - 0.5f);
}

void ScrollRectCenter::SetChildOpacity(engine::ui::Graphic& image, float alpha) {
    image.color.a = alpha;
}

void ScrollRectCenter::SetShotSelected() {
    // Sets the frames at once, without easing; EaseScales later switches them all on and tells
    // them apart by scale.
    for (std::size_t i = 0; i < childList_.size(); ++i)
        if (const engine::ui::RectTransform* child = childList_[i].get())
            if (engine::GameObject* frame = WhiteFrameOf(*child))
                frame->SetActive(static_cast<int>(i) == curCenterChildIndex_);
}

// ---- Content position --------------------------------------------------------------------------

float ScrollRectCenter::ContentPosition() const {
    const engine::ui::RectTransform* c = content_.get();
    if (!c)
        return 0;
    return Dir == ScrollDir::Horizontal ? c->anchoredPosition().x : c->anchoredPosition().y;
}

void ScrollRectCenter::SetContentPosition(float position) {
    engine::ui::RectTransform* c = content_.get();
    if (!c)
        return;
    glm::vec2 p = c->anchoredPosition();
    (Dir == ScrollDir::Horizontal ? p.x : p.y) = position;
    c->SetAnchoredPosition(p);
}

// A tie keeps the lower index. For positions 200, 30 and -140 and content at 100, the distances
// are 100, 70 and 240, so the result is 1. An empty list also gives 0, so callers must check for
// that before indexing.
int ScrollRectCenter::NearestChild(float position) const {
    int nearest = 0;
    for (std::size_t i = 1; i < childrenPos_.size(); ++i)
        if (std::abs(childrenPos_[i] - position) <
            std::abs(childrenPos_[static_cast<std::size_t>(nearest)] - position))
            nearest = static_cast<int>(i);
    return nearest;
}

void ScrollRectCenter::JumpToIndex(int index, bool useAnimation) {
    // Before a successful Init there are no positions, so every jump is ignored.
    if (index < 0 || index >= static_cast<int>(childrenPos_.size()))
        return;
    curCenterChildIndex_ = index;
    // Index and target change together; otherwise the highlighted child would not be the one that
    // ends up in the middle.
    targetPos_ = childrenPos_[static_cast<std::size_t>(index)];
    isScaling_ = true;
    if (useAnimation) {
        isCentering_ = true;
        return;
    }
    isCentering_ = false;
    SetContentPosition(targetPos_);
}

// ---- Dragging ----------------------------------------------------------------------------------

void ScrollRectCenter::OnBeginDrag(engine::ui::PointerEventData&) {
    // Stops the easing so that it does not pull the content against the finger.
    isCentering_ = false;
    curCenterChildIndex_ = 0;
}

void ScrollRectCenter::OnDrag(engine::ui::PointerEventData&) {
    isScaling_ = true;
    if (childrenPos_.empty())
        return;
    // Chosen again on each drag step, so the highlight follows the finger and the target is ready
    // when the drag ends.
    curCenterChildIndex_ = NearestChild(ContentPosition());
    targetPos_ = childrenPos_[static_cast<std::size_t>(curCenterChildIndex_)];
}

void ScrollRectCenter::OnEndDrag(engine::ui::PointerEventData&) {
    // Only starts the easing; the target is the one last set by OnDrag or JumpToIndex.
    isCentering_ = true;
    engine::Audio::PostEvent(focusEvent, &gameObject());
    if (engine::IHaptics* haptics = engine::Platform::haptics())
        haptics->Pulse(engine::HapticPulse::Light);
}

// ---- Each frame --------------------------------------------------------------------------------

void ScrollRectCenter::LateUpdate() {
    // Unscaled time keeps the easing independent of the game's time scale.
    const float dt = static_cast<float>(world().time().unscaledDeltaTime);
    if (isCentering_)
        EaseToCenter(dt);
    if (isScaling_)
        EaseScales(dt);
}

void ScrollRectCenter::EaseToCenter(float dt) {
    // The scroll view's own inertia would pull the other way.
    if (engine::ui::ScrollRect* view = scrollView_.get())
        view->StopMovement();
    // Each frame covers a share of the remaining distance, about 16 percent at speed 10 and 0.016
    // s, so the motion slows as it nears the target.
    const float eased = Ease(ContentPosition(), targetPos_, MoveToCenterSpeed * dt);
    // Easing by shares may only creep up on the target, so the last bit is snapped and the
    // centring ends.
    if (std::abs(eased - targetPos_) < kSettled) {
        SetContentPosition(targetPos_);
        isCentering_ = false;
    } else {
        SetContentPosition(eased);
    }
}

void ScrollRectCenter::EaseScales(float dt) {
    // The centred child's opacity alone decides when scaling stops. This starting value counts as
    // settled when that child has no graphic to ease.
    float centredAlpha = CenterAlpha;
    for (std::size_t i = 0; i < childList_.size(); ++i) {
        engine::ui::RectTransform* child = childList_[i].get();
        if (!child)
            continue;
        const bool centred = static_cast<int>(i) == curCenterChildIndex_;
        const float scale = Ease(child->transform().localScale().x,
                                 centred ? CenterScale : UnCenterScale, ScaleSpeed * dt);
        child->transform().SetLocalScale({scale, scale, 1});
        if (auto* graphic = child->GetComponent<engine::ui::Graphic>()) {
            const float target = centred ? CenterAlpha : UnCenterAlpha;
            float alpha = Ease(graphic->color.a, target, OpacitySpeed * dt);
            // Snapped so that the colour ends exactly on its target.
            if (std::abs(alpha - target) < kSettled)
                alpha = target;
            SetChildOpacity(*graphic, alpha);
            if (centred)
                centredAlpha = alpha;
        }
        if (engine::GameObject* frame = WhiteFrameOf(*child)) {
            // Frames of uncentred children stay active and shrink towards 0, which lets them fade
            // out of view smoothly instead of vanishing.
            frame->SetActive(true);
            const float s =
                Ease(frame->transform().localScale().x, centred ? 1.0f : 0.0f, ScaleSpeed * dt);
            frame->transform().SetLocalScale({s, s, 1});
        }
    }
    if (std::abs(centredAlpha - CenterAlpha) < kSettled)
        isScaling_ = false;
}

void ScrollRectCenter::OnScrolled(engine::Transform& child) {
    const auto* parent =
        child.parent() ? child.parent()->GetComponent<engine::ui::RectTransform>() : nullptr;
    const float length = ViewLength();
    if (!parent || length <= 0)
        return;
    const float parentLength =
        Dir == ScrollDir::Horizontal ? parent->rect().width : parent->rect().height;
    if (parentLength <= 0)
        return;
    // The scale falls off over half the parent's length: a parent of 200 in a view of 400 reaches
    // t = 1 at a distance of 0.25.
    const float t =
        std::clamp(DistanceToCenter(child) / (parentLength / length * 0.5f), 0.0f, 1.0f);
    // Runs from 1 in the middle to 0.8 at the edge, and the fourth power keeps it flat near the
    // middle: t = 0.5 still gives about 0.998. It writes the same local scale as EaseScales, so on
    // a shared child the later call wins.
    const float s = glm::mix(1.0f, 0.8f, glm::smoothstep(0.0f, 1.0f, t * t * t * t));
    child.SetLocalScale({s, s, 1});
}

} // namespace Vexa
