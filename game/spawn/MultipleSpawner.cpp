/*
 * Clones a target once and gives the clones rising spawn marks. Spawn does this from Awake or from
 * an earlier direct call, and the triggered flag turns the later call into a no-op. MakeClone pins
 * and tags each clone, and spawnedGameObjects carries the clones on to Start, which shows the
 * warning and moves them to the target's scene.
 */
#include "game/spawn/MultipleSpawner.h"

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/Reflect.h"
#include "engine/log/Log.h"
#include "game/enemies/ScreenEdgeIndicator.h"
#include "game/level/EnemySpawnIndicator.h"
#include "game/level/LevelSectionInfo.h"
#include "game/level/LevelStatistics.h"
#include "game/movement/CommonPositionModifier.h"
#include "game/spawn/MultipleSpawnedTag.h"
#include "game/spawn/StreamClone.h"

namespace Vexa {

ENGINE_REFLECT(MultipleSpawner, engine::Behaviour, r) {
    r.Field("target", &MultipleSpawner::target)
        .Field("targetEnemy", &MultipleSpawner::targetEnemy)
        // A stream of no clones is a placement mistake, not a choice.
        .Field("count", &MultipleSpawner::count, engine::AtLeast(1))
        .Field("ignoreProgressSpeed", &MultipleSpawner::ignoreProgressSpeed)
        .Field("warnning", &MultipleSpawner::warnning)
        .Field("triggered", &MultipleSpawner::triggered)
        .Field("timeSpan", &MultipleSpawner::timeSpan, engine::AtLeast(0).Warn())
        .Field("useIntervalTime", &MultipleSpawner::useIntervalTime)
        .Field("intervalTime", &MultipleSpawner::intervalTime, engine::AtLeast(0).Warn())
        .Field("spawnedGameObjects", &MultipleSpawner::spawnedGameObjects);
}

EnemySpawnIndicator* MultipleSpawner::SearchSpawnIndicator(engine::GameObject* obj) {
    return obj ? obj->GetComponentInParent<EnemySpawnIndicator>() : nullptr;
}

void MultipleSpawner::SyncPosePin(engine::GameObject& leader, engine::GameObject& newObj) {
    PairComponents<CommonPositionModifier>(
        leader, newObj, [](CommonPositionModifier& part, CommonPositionModifier& copy) {
            copy.pintToObject = &part.gameObject();
        });
}

void MultipleSpawner::Awake() {
    Spawn();
}

float MultipleSpawner::Spacing() const {
    // With timeSpan 12 and count 3 the spacing is 3, so the marks fall 3, 6 and 9 after the base
    // and the end of the span stays free.
    float spacing = useIntervalTime ? intervalTime : timeSpan / static_cast<float>(count + 1);
    // Turns seconds into progress units: 2 seconds at a speed of 5 give a spacing of 10. Without a
    // section above the spawner the value stays as it is.
    if (ignoreProgressSpeed)
        if (const auto* section = gameObject().GetComponentInParent<LevelSectionInfo>())
            spacing *= section->GetLevelProgressSpeed();
    return spacing;
}

void MultipleSpawner::Spawn() {
    if (triggered)
        return;
    // Set before any cloning, because a copy of this spawner takes the flag with it and so does
    // not clone in turn when it awakes. A spawner without a target is used up as well.
    triggered = true;
    engine::Log::Info("enemy multiple spawner awake");
    engine::GameObject* original = target.get();
    if (!original) {
        engine::Log::Warning("multiple spawner {0} has no target; it clones nothing",
                             gameObject().name());
        return;
    }
    const EnemySpawnIndicator* indicator = SearchSpawnIndicator(original);
    const float base = indicator ? indicator->spawnProgress() : 0.0f;
    const float spacing = Spacing();
    // Counting starts at 1 because the original keeps the base mark: base 20 and spacing 3 give
    // 23, 26 and 29. If a clone fails, its mark stays a gap and it is neither listed nor counted.
    for (int i = 1; i <= count; ++i)
        if (engine::GameObject* clone = MakeClone(*original, base + spacing * i)) {
            spawnedGameObjects.emplace_back(clone);
            LevelStatistics::AddStreamClone();
        }
}

engine::GameObject* MultipleSpawner::MakeClone(engine::GameObject& original, float mark) {
    engine::GameObject* clone = CloneAtMark(original, mark);
    if (!clone)
        return nullptr;
    SyncPosePin(original, *clone);
    clone->AddComponent<MultipleSpawnedTag>()->origin = &original;
    // A clone of the spawner's own object must not stream again.
    if (&original == &gameObject())
        for (MultipleSpawner* copy : clone->GetComponents<MultipleSpawner>())
            world().DestroyImmediate(copy);
    return clone;
}

void MultipleSpawner::Start() {
    // Runs even if Spawn cloned nothing, since the warning depends only on warnning and
    // targetEnemy.
    ShowWarning();
    engine::GameObject* original = target.get();
    engine::Scene* scene = original ? original->scene() : nullptr;
    for (const auto& ref : spawnedGameObjects) {
        engine::GameObject* clone = ref.get();
        // A clone can be destroyed between Spawn and Start; it is skipped and the others are still
        // moved.
        if (!clone || clone->isPendingDestroy()) {
            engine::Log::Warning("find null obj in {0}", gameObject().name());
            continue;
        }
        // Clones may have been made in another scene than the target's. Without a target they stay
        // where they are.
        if (scene && clone->scene() != scene)
            world().MoveGameObjectToScene(clone, scene);
    }
}

void MultipleSpawner::ShowWarning() {
    const engine::GameObject* marker = warnning.get();
    const engine::GameObject* enemy = targetEnemy.get();
    if (!marker || !enemy)
        return;
    const engine::Transform& pose = enemy->transform();
    engine::GameObject* shown = world().Instantiate(*marker, pose.position(), pose.rotation());
    // The marker takes the enemy's pose only once, so the edge indicator is given the reference
    // itself. A template without an indicator is still shown.
    if (auto* edge = shown ? shown->GetComponentInChildren<ScreenEdgeIndicator>() : nullptr)
        edge->indicatingTarget = targetEnemy;
}

} // namespace Vexa
