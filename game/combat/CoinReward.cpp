/*
 * Binds the coin pickup to the game manager's coin receiver at construction.
 */
#include "game/combat/CoinReward.h"

#include "engine/data/Reflect.h"
#include "game/core/GameManager.h"

namespace Vexa {

ENGINE_REFLECT(CoinReward, CurrencyReward, r) {}

CoinReward::CoinReward() : CurrencyReward(&GameManager::OnPlayerPickedCoins) {}

} // namespace Vexa
