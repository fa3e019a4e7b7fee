#pragma once

#include <span>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/spawn/ObjectBankNode.h"

namespace Vexa {

class KillRewards;

// The level's drop luck: the monitored power-up gains weight with every roll that missed it,
// until the player's fire-rate boost is full. One per level.
// JSON fields: monitingBuff, compensateWeight.
class GlobalKillrewardModifier : public engine::Behaviour {
    ENGINE_OBJECT(GlobalKillrewardModifier)
public:
    static inline GlobalKillrewardModifier* instance = nullptr;

    // Template of the monitored power-up.
    engine::Ref<engine::GameObject> monitingBuff;
    // Weight added per missed roll.
    float compensateWeight = 0.1f;

    // The power-up `rewards` carries, rolled with the pity bonus; null for none.
    static engine::GameObject* Drop(const KillRewards& rewards);
    // Counts a roll among `candidates` that gave `picked`.
    static void OnLoadoutDropped(std::span<const ObjectBankNode> candidates,
                                 const engine::GameObject* picked);
    // False without a player, or once its fire-rate boost holds ten stacks.
    static bool WillDropMonitingObject();
    // The weight `current` of `candidate` with the pity bonus.
    static float GetModifiedDroprate(const engine::GameObject* candidate, float current);
    static void OnLevelBegin();

    int MissedCount() const { return missedCount; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    int missedCount = 0;
};

} // namespace Vexa
