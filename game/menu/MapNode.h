#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
}
namespace engine::ui {
class Image;
class Text;
} // namespace engine::ui

namespace Vexa {

class LevelDesc;

// One level on the map: selecting it (its button calls `OnSelected`) shows the level on the
// menu's panel and unselects its siblings; it shows a lock while the level is locked, greys
// its link to a locked next level, and scrolls the map to itself unless it sits within half a
// view of either end.
//
// JSON fields: "lockIcon", "linkImage", "indicator", "next", "levelDesc", "animator", "label",
// "selected".
class MapNode final : public engine::Behaviour {
    ENGINE_OBJECT(MapNode)
public:
    engine::Ref<engine::ui::Image> lockIcon;
    engine::Ref<engine::ui::Image> linkImage;
    engine::Ref<engine::GameObject> indicator;
    engine::Ref<MapNode> next;
    // The map's scroll position that centres this node (set by the map).
    float normalizedPosition = 0;
    engine::Ref<LevelDesc> levelDesc;
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::ui::Text> label;
    bool selected = false;

    void OnSelected();
    void OnUnselected();
    void ResetBtn(bool isSelected);
    void ShowLock(bool show);
    // Own x minus the other's, in whole canvas units: the map orders its nodes by it.
    int CompareTo(const MapNode& other) const;
    // The node's x from its parent's left edge.
    float LocalX() const;

private:
    void Start() override;
    void OnEnable() override;
    void Update() override;
    bool LevelLocked() const;
};

} // namespace Vexa
