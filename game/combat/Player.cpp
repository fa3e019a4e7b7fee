/*
 * Spawns the player's fighter, either assembled from a save record or copied from a ready-made
 * template, and remembers the fighter and its root. The bomb and super weapon methods combine the
 * remembered fighter's weapons with the saved counts. Firing therefore needs a living fighter,
 * while the counts can be read without one.
 */
#include "game/combat/Player.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/ForEachComponentBelow.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/Reflect.h"
#include "engine/log/Log.h"
#include "game/combat/FighterBase.h"
#include "game/control/PlatformController.h"
#include "game/core/GameManager.h"
#include "game/level/LevelInfo.h"
#include "game/loadout/Assemblers.h"
#include "game/loadout/Assembly.h"
#include "game/persistence/GameDataModel.h"
#include "game/persistence/ItemDatabase.h"
#include "game/weapons/WeaponBase.h"

namespace Vexa {

ENGINE_REFLECT(Player, engine::DataAsset, r) {}

engine::GameObject* Player::SpawnGameObject(bool withLoadout, std::string_view fighterOverride,
                                            std::shared_ptr<Assembly> assemblyOverride) {
    GameManager* manager = GameManager::Instance;
    if (!manager || !manager->gameData) {
        engine::Log::Error("[spawn] no game manager: the fighter is not spawned");
        return nullptr;
    }
    const std::string fighterID = fighterOverride.empty()
                                      ? manager->gameData->selectedFighter.value_or("")
                                      : std::string(fighterOverride);
    // Stored before the template is checked, so a spawn that fails below has already replaced the
    // record, while fighter and fighterRoot still refer to the previous spawn.
    assembly = assemblyOverride ? std::move(assemblyOverride)
                                : manager->gameData->GetFighterAssembly(fighterID);
    const PlayerItem* item = manager->itemDatabase().GetItemByID(fighterID);
    if (!item || !item->prefab) {
        engine::Log::Error("[spawn] fighter {0} has no template", fighterID);
        return nullptr;
    }
    AssembleContext ctx;
    ctx.fighterID = fighterID;
    ctx.config.assembleLoadout = withLoadout;
    Assemblers(manager->world()).AssembleUsingAssembly(ctx, *assembly);
    engine::GameObject* root = ctx.root.get();
    const LevelInfo* info = LevelInfo::Instance();
    // Outside a level the progress counts as 0. With progress 120 and an offset of -4 the anchor
    // goes to y = 116.
    const float height = (info ? info->progress : 0.0f) + manager->playerSpawnOffset;
    if (engine::GameObject* anchor = ctx.fighterAnchor.get())
        anchor->transform().SetPosition(glm::vec3(0.0f, height, 0.0f));
    // A template may also hold the fighter below its own root.
    engine::GameObject* spawned = ctx.fighter.get();
    fighter = spawned ? spawned->GetComponentInChildren<FighterBase>(true) : nullptr;
    if (FighterBase* f = fighter.get()) {
        f->JustSpanwed();
        // The fighter's own template carries no controller: the platform decides which one.
        if (engine::GameObject* anchor = f->GetAnchor())
            AttachPlatformController(*anchor);
        if (!withLoadout) {
            // A resurrection: the fighter starts at 30 % of its full hit points.
            f->initialHPAsMaxHP = false;
            f->maxHP = f->initialHP;
            f->initialHP = FzFloatExprValue(0.3f * f->initialHP.Eval(nullptr));
        }
    }
    // Kept even when no fighter was found below it, so DestroyGameObject can still remove the
    // object.
    fighterRoot = root;
    return root;
}

engine::GameObject* Player::SpawnGameObject(const engine::GameObject& prefab) {
    // Works in the current world and needs no game manager. The stored assembly stays as it was,
    // and no position is set or controller attached here.
    engine::World* world = engine::World::CurrentOrNull();
    if (!world)
        return nullptr;
    engine::GameObject* root = world->Instantiate(prefab);
    if (FighterBase* f = root ? root->GetComponentInChildren<FighterBase>(true) : nullptr) {
        engine::ForEachComponentBelow<WeaponBase>(
            f->gameObject(), [f](WeaponBase& weapon) { f->HookWeapon(weapon); });
        fighter = f;
    }
    fighterRoot = root;
    return root;
}

FighterBase* Player::GetFighter() const {
    return fighter.get();
}

namespace {

// Counts as 0 while there is no manager or save data, which also makes Ready false.
int SavedCount(const char* id) {
    const GameManager* manager = GameManager::Instance;
    return manager && manager->gameData ? manager->gameData->GetPrincipleBuffLevel(id) : 0;
}

// The null check comes first, so a fighter without this weapon is simply not ready.
bool Ready(const WeaponBase* weapon, const char* id) {
    return weapon && SavedCount(id) > 0 && weapon->CanFire();
}

} // namespace

bool Player::BombAvialable() const {
    const FighterBase* f = fighter.get();
    return f && Ready(f->bombWeapon.get(), "bomb");
}

bool Player::UltPowerAvialable() const {
    const FighterBase* f = fighter.get();
    return f && Ready(f->ultWeapon.get(), "superpower");
}

// Needs no fighter, so the count can be above 0 while BombAvialable is false.
int Player::BombCount() const {
    return SavedCount("bomb");
}

int Player::UltWeaponCount() const {
    return SavedCount("superpower");
}

// The availability check proves that the fighter exists before it is dereferenced. The result is
// that of FireBomb, so a refused shot returns false.
bool Player::UseBomb() {
    return BombAvialable() && fighter->FireBomb();
}

bool Player::UseUltWeapon() {
    return UltPowerAvialable() && fighter->FireSuperWeapon();
}

// Destroys through the root's own world, and does nothing when no root is left.
void Player::DestroyGameObject() {
    if (engine::GameObject* root = fighterRoot.get())
        root->world().Destroy(root);
}

} // namespace Vexa
