/*
 * Compares the level progress with a threshold at one physics step and enables the player's
 * weapons if it has been passed. The component then disables itself whatever the outcome, so
 * progress that passes the threshold later has no effect.
 */
#include "game/spawn/EnableWeaponAfterProgress.h"

#include <vector>

#include "engine/core/World.h"
#include "engine/data/Reflect.h"
#include "engine/log/Log.h"
#include "game/combat/FighterBase.h"
#include "game/level/LevelInfo.h"
#include "game/weapons/WeaponBase.h"

namespace Vexa {

ENGINE_REFLECT(EnableWeaponAfterProgress, engine::Behaviour, r) {
    r.Field("progress", &EnableWeaponAfterProgress::progress);
}

void EnableWeaponAfterProgress::FixedUpdate() {
    // Looked up without making a level: a stray level object would save the game on removal.
    if (const LevelInfo* level = LevelInfo::Find(); level && level->progress > progress)
        EnablePlayerWeapons();
    SetEnabled(false);
}

void EnableWeaponAfterProgress::EnablePlayerWeapons() {
    // The tagged object may sit below the fighter, so the search goes up to the fighter first and
    // then down from it, which also finds weapons in its other branches.
    const engine::GameObject* player = world().FindWithTag("Player");
    const FighterBase* fighter = player ? player->GetComponentInParent<FighterBase>() : nullptr;
    if (!fighter) {
        engine::Log::Warning("{0}: no player fighter to switch the weapons on",
                             gameObject().name());
        return;
    }
    std::vector<WeaponBase*> weapons;
    fighter->gameObject().GetComponentsInChildren(weapons);
    for (WeaponBase* weapon : weapons)
        weapon->SetEnabled(true);
}

} // namespace Vexa
