#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectMacros.h"
#include "engine/core/Ref.h"

namespace Vexa {

class EnemySpawnIndicator;

// Streams for several placed objects at once, made in the manager's own scene when it is first
// enabled. Its clones carry no tag and are not listed: a section collects them only if they are
// active in its scene when it collects.
// JSON fields: multipleSpawnNodes.
class MultipleSpawnerManager : public engine::Behaviour {
    ENGINE_OBJECT(MultipleSpawnerManager)
public:
    // One stream: `count` clones of `target` spread over `timeSpan` after its mark.
    // JSON fields: target, timeSpan, count.
    struct MultipleSpawnNode {
        ENGINE_RECORD(MultipleSpawnNode)
    public:
        engine::Ref<engine::GameObject> target;
        float timeSpan = 0;
        int count = 0;
    };

    std::vector<MultipleSpawnNode> multipleSpawnNodes;

    // The indicator on `obj` or its nearest ancestor that has one; null when none has.
    static EnemySpawnIndicator* SearchSpawnIndicator(engine::GameObject* obj);
    // Points the i-th PosePin of `newObj` (and its descendants) at the object of the i-th pin of
    // `leader`.
    static void SyncPosePin(engine::GameObject& leader, engine::GameObject& newObj);

    // Editing the node list.
    void CreateMultipleSpawner(int count, float span, engine::GameObject* obj);
    // The first node whose target is `obj`; null when there is none.
    MultipleSpawnNode* FindMultipleSpawner(const engine::GameObject* obj);
    void DeleteMultipleSpawner(const MultipleSpawnNode* node);

private:
    void Start() override;
    void SpawnNode(const MultipleSpawnNode& node);
};

} // namespace Vexa
