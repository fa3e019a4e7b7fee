#pragma once

#include <cstdint>

#include "game/combat/PickUp.h"

namespace Vexa {

class GameManager;

// A pickup worth `value` of one currency, which goes to the level's count of it through the game
// manager. The kinds (coins, diamonds) differ only in the manager's receiver.
class CurrencyReward : public PickUp {
    ENGINE_OBJECT(CurrencyReward)
public:
    int value = 0;

    void OnPicked(engine::GameObject* pickedBy) override;

protected:
    using Receiver = void (GameManager::*)(std::uint32_t amount);
    explicit CurrencyReward(Receiver receiver) : receiver_(receiver) {}

private:
    Receiver receiver_;
};

} // namespace Vexa
