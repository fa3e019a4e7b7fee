/*
 * Counts kills into combo levels, drops the combo on a miss and scales scores by the level. The
 * state sits in one lazily made instance, while the miss notice, its deadline and its counter are
 * kept on the GameManager and so outlast Reset. Most steps still work without a manager, using
 * fallback values and skipping announcements.
 */
#include "game/level/Combo.h"

#include <algorithm>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/data/Reflect.h"
#include "engine/render/WorldText.h"
#include "engine/ui/Text.h"
#include "game/combat/EnemyBase.h"
#include "game/core/GameManager.h"

namespace Vexa {

ENGINE_REFLECT(Combo, engine::DataAsset, r) {
    r.Field("comboLevel", &Combo::comboLevel)
        .Field("currentComboKilled", &Combo::currentComboKilled)
        .Field("currentComboAddition", &Combo::currentComboAddition);
}

namespace {
std::unique_ptr<Combo>& Shared() {
    // Built at the first call, so it does not depend on the order in which statics are
    // initialised.
    static std::unique_ptr<Combo> shared;
    return shared;
}
// Shows `text` on the miss notice and plays its "comboMiss" state.
void ShowMissNotice(engine::GameObject& notice, const std::string& text) {
    // A UI label is preferred; the world label is tried only if there is none.
    if (auto* label = notice.GetComponentInChildren<engine::ui::Text>(true))
        label->text = text;
    else if (auto* worldLabel = notice.GetComponentInChildren<engine::WorldText>(true))
        worldLabel->text = text;
    if (auto* animator = notice.GetComponentInChildren<engine::Animator>(true))
        animator->Play("comboMiss");
}

} // namespace

Combo& Combo::Instance() {
    if (!Shared())
        Shared() = std::make_unique<Combo>();
    return *Shared();
}

void Combo::Reset() {
    Shared().reset();
}

bool Combo::exists() {
    return Shared() != nullptr;
}

int Combo::OnEnemyGotKilled(const EnemyBase& enemy) {
    if (!enemy.countEnemyKills)
        return comboLevel;
    GameManager* manager = GameManager::Instance;
    const int base = manager ? manager->comboLevelUpBase : 10;
    // With a base of 10, the tenth kill gives level 1 and sets the addition to 10, so level 2
    // takes 20 more kills and level 3 another 30.
    if (++currentComboKilled < base + currentComboAddition)
        return comboLevel;
    currentComboKilled = 0;
    ++comboLevel;
    // The announcement runs with the new level and a zeroed count, but before the addition is
    // updated.
    if (manager)
        manager->AnnouceComboLevelUp(comboLevel);
    currentComboAddition = 10 * comboLevel;
    return comboLevel;
}

int Combo::OnEnemyMissed(const EnemyBase& /*enemy*/) {
    // Done before the manager check, so a miss ends the combo even without a manager.
    comboLevel = 0;
    currentComboKilled = 0;
    currentComboAddition = 0;
    GameManager* manager = GameManager::Instance;
    if (!manager)
        return comboLevel;
    const float now = static_cast<float>(manager->world().time().time);
    engine::GameObject* notice = manager->comboMissAnnunceTemp.get();
    // A repeat does not move the deadline: misses at 10 s, 11 s and 12 s count 1, 2 and 3, and one
    // at 12.5 s starts again at 1.
    if (notice && now < manager->mutipleMissTime) {
        ++manager->mutipleMissNumberByTurn;
        ShowMissNotice(*notice, manager->comboMissTxt + " X" +
                                    std::to_string(manager->mutipleMissNumberByTurn) + "!!");
        return comboLevel;
    }
    // The notice is kept on the manager and reused, so a new one is made only when none is left.
    if (!notice) {
        const engine::GameObject* prefab = manager->comboMissAnnunce.get();
        if (!prefab)
            return comboLevel;
        notice = manager->world().Instantiate(*prefab);
        manager->comboMissAnnunceTemp = notice;
        if (!notice)
            return comboLevel;
    }
    manager->mutipleMissTime = now + 2.5f;
    manager->mutipleMissNumberByTurn = 1;
    ShowMissNotice(*notice, manager->comboMissTxt + "!!");
    return comboLevel;
}

int Combo::IncreaseLevelBy(int x) {
    // Kill count and addition stay as they are, so the kills needed for the next level do not
    // change.
    comboLevel += x;
    return comboLevel;
}

int Combo::DecreaseLevelBy(int x) {
    comboLevel = std::max(0, comboLevel - x);
    return comboLevel;
}

int Combo::ResetLevel() {
    // Kills already counted are kept, unlike after a miss.
    comboLevel = 0;
    currentComboAddition = 0;
    return comboLevel;
}

int Combo::CalcScore(int score) const {
    const float factor = GameManager::Instance ? GameManager::Instance->comboScoreFactor : 1.0f;
    // The product is formed in int before the factor applies: 150 at level 2 with factor 1.5 is
    // 450, then 675.
    return static_cast<int>(static_cast<float>(score * (comboLevel + 1)) * factor);
}

} // namespace Vexa
