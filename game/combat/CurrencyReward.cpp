#include "game/combat/CurrencyReward.h"

#include "engine/data/Reflect.h"
#include "game/core/GameManager.h"

namespace Vexa {

ENGINE_REFLECT(CurrencyReward, PickUp, r) {
    r.Field("value", &CurrencyReward::value, engine::AtLeast(0).Warn());
}

void CurrencyReward::OnPicked(engine::GameObject* pickedBy) {
    PickUp::OnPicked(pickedBy);
    // A negative value would wrap into a huge unsigned amount.
    if (GameManager* manager = GameManager::Instance; manager && value > 0)
        (manager->*receiver_)(static_cast<std::uint32_t>(value));
}

} // namespace Vexa
