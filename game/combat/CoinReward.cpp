#include "game/combat/CoinReward.h"

#include <cstdint>

#include "engine/data/Reflect.h"
#include "game/core/GameManager.h"

namespace Vexa {

ENGINE_REFLECT(CoinReward, PickUp, r) {
    r.Field("value", &CoinReward::value, engine::AtLeast(0).Warn());
}

void CoinReward::OnPicked(engine::GameObject* pickedBy) {
    PickUp::OnPicked(pickedBy);
    // A negative value would wrap into a huge unsigned amount.
    if (GameManager* manager = GameManager::Instance; manager && value > 0)
        manager->OnPlayerPickedCoins(static_cast<std::uint32_t>(value));
}

} // namespace Vexa
