/*
 * Polls the level progress at each physics step and, once the threshold is reached, enables the
 * listed components and activates the listed objects in one step. FixedUpdate does the waiting and
 * EnableAll the switching.
 */
#include "game/spawn/EnableIntroTaxiWeaponByProgress.h"

#include "engine/anim/Animator.h"
#include "engine/data/Reflect.h"
#include "game/level/LevelInfo.h"
#include "game/weapons/WeaponBase.h"

namespace Vexa {

ENGINE_REFLECT(EnableIntroTaxiWeaponByProgress, engine::Behaviour, r) {
    r.Field("weaponsToEnable", &EnableIntroTaxiWeaponByProgress::weaponsToEnable)
        .Field("playerWeaponToEnable", &EnableIntroTaxiWeaponByProgress::playerWeaponToEnable)
        .Field("animatorToEnable", &EnableIntroTaxiWeaponByProgress::animatorToEnable)
        .Field("gameObjectsToEnable", &EnableIntroTaxiWeaponByProgress::gameObjectsToEnable)
        .Field("enableAfterProgress", &EnableIntroTaxiWeaponByProgress::enableAfterProgress);
}

void EnableIntroTaxiWeaponByProgress::FixedUpdate() {
    const LevelInfo* level = LevelInfo::Find();
    // The threshold itself counts: with enableAfterProgress 30, a progress of 29.9 waits and 30
    // acts. A missing level only postpones the switch. The flag prevents a second run if the
    // component is enabled again.
    if (weaponEnabled_ || !level || level->progress < enableAfterProgress)
        return;
    EnableAll();
    SetEnabled(false);
    weaponEnabled_ = true;
}

void EnableIntroTaxiWeaponByProgress::EnableAll() {
    // Entries whose object has gone are skipped.
    if (engine::Animator* animator = animatorToEnable.get())
        animator->SetEnabled(true);
    for (const auto& weapon : weaponsToEnable)
        if (weapon)
            weapon->SetEnabled(true);
    for (const auto& weapon : playerWeaponToEnable)
        if (weapon)
            weapon->SetEnabled(true);
    for (const auto& object : gameObjectsToEnable)
        if (object)
            object->SetActive(true);
}

} // namespace Vexa
