#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/combat/IDeadAware.h"
#include "game/pool/IPoolAware.h"
#include "game/rewards/CoinBank.h"
#include "game/script/FzExprValue.h"
#include "game/spawn/ObjectBankNode.h"

namespace Vexa {

class CoinPack;

// What killing its object pays: a burst of coins worth `coins`, the power-up rolled for it in
// advance (shown by its hint until the kill) and the kill's score through the combo.
// JSON fields: score, coins, _coinBank, buffs.
class KillRewards : public engine::Behaviour, public IDeadAware, public IPoolAware {
    ENGINE_OBJECT(KillRewards)
public:
    int score = 0;
    // Total coin value of the kill, evaluated without context and truncated.
    FzFloatExprValue coins{0.0f};
    engine::Ref<CoinBank> _coinBank;
    // Weighted power-up candidates; a node without a template stands for none.
    std::vector<ObjectBankNode> buffs;

    // `score` through the combo.
    int ScoreOnKilled() const;
    // The own bank, else the game manager's default one; null when neither is set.
    const CoinBank* GetCoinBank() const;
    // Rolls the power-up this carrier drops and shows its hint.
    void InitialBuffDrop();
    // The pieces `value` breaks into with the current bank (empty without a bank).
    CoinPack BreakValue(int value) const;

    engine::GameObject* SelectedBuff() const { return selectedBuff.get(); }
    engine::GameObject* HintObject() const { return hintObject.get(); }
    bool IsHandled() const { return isDead; }

    void OnDead(DeadCause cause) override;
    void OnPooled() override;
    void OnUnpooled() override;

protected:
    void Start() override;

private:
    void AddIndicatorEffect();
    void RemoveIndicatorEffect();
    void SpawnCoins(const glm::vec3& position);
    void SpawnCoin(engine::GameObject* coinTemplate, const glm::vec3& position);
    void SpawnBuff(engine::GameObject* buffTemplate, const glm::vec3& position);
    // Copies `original` at `position` from its pool when it has one.
    engine::GameObject* Spawn(engine::GameObject* original, const glm::vec3& position);
    // Sends `obj` off in a random direction, speeds spread evenly over the disc.
    void BuffSpread(engine::GameObject& obj);

    bool isDead = false;
    bool started_ = false;
    engine::Ref<engine::GameObject> selectedBuff;
    engine::Ref<engine::GameObject> hintObject;
};

} // namespace Vexa
