/*
 * Gives the carousels a shared route to the save record and the lock mark, tolerating the absence
 * of either.
 */
#include "game/carousel/CarouselSave.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/core/GameManager.h"
#include "game/persistence/GameDataModel.h"

namespace Vexa {

// The record stays owned by the game manager; callers fetch the pointer anew for each use instead
// of storing it.
GameDataModel* CarouselSaveRecord() {
    GameManager* manager = GameManager::Instance;
    return manager ? manager->gameData.get() : nullptr;
}

bool IsLockedInSave(std::string_view itemID) {
    const GameDataModel* record = CarouselSaveRecord();
    return record && record->IsItemLocked(itemID);
}

void ShowLockedMark(engine::GameObject& icon, bool locked) {
    if (engine::Transform* mark = icon.transform().Find("LockedIcon"))
        mark->gameObject().SetActive(locked);
}

} // namespace Vexa
