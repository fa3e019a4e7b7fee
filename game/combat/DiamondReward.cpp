/*
 * Passes the diamond receiver to the shared currency pickup, which calls it when picked.
 */
#include "game/combat/DiamondReward.h"

#include "engine/data/Reflect.h"
#include "game/core/GameManager.h"

namespace Vexa {

ENGINE_REFLECT(DiamondReward, CurrencyReward, r) {}

DiamondReward::DiamondReward() : CurrencyReward(&GameManager::OnPlayerPickedDiamonds) {}

} // namespace Vexa
