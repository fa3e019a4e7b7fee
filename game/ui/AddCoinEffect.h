#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Ref.h"
#include "game/weapons/WeaponBase.h"

namespace engine {
class Animator;
class World;
} // namespace engine
namespace engine::ui {
class Text;
}

namespace Vexa {

class InGameCoinUI;

// A burst of flying coins that count a reward into a counter: a weapon whose projectiles are
// UICoinSpringCoin pickups. At most 50 coins fly; each carries an equal share and the last one
// what is left, so 123 coins fly as 49 coins of 2 and one of 25.
//
// JSON fields (besides WeaponBase's): "contexId", "targetName", "coinsToSpawn", "showPlusSign",
// "numberDisplay", "animator".
class AddCoinEffect final : public WeaponBase {
    ENGINE_OBJECT(AddCoinEffect)
public:
    static constexpr std::uint32_t kMaxFlyingCoins = 50;

    // The reward context this effect shows ("baseCoin", "coinBoost", ...).
    std::string contexId;
    // Name of the counter object the coins fly to.
    std::string targetName;
    std::uint32_t coinsToSpawn = 0;
    bool showPlusSign = true;
    engine::Ref<engine::ui::Text> numberDisplay;
    engine::Ref<engine::Animator> animator;

    // Fires one volley of coins for `coinsToSpawn`.
    void Show();
    std::uint32_t coinsPerunit() const { return coinsPerunit_; }
    // Coins of the current volley not yet spawned.
    std::uint32_t projToSpawn() const { return projToSpawn_; }
    // Some effect in the world still has coins to spawn, or coins are on their way.
    static bool AnyCoinsFlying(const engine::World& world);

protected:
    void Start() override;
    engine::GameObject* SpawnProjectile() override;

private:
    // The first active, enabled counter named `targetName` in the loaded scenes, or null.
    InGameCoinUI* FindTarget() const;

    std::uint32_t coinsPerunit_ = 0;
    std::uint32_t projToSpawn_ = 0;
    // What the coins of the current volley still have to carry.
    std::uint32_t coinsLeft_ = 0;
    engine::Ref<InGameCoinUI> target_;
};

} // namespace Vexa
