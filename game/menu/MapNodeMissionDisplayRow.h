#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/Ref.h"

namespace engine::ui {
class Image;
}

namespace Vexa {

class MapNode;

// One difficulty's row of task pips under a map node: the k-th pip is lit while the k-th task
// of that difficulty is complete in the save record.
//
// JSON fields: "completedColor", "notCompleteColor", "mission1" … "mission4".
class MapNodeMissionDisplayRow final : public engine::Behaviour {
    ENGINE_OBJECT(MapNodeMissionDisplayRow)
public:
    engine::Color completedColor{1.0f, 0.83f, 0.36f, 1.0f};
    engine::Color notCompleteColor{0.35f, 0.4f, 0.52f, 1.0f};
    engine::Ref<engine::ui::Image> mission1;
    engine::Ref<engine::ui::Image> mission2;
    engine::Ref<engine::ui::Image> mission3;
    engine::Ref<engine::ui::Image> mission4;
    // The difficulty the row stands for, and the node it belongs to (set by the display).
    int difficulty = 0;
    engine::Ref<MapNode> mapNode;

private:
    void Update() override;
};

} // namespace Vexa
