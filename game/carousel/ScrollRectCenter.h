#pragma once

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/log/EnumNames.h"
#include "engine/ui/EventInterfaces.h"

namespace engine {
class Transform;
}
namespace engine::ui {
class Graphic;
class LayoutGroup;
class RectTransform;
class ScrollRect;
} // namespace engine::ui

namespace Vexa {

enum class ScrollDir { Horizontal = 0, Vertical = 1 };
ENGINE_ENUM_NAMES(ScrollDir, Horizontal, Vertical);

// Centres the nearest child of a scroll list once the player lets go: the list eases until that
// child sits in the middle of the view, which grows to `CenterScale` and full opacity while the
// others shrink and fade. Sits beside the scroll view (a ScrollRect) whose content carries a
// layout group; the content is anchored at the view's left (horizontal) or top (vertical) edge.
// A child's optional "WhiteFrame" child marks the centred one.
//
// JSON fields: "Dir", "MoveToCenterSpeed", "ScaleSpeed", "OpacitySpeed", "CenterScale",
// "UnCenterScale", "CenterAlpha", "UnCenterAlpha", "focusEvent".
class ScrollRectCenter : public engine::Behaviour,
                         public engine::ui::IBeginDragHandler,
                         public engine::ui::IDragHandler,
                         public engine::ui::IEndDragHandler {
    ENGINE_OBJECT(ScrollRectCenter)
public:
    static constexpr const char* kWhiteFrameName = "WhiteFrame";

    ScrollDir Dir = ScrollDir::Horizontal;
    float MoveToCenterSpeed = 10;
    float ScaleSpeed = 10;
    float OpacitySpeed = 10;
    float CenterScale = 1;
    float UnCenterScale = 0.9f;
    float CenterAlpha = 1;
    float UnCenterAlpha = 0.6f;
    // Audio event posted when a drag ends.
    std::string focusEvent;

    // Starts over with the first child centred; finds the scroll view and the children's
    // centred positions the first time.
    void Init();
    // Centres child `index` (easing there with `useAnimation`); nothing for a child that is
    // not there.
    void JumpToIndex(int index, bool useAnimation);

    int CurCenterChildIndex() const { return curCenterChildIndex_; }
    engine::ui::RectTransform* CurCenterChildItem() const;
    // The content position that centres the first child.
    float GetStartPositionX() const { return childrenPos_.empty() ? 0.0f : childrenPos_[0]; }
    // The content positions that centre each child, in order.
    const std::vector<float>& childrenPositions() const { return childrenPos_; }
    bool isCentering() const { return isCentering_; }
    bool isScaling() const { return isScaling_; }
    // How far `child`'s centre is from the middle of the view along the list, in view lengths.
    float DistanceToCenter(const engine::Transform& child) const;
    static void SetChildOpacity(engine::ui::Graphic& image, float alpha);
    // Shows the white frame of the centred child only.
    void SetShotSelected();

    void OnBeginDrag(engine::ui::PointerEventData& eventData) override;
    void OnDrag(engine::ui::PointerEventData& eventData) override;
    void OnEndDrag(engine::ui::PointerEventData& eventData) override;
    // Scales `child` down as it leaves the middle of the view.
    virtual void OnScrolled(engine::Transform& child);

protected:
    void LateUpdate() override;

private:
    bool FindParts();
    void ComputeChildPositions();
    float ContentPosition() const;
    void SetContentPosition(float position);
    int NearestChild(float position) const;
    void EaseToCenter(float dt);
    void EaseScales(float dt);
    float ViewLength() const;

    bool isCentering_ = false;
    bool isScaling_ = false;
    bool needChangingCapacity_ = false;
    engine::Ref<engine::ui::ScrollRect> scrollView_;
    engine::Ref<engine::ui::RectTransform> content_;
    engine::Ref<engine::ui::LayoutGroup> layoutGroup_;
    std::vector<float> childrenPos_;
    float targetPos_ = 0;
    std::vector<engine::Ref<engine::ui::RectTransform>> childList_;
    int curCenterChildIndex_ = 0;
    bool isInited_ = false;
};

} // namespace Vexa
