/*
 * Makes clone streams from a list of nodes, each with its own target, count and time span. Start
 * makes the manager's scene active, has SpawnNode work through the list in order, and then
 * restores the earlier scene. The methods that create, find and delete nodes edit only the list,
 * so changes must come before Start to affect the clones.
 */
#include "game/spawn/MultipleSpawnerManager.h"

#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/data/Reflect.h"
#include "game/level/EnemySpawnIndicator.h"
#include "game/level/LevelStatistics.h"
#include "game/spawn/MultipleSpawner.h"
#include "game/spawn/PosePin.h"
#include "game/spawn/StreamClone.h"

namespace Vexa {

ENGINE_REFLECT_RECORD(MultipleSpawnerManager::MultipleSpawnNode, r) {
    r.Field("target", &MultipleSpawnNode::target)
        .Field("timeSpan", &MultipleSpawnNode::timeSpan, engine::AtLeast(0).Warn())
        .Field("count", &MultipleSpawnNode::count, engine::AtLeast(1));
}

ENGINE_REFLECT(MultipleSpawnerManager, engine::Behaviour, r) {
    r.Field("multipleSpawnNodes", &MultipleSpawnerManager::multipleSpawnNodes);
}

EnemySpawnIndicator* MultipleSpawnerManager::SearchSpawnIndicator(engine::GameObject* obj) {
    return MultipleSpawner::SearchSpawnIndicator(obj);
}

void MultipleSpawnerManager::SyncPosePin(engine::GameObject& leader, engine::GameObject& newObj) {
    // Pairs PosePin components, whereas the method of the same name in MultipleSpawner pairs
    // CommonPositionModifier; one does not replace the other.
    PairComponents<PosePin>(leader, newObj,
                            [](PosePin& part, PosePin& copy) { copy.target = &part.gameObject(); });
}

// Adds a node even if the object already has one; FindMultipleSpawner then returns the older.
void MultipleSpawnerManager::CreateMultipleSpawner(int count, float span, engine::GameObject* obj) {
    MultipleSpawnNode& node = multipleSpawnNodes.emplace_back();
    node.count = count;
    node.timeSpan = span;
    node.target = obj;
}

// The result points into the vector, so adding or deleting a node can invalidate it. A null
// argument matches a node whose target is empty.
MultipleSpawnerManager::MultipleSpawnNode*
MultipleSpawnerManager::FindMultipleSpawner(const engine::GameObject* obj) {
    for (MultipleSpawnNode& node : multipleSpawnNodes)
        if (node.target.get() == obj)
            return &node;
    return nullptr;
}

// Compares addresses rather than contents, so a node with equal values survives and a null pointer
// removes nothing.
void MultipleSpawnerManager::DeleteMultipleSpawner(const MultipleSpawnNode* node) {
    std::erase_if(multipleSpawnNodes,
                  [node](const MultipleSpawnNode& candidate) { return &candidate == node; });
}

void MultipleSpawnerManager::Start() {
    // New objects join the active scene: the clones are made in the manager's.
    engine::World& w = world();
    engine::Scene* previous = w.activeScene();
    if (engine::Scene* own = gameObject().scene())
        w.SetActiveScene(own);
    for (const MultipleSpawnNode& node : multipleSpawnNodes)
        SpawnNode(node);
    // Put back so that objects created later by other code do not land in the manager's scene.
    if (previous)
        w.SetActiveScene(previous);
}

// Unlike MultipleSpawner, this neither tags the clones nor keeps a list of them; it only counts
// them in the statistics.
void MultipleSpawnerManager::SpawnNode(const MultipleSpawnNode& node) {
    engine::GameObject* original = node.target.get();
    if (!original)
        return;
    const EnemySpawnIndicator* indicator = SearchSpawnIndicator(original);
    const float base = indicator ? indicator->spawnProgress() : 0.0f;
    // A span of 10 with 4 clones gives a spacing of 2, so a base of 50 leads to marks at 52, 54,
    // 56 and 58.
    const float spacing = node.timeSpan / static_cast<float>(node.count + 1);
    for (int i = 1; i <= node.count; ++i)
        if (engine::GameObject* clone = CloneAtMark(*original, base + spacing * i)) {
            SyncPosePin(*original, *clone);
            LevelStatistics::AddStreamClone();
        }
}

} // namespace Vexa
