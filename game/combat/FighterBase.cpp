/*
 * Drives the player's fighter from spawn through hits and special weapons to its death or its exit
 * from the level. It sits under an anchor, whose parent is the root that also holds the loadouts,
 * and the getters climb that chain. FixedUpdate picks the collision layer, while Update blinks the
 * renderers and watches the exit; both read the time of the last hit set in TakeDamage. Dead ends
 * the fighter at once and opens the next screen, whereas OnLevelFinished starts the leave
 * animation and CheckExit finishes the job when it has played.
 */
#include "game/combat/FighterBase.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/anim/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/core/ForEachComponentBelow.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/Reflect.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/Platform.h"
#include "engine/render/Renderer.h"
#include "game/buffs/BuffContainer.h"
#include "game/buffs/PlayerWeaponBoost.h"
#include "game/combat/ControllerBase.h"
#include "game/combat/DamageBase.h"
#include "game/core/GameManager.h"
#include "game/core/LevelDesc.h"
#include "game/effects/Flashing.h"
#include "game/effects/RealShake.h"
#include "game/level/LevelStatistics.h"
#include "game/loadout/Loadout.h"
#include "game/movement/PositionNudge.h"
#include "game/persistence/GameDataModel.h"
#include "game/script/LuaSync.h"
#include "game/social/ScreenShot.h"
#include "game/ui/WindowManager.h"
#include "game/weapons/WeaponBase.h"
#include "game/weapons/WeaponControl.h"

namespace Vexa {

ENGINE_REFLECT(FighterBase, GamePlayObjectBase, r) {
    r.Field("unlockPrice1", &FighterBase::unlockPrice1)
        .Field("unlockPrice2", &FighterBase::unlockPrice2)
        .Field("fighterID", &FighterBase::fighterID)
        .Field("voidAfterColliedByEnemy", &FighterBase::voidAfterColliedByEnemy)
        .Field("spawnProtectTime", &FighterBase::spawnProtectTime, engine::AtLeast(0).Warn())
        .Field("DamangeResponseImpact", &FighterBase::DamangeResponseImpact)
        .Field("weaponNode", &FighterBase::weaponNode)
        .Field("ultWeapon", &FighterBase::ultWeapon)
        .Field("bombWeapon", &FighterBase::bombWeapon)
        .Field("moveSpeed", &FighterBase::moveSpeed, engine::AtLeast(0).Warn())
        .Field("chargingMoveSpeed", &FighterBase::chargingMoveSpeed, engine::AtLeast(0).Warn())
        .Field("fighterDeadBuffPackage", &FighterBase::fighterDeadBuffPackage)
        .Field("originalThrusterParticle", &FighterBase::originalThrusterParticle)
        .Field("blinkingSpeed", &FighterBase::blinkingSpeed)
        .Field("initialFireRateBuffPrefab", &FighterBase::initialFireRateBuffPrefab)
        .Field("invulnerableByShield", &FighterBase::invulnerableByShield)
        .Field("invulnerableTimeAfterShieldDestoyed",
               &FighterBase::invulnerableTimeAfterShieldDestoyed, engine::AtLeast(0).Warn())
        .Field("shieldDestroyTime", &FighterBase::shieldDestroyTime);
}

namespace {

// CheckExit waits for this state alone; the list below only decides whether a log line is written.
constexpr std::string_view kLeaveState = "FighterLeave";
constexpr std::array<std::string_view, 3> kExitStates{"FighterLeave", "FighterEnter",
                                                      "FighterLeaveTestDrive"};

} // namespace

void FighterBase::JustSpanwed() {
    // Taken from the fixed clock, the one FixedUpdate compares it with.
    spawnedTime_ = static_cast<float>(world().time().fixedTime);
}

engine::GameObject* FighterBase::GetAnchor() const {
    return gameObject().parent();
}

// Null when the anchor or its parent is missing; the loadout getters then find nothing.
engine::GameObject* FighterBase::GetRoot() const {
    const engine::GameObject* anchor = GetAnchor();
    return anchor ? anchor->parent() : nullptr;
}

ControllerBase* FighterBase::GetController() const {
    return gameObject().GetComponentInParent<ControllerBase>();
}

// Wider than the controller's own Charging: a controller that isn't firing also counts. Without a
// controller the answer is false.
bool FighterBase::Charging() const {
    const ControllerBase* controller = GetController();
    if (!controller)
        return false;
    return controller->Charging() || !controller->Firing();
}

std::vector<Loadout*> FighterBase::GetAllLoadouts() const {
    std::vector<Loadout*> loadouts;
    if (const engine::GameObject* root = GetRoot())
        engine::ForEachComponentBelow<Loadout>(*root, [&](Loadout& l) { loadouts.push_back(&l); });
    return loadouts;
}

Loadout* FighterBase::GetLoadout(ELoadoutSlot slot) const {
    Loadout* found = nullptr;
    if (const engine::GameObject* root = GetRoot())
        engine::ForEachComponentBelow<Loadout>(*root, [&](Loadout& l) {
            // The first match wins; later loadouts in the same slot are passed over.
            if (!found && l.installedInSlot == slot)
                found = &l;
        });
    return found;
}

engine::GameObject* FighterBase::GetLoadoutRoot(ELoadoutSlot slot) const {
    Loadout* loadout = GetLoadout(slot);
    return loadout ? &loadout->gameObject() : nullptr;
}

// The weapon's own flag decides; without it the weapon keeps the socket owner it has.
void FighterBase::HookWeapon(WeaponBase& weapon) {
    if (weapon.autoBarrelSockeOwner)
        weapon.barrelSocketOwner = &gameObject();
}

bool FighterBase::FireBomb() {
    return FireSpecial(bombWeapon.get(), &GameDataModel::ConsumeEmpBoomb, "useBomb");
}

bool FighterBase::FireSuperWeapon() {
    return FireSpecial(ultWeapon.get(), &GameDataModel::ConsumeUltWeapon, "useSuper");
}

// Shared by the bomb and the super weapon: `consume` picks the stock that is spent and `mission`
// the mission that advances.
bool FighterBase::FireSpecial(WeaponBase* weapon, bool (GameDataModel::*consume)(),
                              const char* mission) {
    const GameManager* manager = GameManager::Instance;
    GameDataModel* data = manager ? manager->gameData.get() : nullptr;
    // The order matters: the stock is spent last, after the weapon is known to exist and be ready,
    // so a refused shot costs nothing. A failed spend also refuses the shot.
    if (!weapon || !weapon->CanFire() || !data || !(data->*consume)())
        return false;
    if (WeaponControl* script = weapon->GetComponent<WeaponControl>()) {
        script->SetEnabled(true);
        script->ResetTiming();
    }
    data->AddMissionProgress(mission, 1);
    return true;
}

void FighterBase::OnFighterLeftTestDrive() {
    // The root goes, not just the fighter, so the anchor and the loadouts leave with it.
    if (engine::GameObject* root = GetRoot())
        world().Destroy(root);
}

bool FighterBase::IsInvulnerable() {
    if (GamePlayObjectBase::IsInvulnerable())
        return true;
    const float now = static_cast<float>(world().time().time);
    // With shieldDestroyTime 10 and a window of 2 the cover lasts until just before time 12;
    // invulnerableByShield covers for as long as it is set.
    return now - shieldDestroyTime < invulnerableTimeAfterShieldDestoyed || invulnerableByShield;
}

void FighterBase::OnAllEnemyKilled() {
    invulnerable2 = true;
    UseLayer(voidPlayerLayer_, "VoidPlayer");
    // From here FixedUpdate holds the void layer instead of timing the protection, and counts down
    // to switching the weapons off.
    postLevelState_ = true;
}

void FighterBase::OnLevelFinished() {
    // A repeated call would restart the leave animation.
    if (levelIsFinished_)
        return;
    levelIsFinished_ = true;
    CinematicMode();
}

void FighterBase::CinematicMode() {
    cinematicMode_ = true;
    // Only the component is destroyed. The anchor object stays, so GetRoot can still reach the
    // loadouts when the exit ends.
    if (ControllerBase* controller = gameObject().GetComponentInParent<ControllerBase>())
        world().Destroy(controller);
    if (engine::Animator* animator = GetComponent<engine::Animator>())
        animator->Play(kLeaveState, 0);
    // Installed loadouts are told that the fighter leaves once they have an exit of their own;
    // until then they stay in place and go with the fighter when the exit ends.
}

void FighterBase::FixedUpdate() {
    GamePlayObjectBase::FixedUpdate();
    const float dt = static_cast<float>(world().time().fixedDeltaTime);
    const float now = static_cast<float>(world().time().fixedTime);
    if (!postLevelState_) {
        // Either window is enough. Spawned at 5 with a spawnProtectTime of 3, the fighter is
        // protected until 8; hit at 10 with voidAfterColliedByEnemy at 1.5, it is protected again
        // until 11.5.
        const bool protectedNow = now - spawnedTime_ < spawnProtectTime ||
                                  now - lastColliedByEnemyTime_ < voidAfterColliedByEnemy;
        if (protectedNow)
            UseLayer(voidPlayerLayer_, "VoidPlayer");
        else
            UseLayer(playerLayer_, "Player");
        return;
    }
    UseLayer(voidPlayerLayer_, "VoidPlayer");
    // The clock lets the weapons stay on for a while after the last enemy. Once it has run out the
    // walk repeats on every step, so a weapon enabled again under the node is switched off again.
    if (enemyKilledClock_ > 0)
        enemyKilledClock_ -= dt;
    if (enemyKilledClock_ <= 0)
        if (const engine::GameObject* node = weaponNode.get())
            engine::ForEachComponentBelow<WeaponBase>(
                *node, [](WeaponBase& weapon) { weapon.SetEnabled(false); });
}

void FighterBase::Start() {
    GamePlayObjectBase::Start();
    // Scripts get the starting value here and later ones through OnHpChanged.
    LuaSync::SetPlayerHP(Hp());
    const GameManager* manager = GameManager::Instance;
    if (!manager || !manager->CanUseResurresion())
        return;
    if (manager->windowManager && manager->windowManager->FindWindow("UpgradeUI"))
        return;
    if (manager->gameData && manager->gameData->GetPrincipleBuffLevel("initialfire") > 0)
        if (const engine::GameObject* buff = initialFireRateBuffPrefab.get())
            world().Instantiate(*buff, transform().position(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    if (const auto* nudge = gameObject().GetComponentInChildren<PositionNudge>())
        if (Flashing* flashing = GetComponent<Flashing>())
            flashing->alsoFlahingObject.emplace_back(&nudge->gameObject());
}

void FighterBase::OnHpChanged(float oldHp) {
    GamePlayObjectBase::OnHpChanged(oldHp);
    LuaSync::SetPlayerHP(Hp());
}

void FighterBase::TakeDamage(const DamageInfoBase& dmgInfo, GamePlayObjectBase* dmgOwner) {
    if (isDead)
        return;
    const float damage = dmgInfo.baseDamage.Eval(nullptr);
    const float now = static_cast<float>(world().time().time);
    const bool shieldGrace = now - shieldDestroyTime <= invulnerableTimeAfterShieldDestoyed;
    // A blocked hit skips the sound, the hit points, the haptics and the statistics, but not the
    // rest of the method.
    if (!invulnerable2 && !shieldGrace) {
        engine::Audio::PostEvent(onHitAudioEvent, &gameObject());
        // Kept for comparison, because SetHp need not lower the value, for example when the damage
        // is 0.
        const float before = Hp();
        SetHp(before - damage);
        // Only a hit that lowered the hit points taps and counts as hurt.
        if (Hp() < before) {
            if (engine::IHaptics* haptics = engine::Platform::haptics())
                haptics->Pulse(engine::HapticPulse::Medium);
            LevelStatistics::Instance().playerHurted = true;
            ++LevelStatistics::Instance().playerHits;
        }
    }
    // Set for blocked hits too, so they also start the protected time on the void layer.
    lastColliedByEnemyTime_ = static_cast<float>(world().time().fixedTime);

    const GameManager* manager = GameManager::Instance;
    const engine::GameObject* camera = manager ? manager->currentCamera.get() : nullptr;
    if (RealShake* spring = camera ? camera->GetComponentInChildren<RealShake>(true) : nullptr) {
        // The shake runs against the hitter's tangent. Without a hitter, or with a zero tangent, a
        // random direction stands in.
        glm::vec2 direction = dmgOwner ? -dmgOwner->Tangent() : glm::vec2(0.0f);
        if (direction == glm::vec2(0.0f))
            direction = world().random().insideUnitCircle();
        // Normalising a zero vector divides by zero, so a direction that short becomes plain zero.
        // A direction of (0.3, 0.4) becomes (0.6, 0.8).
        spring->direction =
            glm::length(direction) > 0.00001f ? glm::normalize(direction) : glm::vec2(0.0f);
        // Evaluated at the raw damage, so a blocked hit shakes as hard as one that lands.
        spring->velocity = DamangeResponseImpact.Evaluate(damage);
    }
}

void FighterBase::OnTriggerEnter2D(engine::Collider2D& other) {
    // Goes straight to the hit points and past TakeDamage, so the shake, the hurt statistics and
    // the protected time don't apply.
    if (const DamageBase* old = other.gameObject().GetComponent<DamageBase>())
        SetHp(Hp() - old->baseDamage);
}

void FighterBase::Dead(DeadCause cause) {
    if (isDead)
        return;
    // Installed loadouts are told of the death, and lost wingmen stashed for a resurrection,
    // once loadouts have an in-play side.
    ++LevelStatistics::Instance().playerDeaths;
    // The package and the screenshot come before the base death, so both work on the fighter
    // before any death listener has changed it.
    DropPowerUpPackage();
    GameManager* manager = GameManager::Instance;
    if (manager)
        if (ScreenShot* screenShot = manager->screenShot.get())
            screenShot->TakeScreenShotPlayerDead();
    GamePlayObjectBase::Dead(cause);
    world().Destroy(&gameObject());
    if (!manager)
        return;
    // At most one screen opens: the level's own game over object comes first, then the continue
    // page if a resurrection can be used, then the finish screen.
    const LevelDesc* level = manager->currentLevelDesc.get();
    if (const engine::GameObject* special = level ? level->specialGameOverUI.get() : nullptr)
        world().Instantiate(*special);
    else if (manager->CanUseResurresion())
        manager->ShowContinuePage();
    else
        manager->ShowLevelFinishUI(true, 0.1f);
}

void FighterBase::DropPowerUpPackage() {
    if (fighterDeadBuffPackage.empty())
        return;
    const BuffContainer* container = BuffContainer::GetBuffContainer(&gameObject());
    // No buff and a buff of another type both end as null here, and then nothing is dropped.
    const auto* boost = container ? dynamic_cast<const PlayerWeaponBoost*>(
                                        container->FindBuff("firerate_boost", "firerate"))
                                  : nullptr;
    if (!boost || boost->stacks <= 0)
        return;
    // The stacks pick the package: 3 stacks with a maxStacks of 5 give index 2, while 7 stacks are
    // capped at 5 and give index 4.
    const std::size_t index =
        static_cast<std::size_t>(std::min(boost->maxStacks, boost->stacks) - 1);
    // Covers a list shorter than the stacks, and also a maxStacks of 0: the -1 it gives wraps to a
    // huge index.
    if (index >= fighterDeadBuffPackage.size())
        return;
    if (const engine::GameObject* package = fighterDeadBuffPackage[index].get())
        world().Instantiate(*package, transform().position(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

void FighterBase::Update() {
    Blink();
    CheckExit();
}

void FighterBase::Blink() {
    const float now = static_cast<float>(world().time().time);
    const bool blinking =
        !IsInvulnerable() && now - lastColliedByEnemyTime_ < voidAfterColliedByEnemy;
    // The sine is positive for half of each cycle, so a blinkingSpeed of 20 shows and hides the
    // fighter about every 0.16 seconds. Outside the blinking time this is true, which brings back
    // renderers left off by the last blink, but also ones disabled elsewhere.
    const bool on = !blinking || std::sin(now * blinkingSpeed) > 0;
    engine::ForEachComponentBelow<engine::Renderer>(gameObject(), [on](engine::Renderer& renderer) {
        if (renderer.enabled() != on)
            renderer.SetEnabled(on);
    });
}

void FighterBase::CheckExit() {
    if (!cinematicMode_)
        return;
    engine::Animator* animator = GetComponent<engine::Animator>();
    const int leaveHash = engine::Animator::StringToHash(kLeaveState);
    bool exitDone = true;
    // A fighter without the exit animation leaves at once: waiting for it would hold the
    // level's end for good.
    if (animator && animator->HasState(0, leaveHash)) {
        // Looks at two layers at most, for the log only; the decision below uses the base layer.
        const int layers = std::min(animator->layerCount(), 2);
        for (int layer = 0; layer < layers; ++layer) {
            const engine::AnimatorStateInfo info = animator->GetCurrentStateInfo(layer);
            for (std::string_view state : kExitStates)
                if (info.IsName(state)) {
                    engine::Log::Info("fighterLeaveplaying");
                    break;
                }
        }
        const engine::AnimatorStateInfo base = animator->GetCurrentStateInfo(0);
        // A normalizedTime above 1 means the state has played through once. While the base layer
        // is still in another state, the exit waits.
        exitDone = base.IsName(kLeaveState) && base.normalizedTime > 1;
    }
    if (!exitDone)
        return;

    GameManager* manager = GameManager::Instance;
    const LevelDesc* level = manager ? manager->currentLevelDesc.get() : nullptr;
    if (const engine::GameObject* special = level ? level->specialGameOverUI.get() : nullptr)
        world().Instantiate(*special);
    else if (manager)
        manager->ShowLevelFinishUI(false, 0.0f);
    if (const engine::GameObject* root = GetRoot()) {
        // The objects are collected first and destroyed after the walk, so the tree doesn't change
        // while it is being walked.
        std::vector<engine::GameObject*> wingmen;
        engine::ForEachComponentBelow<Loadout>(
            *root, [&](Loadout& l) { wingmen.push_back(&l.gameObject()); });
        for (engine::GameObject* wingman : wingmen)
            world().Destroy(wingman);
    }
    gameObject().SetActive(false);
    // Without this the finish screen would open again if the object were made active later.
    cinematicMode_ = false;
}

void FighterBase::UseLayer(int& cached, const char* layerName) {
    // A negative `cached` means not resolved yet. If the lookup gives a negative number the object
    // keeps its layer, and the next call tries again.
    if (cached < 0)
        cached = world().settings().NameToLayer(layerName);
    if (cached >= 0)
        gameObject().SetLayer(cached);
}

} // namespace Vexa
