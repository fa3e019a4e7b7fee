/*
 * Runs a loadout from its installation beside a fighter to its loss or dismissal. LevelUp raises
 * the level, plays the upgrade effect and invalidates the slot levels, while Start adapts the
 * object to whether a fighter is found near it. Two flags steer FixedUpdate: losted_, set when the
 * fighter dies and cleared when the loadout is reclaimed, makes it drift with fading speed, and
 * dismissed makes it spin and fly off until it is destroyed. Both ways of leaving first stop the
 * FollowingMovement that would otherwise hold the loadout to its socket.
 */
#include "game/loadout/Loadout.h"

#include <algorithm>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/Reflect.h"
#include "engine/render/ParticleSystem.h"
#include "game/combat/FighterBase.h"
#include "game/core/GameManager.h"
#include "game/level/LevelInfo.h"
#include "game/movement/CommonPositionModifier.h"
#include "game/movement/FollowingMovement.h"
#include "game/persistence/GameDataModel.h"
#include "game/script/LuaSync.h"
#include "game/weapons/WeaponBase.h"

namespace Vexa {

ENGINE_REFLECT_RECORD(Loadout::TextureReplacement, r) {
    r.Field("spriteRenderer", &Loadout::TextureReplacement::spriteRenderer)
        .Field("filename", &Loadout::TextureReplacement::filename);
}

ENGINE_REFLECT(Loadout, engine::Behaviour, r) {
    r.Field("fighterID", &Loadout::fighterID)
        .Field("tier", &Loadout::tier)
        .Field("rarity", &Loadout::rarity)
        .Field("loadoutType", &Loadout::loadoutType)
        .Field("isEmpty", &Loadout::isEmpty)
        .Field("unlockPrice1", &Loadout::unlockPrice1)
        .Field("unlockPrice2", &Loadout::unlockPrice2)
        .Field("unableInUI", &Loadout::unableInUI)
        .Field("dismissed", &Loadout::dismissed)
        .Field("autoEquipWhenUnlock", &Loadout::autoEquipWhenUnlock)
        .Field("ingameUpgradeEffect", &Loadout::ingameUpgradeEffect)
        .Field("loadoutObj", &Loadout::loadoutObj)
        .Field("sizeScaleInUI", &Loadout::sizeScaleInUI)
        .Field("newNotifier", &Loadout::newNotifier)
        .Field("equipmentUIImage", &Loadout::equipmentUIImage)
        .Field("replacements", &Loadout::replacements)
        .Field("installedInSlot", &Loadout::installedInSlot)
        .Field("itemID", &Loadout::itemID)
        .Field("parentID", &Loadout::parentID)
        .Field("iconForDefault", &Loadout::iconForDefault)
        .Field("level", &Loadout::level_);
}

namespace {

// Speed lost per second: a drift that starts at 1 stops after 2 seconds, about 1 unit away.
constexpr float kExploSpeedDecay = 0.5f;

} // namespace

void Loadout::LevelUp() {
    LevelUp(1.0f);
}

// Boosts add up as fractions, so two calls with 0.5 raise the level as much as one plain LevelUp.
// The level changes before the invalidation, so that levels read again afterwards include it.
void Loadout::LevelUp(float boost) {
    level_ += boost;
    PlayInGameUpgradeEffect();
    InvalidateSlotLevels();
}

void Loadout::InvalidateSlotLevels() {
    if (GameManager* manager = GameManager::Instance) {
        manager->InvalidatSlotLevels();
        return;
    }
    // Without a game manager the script side is told instead, with an empty set when it has no
    // loadouts to report.
    LuaSync::InvalidatSlotLevels(LuaSync::InLevelLoadouts(world()).value_or(LuaLoadoutLevels{}));
}

void Loadout::SetFirstWeaponEnabled(bool enabled) {
    if (WeaponBase* weapon = gameObject().GetComponentInChildren<WeaponBase>(true))
        weapon->SetEnabled(enabled);
}

void Loadout::OnPlayerDead(FighterBase& fighter) {
    if (auto* follow = gameObject().GetComponentInChildren<FollowingMovement>(true))
        follow->followingObject = nullptr;
    losted_ = true;
    SetFirstWeaponEnabled(false);
    exploSpeed_ = 1;
    lostedTime_ = static_cast<float>(world().time().fixedTime);
    // The direction ignores z and is scaled to length 1: a loadout 3 units right of and 4 above
    // the fighter drifts along (0.6, 0.8).
    const glm::vec2 away =
        glm::vec2(transform().position()) - glm::vec2(fighter.transform().position());
    // Sitting right on the fighter gives no direction; it then drifts nowhere.
    exploDir_ = glm::length(away) > 0 ? glm::normalize(away) : glm::vec2(0.0f);
}

// Reverses OnPlayerDead for the fighter passed in, which need not be the one that was lost. The
// socket name was not touched in between, so the loadout heads for the same-named socket again.
void Loadout::OnPlayerReclaimed(FighterBase& fighter) {
    losted_ = false;
    if (auto* follow = gameObject().GetComponentInChildren<FollowingMovement>(true))
        follow->followingObject = &fighter.gameObject();
    // GetFighter searches from the parent, so the loadout has to hang under the root of the
    // fighter that took it.
    if (engine::GameObject* root = fighter.GetRoot())
        transform().SetParent(&root->transform());
    SetFirstWeaponEnabled(true);
}

void Loadout::OnFighterLeave(FighterBase&) {
    if (auto* modifier = gameObject().GetComponentInChildren<CommonPositionModifier>(true))
        modifier->stayInPlayableRect = false;
}

void Loadout::EquipUIDismiss() {
    dismissTimeStart_ = static_cast<float>(world().time().fixedTime);
    dismissed = true;
    // A coin toss for the direction of the spin: about half of the range lies below zero.
    rotatDir_ = world().random().Range(-1000, 1000) < 0 ? -1.0f : 1.0f;
    if (auto* follow = gameObject().GetComponentInChildren<FollowingMovement>(true))
        follow->SetEnabled(false);
    // Detached so that the movement of its former parent no longer carries it along.
    transform().SetParent(nullptr);
}

// Searches from the parent downwards, so a fighter elsewhere under the same root is found although
// it is not above the loadout. Null when there is no parent.
FighterBase* Loadout::GetFighter() const {
    const engine::GameObject* parent = gameObject().parent();
    return parent ? parent->GetComponentInChildren<FighterBase>(true) : nullptr;
}

void Loadout::UpdateFollowingSocket() {
    if (auto* follow = gameObject().GetComponentInChildren<FollowingMovement>(true))
        follow->followingSocketName = std::string(engine::EnumName(installedInSlot));
}

void Loadout::PlayInGameUpgradeEffect() {
    const engine::GameObject* effect = ingameUpgradeEffect.get();
    if (!effect)
        return;
    engine::GameObject* host = loadoutObj ? loadoutObj.get() : &gameObject();
    engine::GameObject* played = world().Instantiate(*effect, &host->transform());
    if (!played)
        return;
    // The effect's template may be stored inactive, and its copy would then start inactive too.
    played->SetActive(true);
    if (auto* particles = played->GetComponentInChildren<engine::ParticleSystem>(true))
        particles->Play();
}

void Loadout::Awake() {
    UpdateFollowingSocket();
}

void Loadout::Start() {
    const LevelInfo* level = LevelInfo::Instance();
    if (level && level->Height() != 0)
        InvalidateSlotLevels();
    FighterBase* fighter = GetFighter();
    if (!fighter)
        ShowOutsidePlay();
    const GameManager* manager = GameManager::Instance;
    // An equipped thruster switches off the fighter's original thruster particle. The id is
    // matched by substring, so any id containing "thruster" qualifies, but the saved equip level
    // must also be above 0.
    if (fighter && manager && manager->gameData && itemID.find("thruster") != std::string::npos &&
        manager->gameData->GetItemEquipLevel(parentID, fighterID, ELoadoutSlot::thruster) > 0)
        if (engine::GameObject* thruster = fighter->originalThrusterParticle.get())
            thruster->SetActive(false);
    // The marker only means something in the hangar's equipment panel.
    if (engine::GameObject* marker = newNotifier.get())
        world().Destroy(marker);
}

void Loadout::ShowOutsidePlay() {
    if (auto* renderer = GetComponent<engine::SpriteRenderer>()) {
        if (equipmentUIImage)
            renderer->sprite = equipmentUIImage;
        renderer->SetEnabled(true);
    }
    // A value of 1 leaves the renderers' own scale alone. Any other value replaces that scale
    // instead of multiplying it: 0.5 on a sprite scaled to 2 gives 0.5, not 1.
    if (sizeScaleInUI != 1)
        for (const TextureReplacement& replacement : replacements)
            if (engine::SpriteRenderer* renderer = replacement.spriteRenderer.get())
                renderer->transform().SetLocalScale(glm::vec3(sizeScaleInUI, sizeScaleInUI, 0));
    for (const auto& object : unableInUI)
        if (engine::GameObject* off = object.get())
            off->SetActive(false);
}

void Loadout::FixedUpdate() {
    const float dt = static_cast<float>(world().time().fixedDeltaTime);
    if (losted_)
        Drift(dt);
    if (dismissed)
        FlyOff(dt, static_cast<float>(world().time().fixedTime));
}

void Loadout::Drift(float dt) {
    transform().Translate(glm::vec3(exploDir_ * exploSpeed_ * dt, 0.0f), engine::Space::World);
    // Held at 0, since a negative speed would send the loadout back the way it came.
    exploSpeed_ = std::max(0.0f, exploSpeed_ - kExploSpeedDecay * dt);
}

void Loadout::FlyOff(float dt, float now) {
    transform().RotateZ(dismissRotationRate_ * dt * rotatDir_);
    // Moves along the object's own up direction, taken after the turn above, so the spin bends the
    // path into a curve.
    transform().Translate(transform().up() * dismissSpeed_ * dt, engine::Space::World);
    dismissSpeed_ += dismissAcc_ * dt;
    // The pending check keeps a later step from asking for the same destruction again.
    if (now > dismissTimeStart_ + kDismissLifetime && !gameObject().isPendingDestroy())
        world().Destroy(&gameObject());
}

} // namespace Vexa
