#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace Vexa {

class EnemySpawnIndicator;

// Turns one placed enemy into a stream: when its section is built it clones `target` `count`
// times, each clone asleep with a spawn mark one spacing after the last, so the level wakes
// them in turn. The clones belong to the target's section (their totals included). It acts once
// per instance: the stored `triggered` flag makes a copy of a spawner that already ran do nothing.
// JSON fields: target, targetEnemy, count, ignoreProgressSpeed, warnning, triggered, timeSpan,
// useIntervalTime, intervalTime, spawnedGameObjects.
class MultipleSpawner : public engine::Behaviour {
    ENGINE_OBJECT(MultipleSpawner)
public:
    // The object to clone, often the spawner's own object.
    engine::Ref<engine::GameObject> target;
    // The enemy the warning marker points at.
    engine::Ref<engine::GameObject> targetEnemy;
    int count = 0;
    // The spacing is seconds at the section's progress speed rather than progress units.
    bool ignoreProgressSpeed = false;
    // Template of the warning marker shown for `targetEnemy`.
    engine::Ref<engine::GameObject> warnning;
    bool triggered = false;
    // Marks spread over this span (count + 1 spacings) unless useIntervalTime.
    float timeSpan = 0;
    bool useIntervalTime = false;
    float intervalTime = 0;
    std::vector<engine::Ref<engine::GameObject>> spawnedGameObjects;

    // The indicator on `obj`, else on its nearest ancestor that has one; null when none has.
    static EnemySpawnIndicator* SearchSpawnIndicator(engine::GameObject* obj);
    // Pins the i-th position modifier of `newObj` (and its descendants) to the object of the
    // i-th modifier of `leader`, so clones follow their leader's parts when they wake.
    static void SyncPosePin(engine::GameObject& leader, engine::GameObject& newObj);

    // Makes the clones, once. Sections call it before they join the level, since joining moves
    // the clones' marks up with the section.
    void Spawn();
    // The spacing of consecutive marks.
    float Spacing() const;

private:
    void Awake() override;
    void Start() override;
    engine::GameObject* MakeClone(engine::GameObject& original, float mark);
    void ShowWarning();
};

} // namespace Vexa
