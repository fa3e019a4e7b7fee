/*
 * Builds the rows of a map node once, at Start, giving each its difficulty index and node; from
 * then on MapNodeMissionDisplayRow colours its own pips each frame.
 */
#include "game/menu/MapNodeMissionDisplay.h"

#include <vector>

#include "engine/core/World.h"
#include "engine/data/Reflect.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameManager.h"
#include "game/core/LevelDesc.h"
#include "game/menu/MapNode.h"
#include "game/menu/MapNodeMissionDisplayRow.h"
#include "game/persistence/GameDataModel.h"

namespace Vexa {

ENGINE_REFLECT(MapNodeMissionDisplay, engine::Behaviour, r) {
    r.Field("mapNode", &MapNodeMissionDisplay::mapNode)
        .Field("difficulityRowPrefab", &MapNodeMissionDisplay::difficulityRowPrefab)
        .Field("rowSpacing", &MapNodeMissionDisplay::rowSpacing);
}

void MapNodeMissionDisplay::Start() {
    const LevelDesc* level = mapNode ? mapNode->levelDesc.get() : nullptr;
    const GameManager* manager = GameManager::Instance;
    if (!level || !difficulityRowPrefab || !manager || !manager->gameData)
        return;
    const bool locked = manager->gameData->IsLevelLocked(level);
    // Lock state and opened difficulties are read once here, so the rows' darkness is not updated
    // later.
    const int opened = manager->GetMaxDifficultyOfLevel(level);
    for (std::size_t i = 0; i < level->difficulityMissons.size(); ++i) {
        engine::GameObject* row = world().Instantiate(*difficulityRowPrefab, &transform());
        // Rows stack downwards: at a spacing of 26, row 2 sits at y -52.
        if (auto* rect = row->GetComponent<engine::ui::RectTransform>())
            rect->SetAnchoredPosition({0, -rowSpacing * static_cast<float>(i)});
        // With opened at 1 and three rows, rows 0 and 1 stay lit and row 2 goes dark. Only the
        // images are disabled; the row object remains and still receives its index and node below.
        if (static_cast<int>(i) > opened || locked) {
            std::vector<engine::ui::Image*> images;
            row->GetComponentsInChildren<engine::ui::Image>(images, true);
            for (engine::ui::Image* image : images)
                image->SetEnabled(false);
        }
        if (auto* display = row->GetComponent<MapNodeMissionDisplayRow>()) {
            display->difficulty = static_cast<int>(i);
            display->mapNode = mapNode;
        }
    }
}

} // namespace Vexa
