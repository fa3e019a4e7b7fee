#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventInterfaces.h"

namespace engine::ui {
class RectTransform;
class Text;
} // namespace engine::ui

namespace Vexa {

class IconCache;
class ItemIcon;

// A horizontal carousel: the player drags the strip, it keeps moving with inertia, slows down and
// snaps so that one item sits in the middle, which is then focused (lights, a haptic tap, and
// whatever a derived carousel does with it). A fixed set of icon slots is re-bound to items
// while scrolling, so a wrapping carousel scrolls endlessly over any number of items; a bounded
// one stops at its ends and springs back when thrown past them.
//
// The strip (`content`, a child of `viewport`) is laid out by the carousel: anchored to the
// view's left edge, one item width per slot, slots made from `FighterIconTemplate`.
//
// JSON fields: "content", "viewport" (default: this element), "title", "lightsOnRange",
// "lights", "autoLights", "centerItemChangedSound", "itemWidthRatio", "snapStartVelocity",
// "decelerationRatio", "FighterIconTemplate", "initialized", "wrapping".
class WrappingItemScrollViewUI : public engine::Behaviour,
                                 public engine::ui::IInitializePotentialDragHandler,
                                 public engine::ui::IBeginDragHandler,
                                 public engine::ui::IDragHandler,
                                 public engine::ui::IEndDragHandler {
    ENGINE_OBJECT(WrappingItemScrollViewUI)
public:
    WrappingItemScrollViewUI();
    ~WrappingItemScrollViewUI() override;

    engine::Ref<engine::ui::RectTransform> content;
    engine::Ref<engine::ui::RectTransform> viewport;
    // Speed of the strip, canvas units per second.
    float velocity = 0;
    engine::Ref<engine::ui::Text> title;
    // The centred item counts as focused within this distance of its snap target.
    float lightsOnRange = 5;
    std::vector<engine::Ref<engine::GameObject>> lights;
    bool autoLights = true;
    std::string centerItemChangedSound;
    bool alreadyFocused = false;
    // The strip's logical position, canvas units.
    double traveled = 0;
    float itemWidthRatio = 0.6f;
    bool snapping = false;
    // Below this speed the strip starts snapping.
    float snapStartVelocity = 100;
    // Share of speed left after one second of free movement.
    float decelerationRatio = 0.2f;
    engine::Ref<engine::GameObject> FighterIconTemplate;
    int oldCentedIndex = -1;
    int centeredIndex = 0;
    // Lays the strip out again whenever the carousel's rectangle moves or resizes.
    bool initialized = false;
    bool wrapping = true;

    int CenteredIndex() const { return centeredIndex; }
    bool IsFocused() const { return alreadyFocused; }
    bool isDragging() const { return dragging_; }

    // Makes the slots (again, with a new icon cache, when `force`) and places the strip.
    void SetupIcons(bool force);
    // Places the strip `dragOffset` past `traveled` and re-binds the slots.
    void SetContentPositionByDragOffset(glm::vec3 dragOffset);
    void SetCurrentDragPoint(glm::vec2 point);
    void SetTotalTraveled(double total);
    void LightsOn();
    void LightsOff();
    // Puts the item `templateIndex` in the middle.
    virtual void JumpToNearest(int templateIndex);
    virtual float GetItemWidth() const;
    virtual int GetTemplateCount() const;

    // The icon slots, from the left.
    const std::vector<ItemIcon*>& slots() const { return slots_; }
    IconCache* iconCache() const { return iconCache_.get(); }

    void OnInitializePotentialDrag(engine::ui::PointerEventData& eventData) override;
    void OnBeginDrag(engine::ui::PointerEventData& eventData) override;
    void OnDrag(engine::ui::PointerEventData& eventData) override;
    void OnEndDrag(engine::ui::PointerEventData& eventData) override;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

    virtual void OnFocused();
    virtual void OnUnfocused();
    // The cache the slots take their icons from.
    virtual std::unique_ptr<IconCache> CreateIconCache();
    virtual void OnIconSpawned(engine::GameObject& slot, int index);
    virtual void CheckCanStartSnap();
    virtual void OnDragged(glm::vec3 dragOffset);
    virtual void SetUIFighterScale(engine::Transform& icon);
    virtual void OnCenteredIndexChanged(int old);

    engine::ui::RectTransform* view() const;
    // The drag so far: the current pointer minus the pointer at the drag's start.
    float dragDistance() const { return currentDragPoint_.x - beginDragPoint_.x; }
    // The bounded strip's lowest position (its last item in the middle, less half an item).
    float LowerBound() const;
    float UpperBound() const;

private:
    void MoveFreely(float dt);
    void Snap(float dt);
    void UpdateFocus(bool focused);
    void BindSlot(ItemIcon& slot, int dataIndex);
    int DataIndexOf(const ItemIcon& slot, double total) const;
    glm::vec2 LocalPointer(const engine::ui::PointerEventData& eventData) const;
    std::array<glm::vec3, 4> Corners() const;

    std::unique_ptr<IconCache> iconCache_;
    std::vector<ItemIcon*> slots_;
    glm::vec2 beginDragPoint_{0.0f};
    glm::vec2 currentDragPoint_{0.0f};
    glm::vec3 contentOffset_{0.0f};
    std::array<glm::vec3, 4> oldCorners_{};
    float oldContentPos_ = 0;
    bool dragging_ = false;
};

} // namespace Vexa
