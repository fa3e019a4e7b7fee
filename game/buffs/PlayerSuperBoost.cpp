/*
 * Forces the fire-rate factor to a constant and takes its duration from the player's upgrade level
 * at the moment the asset is cloned. The raw_ flag separates that first clone from later ones.
 */
#include "game/buffs/PlayerSuperBoost.h"

#include <algorithm>

#include "engine/data/Reflect.h"
#include "engine/log/Log.h"
#include "game/buffs/BuffValue.h"
#include "game/core/GameManager.h"
#include "game/persistence/GameDataModel.h"

namespace Vexa {

ENGINE_REFLECT(PlayerSuperBoost, BuffObj, r) {
    r.Field("stacks", &PlayerSuperBoost::stacks);
}

PlayerSuperBoost::PlayerSuperBoost() {
    slot = "firerate";
    id = "firerate_boost";
    priority = 1000;
}

void PlayerSuperBoost::OnStacked(BuffObj& newObj) {
    // PlayerWeaponBoost uses the same id, so the newcomer may be of that kind; its life span must
    // not extend this buff.
    if (dynamic_cast<const PlayerSuperBoost*>(&newObj))
        lifeSpan = std::max(lifeSpan, newObj.lifeSpan);
}

void PlayerSuperBoost::Eval(BuffValue& value) {
    value.baseValueMultipler = 10;
}

std::unique_ptr<BuffObj> PlayerSuperBoost::Clone() const {
    auto clone = MakeClone<PlayerSuperBoost>();
    // No clone is the asset, a clone of a clone neither.
    clone->raw_ = false;
    if (!raw_)
        return clone;
    // Without a list of times (or a game manager) the asset's own lifetime stays.
    if (const GameManager* manager = GameManager::Instance;
        manager && !manager->crazyGunTimeSpans.empty()) {
        const std::vector<float>& spans = manager->crazyGunTimeSpans;
        const int level =
            manager->gameData ? manager->gameData->GetPrincipleBuffLevel("crazygun") : 0;
        // With three times and level 5, last is 2 and spans[2] is used. The empty check above
        // keeps last from becoming -1.
        const int last = static_cast<int>(spans.size()) - 1;
        clone->lifeSpan = spans[static_cast<std::size_t>(std::clamp(level, 0, last))];
    }
    engine::Log::Info("[BuffClone] copy lifespan => {0}, raw {1}", clone->lifeSpan, raw_);
    return clone;
}

} // namespace Vexa
