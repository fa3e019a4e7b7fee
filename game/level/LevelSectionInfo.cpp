#include "game/level/LevelSectionInfo.h"

#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/data/Reflect.h"
#include "engine/log/Log.h"
#include "game/combat/EnemyBase.h"
#include "game/core/GameManager.h"
#include "game/level/EnemySpawnIndicator.h"
#include "game/level/LevelInfo.h"
#include "game/spawn/MultipleSpawnedTag.h"
#include "game/spawn/MultipleSpawner.h"

namespace Vexa {

namespace {

// An object of `scene`, or a clone a multiple spawner made of one (wherever the clone sits).
bool BelongsToScene(const engine::GameObject& object, const engine::Scene* scene) {
    if (object.scene() == scene)
        return true;
    const auto* tag = object.GetComponent<MultipleSpawnedTag>();
    const engine::GameObject* origin = tag ? tag->origin.get() : nullptr;
    return origin && origin->scene() == scene;
}

} // namespace

ENGINE_REFLECT_RECORD(LevelSectionInfo::SectionStatistas, r) {
    r.Field("enemyCount", &SectionStatistas::enemyCount)
        .Field("loadoutCount", &SectionStatistas::loadoutCount)
        .Field("bossCoreCount", &SectionStatistas::bossCoreCount);
}

ENGINE_REFLECT(LevelSectionInfo, engine::Behaviour, r) {
    r.Field("sectionStatistas", &LevelSectionInfo::sectionStatistas)
        .Field("offset", &LevelSectionInfo::offset)
        .Field("enemies", &LevelSectionInfo::enemies)
        .Field("levelProgressSpeed", &LevelSectionInfo::levelProgressSpeed)
        .Field("levelProgressSpeed_1", &LevelSectionInfo::levelProgressSpeed_1)
        .Field("levelProgressSpeed_2", &LevelSectionInfo::levelProgressSpeed_2)
        .Field("levelProgressSpeed_3", &LevelSectionInfo::levelProgressSpeed_3)
        .Field("width", &LevelSectionInfo::width, engine::AtLeast(0).Warn())
        .Field("height", &LevelSectionInfo::height, engine::AtLeast(0).Warn())
        // Positions are clamped into the playable rectangle (whose bounds must not cross) and
        // the level camera shows its height.
        .Field("playableWidth", &LevelSectionInfo::playableWidth, engine::AtLeast(0))
        .Field("playableHeight", &LevelSectionInfo::playableHeight, engine::Above(0));
}

float LevelSectionInfo::GetLevelProgressSpeed() const {
    // Read on each call, so a changed difficulty takes effect at the level's next progress step.
    // Without a manager, or outside 1 to 3, the plain levelProgressSpeed applies.
    const int difficulty =
        GameManager::Instance ? GameManager::Instance->currentLevelDifficulty : 0;
    switch (difficulty) {
    case 1:
        return levelProgressSpeed_1;
    case 2:
        return levelProgressSpeed_2;
    case 3:
        return levelProgressSpeed_3;
    default:
        return levelProgressSpeed;
    }
}

void LevelSectionInfo::Awake() {
    engine::Log::Info("[LevelInit] level section awake");
    TriggerMultipleSpawners();
    InstallToLevelInfo();
    CollectEnemies();
}

void LevelSectionInfo::TriggerMultipleSpawners() {
    // The section wakes before the objects below it, but the clones must exist when it joins
    // (their marks move up with it) and when it collects (they sleep with its other enemies).
    std::vector<MultipleSpawner*> spawners;
    gameObject().GetComponentsInChildren(spawners);
    for (MultipleSpawner* spawner : spawners)
        if (spawner->enabled())
            spawner->Spawn();
}

void LevelSectionInfo::InstallToLevelInfo() {
    const engine::Scene* scene = gameObject().scene();
    engine::Log::Info("[LevelInit] concatent scene {0}", scene ? scene->name() : std::string());
    if (LevelInfo* info = LevelInfo::Instance())
        info->Concatent(gameObject());
}

void LevelSectionInfo::CollectEnemies() {
    engine::Log::Info("[LevelInit] Level section info collecting enemies");
    engine::Log::Info("[LevelInit] enemies will be disabled");
    std::vector<EnemySpawnIndicator*> indicators;
    world().FindObjectsOfType(indicators);
    std::vector<EnemyBase*> found;
    world().FindObjectsOfType(found);
    engine::Log::Info("[LevelInit] found {0} EnemySpawnIndicator", indicators.size());

    // Enemies of earlier sections are mostly asleep by now; those that stay active (placed
    // without a mark) are counted by the first section that meets them.
    LevelInfo* level = LevelInfo::Find();
    for (const EnemyBase* enemy : found) {
        if (level && !level->CountOnce(*enemy))
            continue;
        if (enemy->countEnemyKills || enemy->countInTotalEnemies)
            ++sectionStatistas.enemyCount;
        sectionStatistas.bossCoreCount += enemy->bossCoreCount;
    }
    // Loadout pickups (wingmen to rescue) of this scene add to loadoutCount once they exist.

    const engine::Scene* own = gameObject().scene();
    for (EnemySpawnIndicator* indicator : indicators) {
        engine::GameObject& object = indicator->gameObject();
        if (!BelongsToScene(object, own))
            continue;
        enemies.emplace_back(&object);
        object.SetActive(false);
    }
}

void LevelSectionInfo::OnDestroy() {
    engine::Log::Info("{0} destroyed", gameObject().name());
}

} // namespace Vexa
