#include "game/combat/FighterBase.h"

#include <array>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/Reflect.h"
#include "engine/log/Log.h"
#include "game/combat/ControllerBase.h"
#include "game/combat/ForEachComponentBelow.h"
#include "game/core/GameManager.h"
#include "game/core/LevelDesc.h"
#include "game/loadout/Loadout.h"
#include "game/weapons/WeaponBase.h"

namespace Vexa {

ENGINE_REFLECT(FighterBase, GamePlayObjectBase, r) {
    r.Field("unlockPrice1", &FighterBase::unlockPrice1)
        .Field("unlockPrice2", &FighterBase::unlockPrice2)
        .Field("fighterID", &FighterBase::fighterID)
        .Field("voidAfterColliedByEnemy", &FighterBase::voidAfterColliedByEnemy)
        .Field("spawnProtectTime", &FighterBase::spawnProtectTime)
        .Field("DamangeResponseImpact", &FighterBase::DamangeResponseImpact)
        .Field("weaponNode", &FighterBase::weaponNode)
        .Field("ultWeapon", &FighterBase::ultWeapon)
        .Field("bombWeapon", &FighterBase::bombWeapon)
        .Field("moveSpeed", &FighterBase::moveSpeed)
        .Field("chargingMoveSpeed", &FighterBase::chargingMoveSpeed)
        .Field("fighterDeadBuffPackage", &FighterBase::fighterDeadBuffPackage)
        .Field("originalThrusterParticle", &FighterBase::originalThrusterParticle)
        .Field("blinkingSpeed", &FighterBase::blinkingSpeed)
        .Field("initialFireRateBuffPrefab", &FighterBase::initialFireRateBuffPrefab)
        .Field("invulnerableByShield", &FighterBase::invulnerableByShield)
        .Field("invulnerableTimeAfterShieldDestoyed",
               &FighterBase::invulnerableTimeAfterShieldDestoyed)
        .Field("shieldDestroyTime", &FighterBase::shieldDestroyTime);
}

namespace {

constexpr std::string_view kLeaveState = "FighterLeave";
constexpr std::array<std::string_view, 3> kExitStates{"FighterLeave", "FighterEnter",
                                                      "FighterLeaveTestDrive"};

} // namespace

void FighterBase::JustSpanwed() {
    spawnedTime_ = static_cast<float>(world().time().fixedTime);
}

engine::GameObject* FighterBase::GetAnchor() const {
    return gameObject().parent();
}

engine::GameObject* FighterBase::GetRoot() const {
    const engine::GameObject* anchor = GetAnchor();
    return anchor ? anchor->parent() : nullptr;
}

bool FighterBase::IsInvulnerable() {
    if (GamePlayObjectBase::IsInvulnerable())
        return true;
    const float now = static_cast<float>(world().time().time);
    return now - shieldDestroyTime < invulnerableTimeAfterShieldDestoyed || invulnerableByShield;
}

void FighterBase::OnAllEnemyKilled() {
    invulnerable2 = true;
    UseLayer(voidPlayerLayer_, "VoidPlayer");
    postLevelState_ = true;
}

void FighterBase::OnLevelFinished() {
    if (levelIsFinished_)
        return;
    levelIsFinished_ = true;
    CinematicMode();
}

void FighterBase::CinematicMode() {
    cinematicMode_ = true;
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
        const bool protectedNow = now - spawnedTime_ < spawnProtectTime ||
                                  now - lastColliedByEnemyTime_ < voidAfterColliedByEnemy;
        if (protectedNow)
            UseLayer(voidPlayerLayer_, "VoidPlayer");
        else
            UseLayer(playerLayer_, "Player");
        return;
    }
    UseLayer(voidPlayerLayer_, "VoidPlayer");
    if (enemyKilledClock_ > 0)
        enemyKilledClock_ -= dt;
    if (enemyKilledClock_ <= 0)
        if (const engine::GameObject* node = weaponNode.get())
            ForEachComponentBelow<WeaponBase>(*node, [](WeaponBase& weapon) { weapon.SetEnabled(false); });
}

void FighterBase::Update() {
    if (!cinematicMode_)
        return;
    engine::Animator* animator = GetComponent<engine::Animator>();
    const int leaveHash = engine::Animator::StringToHash(kLeaveState);
    bool exitDone = true;
    // A fighter without the exit animation leaves at once: waiting for it would hold the
    // level's end for good.
    if (animator && animator->HasState(0, leaveHash)) {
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
        std::vector<engine::GameObject*> wingmen;
        ForEachComponentBelow<Loadout>(*root, [&](Loadout& l) { wingmen.push_back(&l.gameObject()); });
        for (engine::GameObject* wingman : wingmen)
            world().Destroy(wingman);
    }
    gameObject().SetActive(false);
    cinematicMode_ = false;
}

void FighterBase::UseLayer(int& cached, const char* layerName) {
    if (cached < 0)
        cached = world().settings().NameToLayer(layerName);
    if (cached >= 0)
        gameObject().SetLayer(cached);
}

} // namespace Vexa
