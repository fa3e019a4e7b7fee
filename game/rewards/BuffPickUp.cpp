#include "game/rewards/BuffPickUp.h"

#include <string>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/Reflect.h"
#include "engine/log/Log.h"
#include "game/buffs/BuffContainer.h"
#include "game/buffs/BuffObj.h"
#include "game/core/GameManager.h"
#include "game/persistence/GameDataModel.h"

namespace Vexa {

ENGINE_REFLECT(BuffPickUp, PickUp, r) {
    r.Field("buff", &BuffPickUp::buff);
}

void BuffPickUp::Start() {
    if (ReplaceUnderMagnetCard())
        return;
    PickUp::Start();
}

bool BuffPickUp::ReplaceUnderMagnetCard() {
    const GameManager* manager = GameManager::Instance;
    if (!buff || buff->slot != "magnet" || !manager || !manager->gameData ||
        manager->gameData->currentSuperCardType != SuperCardType::SC_Magnet)
        return false;
    engine::Log::Info("magnet buff have been replaced to coin buff");
    if (const engine::GameObject* backup = manager->backupBuff.get())
        world().Instantiate(*backup, transform().position(), transform().rotation());
    world().Destroy(&gameObject());
    return true;
}

void BuffPickUp::OnPicked(engine::GameObject* pickedBy) {
    if (!buff) {
        engine::Log::Warning("{0} buff emptyr", gameObject().name());
        return;
    }
    PickUp::OnPicked(pickedBy);
    if (BuffContainer* container = BuffContainer::GetBuffContainer(pickedBy))
        container->AddBuff(buff->Clone());
    else
        engine::Log::Warning("{0} dont have buffcontainer", pickedBy->name());
    if (GameManager* manager = GameManager::Instance; manager && manager->gameData)
        manager->gameData->AddMissionProgress("pickBuff" + buff->id, 1);
}

} // namespace Vexa
