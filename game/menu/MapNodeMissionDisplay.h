#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace Vexa {

class MapNode;

// The task pips of a map node: one row per difficulty of the node's level, made from
// `difficulityRowPrefab` at start and stacked `rowSpacing` apart; the rows of difficulties not
// yet opened, and all of a locked level, are dark.
//
// JSON fields: "mapNode", "difficulityRowPrefab", "rowSpacing".
class MapNodeMissionDisplay final : public engine::Behaviour {
    ENGINE_OBJECT(MapNodeMissionDisplay)
public:
    engine::Ref<MapNode> mapNode;
    engine::Ref<engine::GameObject> difficulityRowPrefab;
    float rowSpacing = 26;

private:
    void Start() override;
};

} // namespace Vexa
