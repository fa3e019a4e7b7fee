/*
 * Colours four pips each frame from the save record, so a mission completed meanwhile shows
 * without a notification; the node and the difficulty index come from MapNodeMissionDisplay.
 */
#include "game/menu/MapNodeMissionDisplayRow.h"

#include "engine/data/Reflect.h"
#include "engine/ui/Image.h"
#include "game/core/GameManager.h"
#include "game/core/LevelDesc.h"
#include "game/menu/MapNode.h"
#include "game/persistence/GameDataModel.h"

namespace Vexa {

ENGINE_REFLECT(MapNodeMissionDisplayRow, engine::Behaviour, r) {
    r.Field("completedColor", &MapNodeMissionDisplayRow::completedColor)
        .Field("notCompleteColor", &MapNodeMissionDisplayRow::notCompleteColor)
        .Field("mission1", &MapNodeMissionDisplayRow::mission1)
        .Field("mission2", &MapNodeMissionDisplayRow::mission2)
        .Field("mission3", &MapNodeMissionDisplayRow::mission3)
        .Field("mission4", &MapNodeMissionDisplayRow::mission4);
}

void MapNodeMissionDisplayRow::Update() {
    const LevelDesc* level = mapNode ? mapNode->levelDesc.get() : nullptr;
    const GameManager* manager = GameManager::Instance;
    // Until a node with a level and a valid index are set, the pips keep the colours they have.
    if (!level || !manager || !manager->gameData || difficulty < 0 ||
        difficulty >= static_cast<int>(level->difficulityMissons.size()))
        return;
    const auto& missions = level->difficulityMissons[static_cast<std::size_t>(difficulty)].missions;
    const engine::Ref<engine::ui::Image>* pips[] = {&mission1, &mission2, &mission3, &mission4};
    for (std::size_t k = 0; k < std::size(pips); ++k) {
        engine::ui::Image* pip = pips[k]->get();
        if (!pip)
            continue;
        // Pip k stands for mission k. With two missions in the slot, the third and fourth pips
        // fail the size check and take notCompleteColor; missions past the fourth have no pip.
        const bool complete =
            k < missions.size() && missions[k] &&
            manager->gameData->IsMissionTaskComplete(level->id, difficulty, missions[k]->id);
        pip->color = complete ? completedColor : notCompleteColor;
    }
}

} // namespace Vexa
