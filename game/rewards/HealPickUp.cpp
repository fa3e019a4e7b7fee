/*
 * Heals the fighters found below the picker, each by a share of its own maximum, and then records
 * mission progress. The share is scaled by a boost that the game manager lists per saved heal
 * level. Share and boost are read once per pick, so the fighters all get the same ones.
 */
#include "game/rewards/HealPickUp.h"

#include <algorithm>

#include "engine/core/ForEachComponentBelow.h"
#include "engine/data/Reflect.h"
#include "game/combat/FighterBase.h"
#include "game/core/GameManager.h"
#include "game/persistence/GameDataModel.h"

namespace Vexa {

ENGINE_REFLECT(HealPickUp, PickUp, r) {
    r.Field("applyHealBuffUpgrade", &HealPickUp::applyHealBuffUpgrade)
        .Field("hpRestore", &HealPickUp::hpRestore);
}

float HealPickUp::UpgradeBoost() const {
    const GameManager* manager = GameManager::Instance;
    if (!applyHealBuffUpgrade || !manager || manager->healBuffUpgradeBoost.empty())
        return 1;
    const std::vector<float>& boosts = manager->healBuffUpgradeBoost;
    const int level = manager->gameData ? manager->gameData->GetPrincipleBuffLevel("heal") : 0;
    // Clamped into the table: with 3 boosts, level 5 uses index 2 and a negative level index 0.
    // The empty table is ruled out above, so the upper bound is at least 0.
    return boosts[static_cast<std::size_t>(
        std::clamp(level, 0, static_cast<int>(boosts.size()) - 1))];
}

void HealPickUp::OnPicked(engine::GameObject* pickedBy) {
    const float boost = UpgradeBoost();
    PickUp::OnPicked(pickedBy);
    const float share = hpRestore;
    engine::ForEachComponentBelow<FighterBase>(*pickedBy, [&](FighterBase& fighter) {
        // With 100 maximum hit points, share 0.25 and boost 1.2, a fighter at 40 is set to 70.
        fighter.SetHP(fighter.Hp() + share * static_cast<float>(fighter.maxHP) * boost);
    });
    if (GameManager* manager = GameManager::Instance; manager && manager->gameData)
        manager->gameData->AddMissionProgress("pickBuffHpRestore", 1);
}

} // namespace Vexa
