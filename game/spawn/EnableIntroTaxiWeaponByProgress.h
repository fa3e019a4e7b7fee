#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
}

namespace Vexa {

class WeaponBase;

// Once the level progress reaches `enableAfterProgress`, switches on what the intro flight kept
// off: an animator, weapons, the player's weapons and objects. Then it switches itself off.
// JSON fields: weaponsToEnable, playerWeaponToEnable, animatorToEnable, gameObjectsToEnable,
// enableAfterProgress.
class EnableIntroTaxiWeaponByProgress : public engine::Behaviour {
    ENGINE_OBJECT(EnableIntroTaxiWeaponByProgress)
public:
    std::vector<engine::Ref<WeaponBase>> weaponsToEnable;
    // The player's charged weapons (weapons too, so any weapon of the fighter can be listed).
    std::vector<engine::Ref<WeaponBase>> playerWeaponToEnable;
    engine::Ref<engine::Animator> animatorToEnable;
    std::vector<engine::Ref<engine::GameObject>> gameObjectsToEnable;
    float enableAfterProgress = 0;

    bool weaponEnabled() const { return weaponEnabled_; }

private:
    void FixedUpdate() override;
    void EnableAll();

    bool weaponEnabled_ = false;
};

} // namespace Vexa
