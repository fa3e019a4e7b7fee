#include "game/level/LevelInfo.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/Reflect.h"
#include "engine/log/Log.h"
#include "game/core/GameManager.h"
#include "game/level/LevelSectionInfo.h"
#include "game/level/LevelStatistics.h"

namespace Vexa {

ENGINE_REFLECT(LevelInfo, engine::Behaviour, r) {
    // The level moves before anything that reads its progress in the same step.
    r.ExecutionOrder(-1000);
    r.Field("levelScroller", &LevelInfo::levelScroller)
        .Field("DelayProgress", &LevelInfo::DelayProgress)
        .Field("delayedProgress", &LevelInfo::delayedProgress)
        .Field("scrollingDelta", &LevelInfo::scrollingDelta)
        .Field("progressKeyGameObject", &LevelInfo::progressKeyGameObject)
        .Field("pauseProgressTarget", &LevelInfo::pauseProgressTarget)
        .Field("currentLevelProgressSpeed", &LevelInfo::currentLevelProgressSpeed)
        .Field("targetLevelProgressSpeed", &LevelInfo::targetLevelProgressSpeed)
        .Field("progress", &LevelInfo::progress)
        .Field("sections", &LevelInfo::sections);
}

ENGINE_REFLECT(LevelScroller, engine::Behaviour, r) {}

LevelInfo* LevelInfo::Instance() {
    if (instance_)
        return instance_;
    engine::World* world = engine::World::CurrentOrNull();
    if (!world)
        return nullptr;
    // Awake registers the new component as the instance.
    world->CreateGameObject("LevelInfo")->AddComponent<LevelInfo>();
    return instance_;
}

void LevelInfo::Awake() {
    if (!instance_)
        instance_ = this;
    engine::GameObject* scroller = world().CreateGameObject("LevelScroller");
    scroller->AddComponent<LevelScroller>();
    levelScroller = scroller;
}

void LevelInfo::OnEnable() {
    if (steppedOnce_)
        return;
    steppedOnce_ = true;
    StepProgress(static_cast<float>(world().time().fixedDeltaTime));
}

void LevelInfo::FixedUpdate() {
    StepProgress(static_cast<float>(world().time().fixedDeltaTime));
}

void LevelInfo::OnDestroy() {
    engine::Log::Info("{0} destroyed", gameObject().name());
    if (GameManager::Instance)
        GameManager::Instance->SaveConfig();
    if (instance_ == this)
        instance_ = nullptr;
}

void LevelInfo::Concatent(engine::GameObject& levelSecInfo) {
    engine::Log::Info("[LevelInit] begin concatent");
    const float below = Height();
    // The last child that carries a section record stands for the section; otherwise the
    // object itself.
    LevelSectionInfo* section = nullptr;
    for (const auto& child : levelSecInfo.children())
        if (auto* s = child->GetComponent<LevelSectionInfo>())
            section = s;
    if (!section)
        section = levelSecInfo.GetComponent<LevelSectionInfo>();
    if (!section) {
        engine::Log::Error("[LevelInit] {0} has no LevelSectionInfo to join", levelSecInfo.name());
        return;
    }
    section->offset = below;
    const engine::Scene* scene = levelSecInfo.scene();
    engine::Log::Info("[LevelInit] add level secInfo: {0}  :  {1}", section->gameObject().name(),
                      scene ? scene->name() : std::string());
    sections.emplace_back(section);
    engine::Log::Info("[LevelInit] end concatent");
}

void LevelInfo::OnAllSectionLoaded() {
    int enemies = 0, loadouts = 0, bossCores = 0;
    for (const auto& ref : sections) {
        if (!ref)
            continue;
        enemies += ref->sectionStatistas.enemyCount;
        loadouts += ref->sectionStatistas.loadoutCount;
        bossCores += ref->sectionStatistas.bossCoreCount;
    }
    LevelStatistics::SetTotalEnemyCount(enemies);
    LevelStatistics::SetTotalWingmanCount(loadouts);
    LevelStatistics::Instance().totalBossCore = bossCores;
    engine::Log::Info("level total enemy count: {0}", enemies);
    engine::Log::Info("level total wingman count: {0}", loadouts);
    engine::Log::Info("level total bossCore count: {0}", bossCores);
}

void LevelInfo::OnGamePlayObjectDead(engine::GameObject* go) {
    std::erase_if(progressKeyGameObject, [go](const auto& ref) { return ref.get() == go; });
}

void LevelInfo::PauseProgressByUI(engine::GameObject* uiObj) {
    pauseProgressTarget = progress;
    progressKeyGameObject.emplace_back(uiObj);
}

void LevelInfo::StopPauseProgressByUI(engine::GameObject* uiObj) {
    OnGamePlayObjectDead(uiObj);
}

void LevelInfo::StepProgress(float dt) {
    LevelSectionInfo* current = CurrentSection();
    if (Height() == 0 || !current)
        return;
    const float speed = current->GetLevelProgressSpeed();
    const float acceleration = speed * speed;
    if (std::abs(targetLevelProgressSpeed - currentLevelProgressSpeed) < acceleration * dt)
        currentLevelProgressSpeed = targetLevelProgressSpeed;
    else
        currentLevelProgressSpeed += targetLevelProgressSpeed > currentLevelProgressSpeed
                                         ? acceleration * dt
                                         : -acceleration * dt;
    // A key object destroyed without dying must not hold the level for good.
    std::erase_if(progressKeyGameObject, [](const auto& ref) { return !ref; });
    targetLevelProgressSpeed =
        !progressKeyGameObject.empty() && progress >= pauseProgressTarget ? 0.0f : speed;
    const float next = progress + dt * currentLevelProgressSpeed;
    const float delta = next - progress;
    scrollingDelta = glm::vec3(0.0f, delta, 0.0f);
    if (DelayProgress > 0)
        delayedProgress += delta;
    progress = next;
    if (engine::GameObject* scroller = levelScroller.get())
        scroller->transform().SetPosition(glm::vec3(0.0f, progress, 0.0f));
}

float LevelInfo::Height() const {
    float height = 0;
    for (const auto& ref : sections)
        if (ref)
            height += ref->height;
    return height;
}

LevelSectionInfo* LevelInfo::CurrentSection() const {
    LevelSectionInfo* last = nullptr;
    float sum = 0;
    for (const auto& ref : sections) {
        LevelSectionInfo* section = ref.get();
        if (!section)
            continue;
        if (progress >= sum && progress < sum + section->height)
            return section;
        sum += section->height;
        last = section;
    }
    return last;
}

float LevelInfo::Width() const {
    const LevelSectionInfo* s = CurrentSection();
    return s ? s->width : 0.0f;
}

float LevelInfo::PlayableWidth() const {
    const LevelSectionInfo* s = CurrentSection();
    return s ? s->playableWidth : 0.0f;
}

float LevelInfo::PlayableHeight() const {
    const LevelSectionInfo* s = CurrentSection();
    return s ? s->playableHeight : 1.0f;
}

float LevelInfo::LeftBound() const {
    return -Width() / 2;
}
float LevelInfo::RightBound() const {
    return Width() / 2;
}
float LevelInfo::PlayableLeftBound() const {
    return -PlayableWidth() / 2;
}
float LevelInfo::PlayableRightBound() const {
    return PlayableWidth() / 2;
}

engine::Rect LevelInfo::PlayableRect() const {
    const LevelSectionInfo* s = CurrentSection();
    if (!s)
        return engine::Rect{};
    return engine::Rect{-s->playableWidth / 2, progress, s->playableWidth, s->playableHeight};
}

} // namespace Vexa
