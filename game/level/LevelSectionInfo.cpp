#include "game/level/LevelSectionInfo.h"

#include "engine/core/Scene.h"
#include "engine/data/Reflect.h"
#include "engine/log/Log.h"
#include "game/core/GameManager.h"
#include "game/level/LevelInfo.h"

namespace Vexa {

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
        .Field("width", &LevelSectionInfo::width)
        .Field("height", &LevelSectionInfo::height)
        .Field("playableWidth", &LevelSectionInfo::playableWidth)
        .Field("playableHeight", &LevelSectionInfo::playableHeight);
}

float LevelSectionInfo::GetLevelProgressSpeed() const {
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
    InstallToLevelInfo();
}

void LevelSectionInfo::InstallToLevelInfo() {
    const engine::Scene* scene = gameObject().scene();
    engine::Log::Info("[LevelInit] concatent scene {0}", scene ? scene->name() : std::string());
    if (LevelInfo* info = LevelInfo::Instance())
        info->Concatent(gameObject());
}

void LevelSectionInfo::OnDestroy() {
    engine::Log::Info("{0} destroyed", gameObject().name());
}

} // namespace Vexa
