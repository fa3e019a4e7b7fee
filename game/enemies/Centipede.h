#pragma once

#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/combat/EnemyBase.h"

namespace Vexa {

// A chain of segment enemies: a head and `initialLength` bodies, each body trailing the one
// before it (TrailingMovement). The centipede is every segment's leader. When a middle body dies
// the chain splits: the bodies behind it become a new centipede with a new head where it died;
// the last body dying splits nothing; the head dying removes the whole chain.
// JSON fields: initialized, initialLength, headPrefab, bodyPrefab, spacing, speed, dir, head,
// bodies.
class Centipede : public EnemyBase {
    ENGINE_OBJECT(Centipede)
public:
    // The chain is built (a split-off centipede is born built).
    bool initialized = false;
    // Body segments.
    int initialLength = 0;
    engine::Ref<engine::GameObject> headPrefab;
    engine::Ref<engine::GameObject> bodyPrefab;
    // Distance between the segments at spawn.
    float spacing = 0;
    float speed = 1;
    // A random unit direction, drawn at start and at each split; carried for the segments.
    glm::vec2 dir{0.0f};
    engine::Ref<engine::GameObject> head;
    // Head side first.
    std::vector<engine::Ref<engine::GameObject>> bodies;

    // A body died: split behind it, then remove it. The head dying removes everything.
    void NotifyWingmanDead(engine::GameObject* wingman) override;
    void OnBodyKilled(engine::GameObject* body);
    // The bodies after `fromBody` become a new centipede with a new head where it stands;
    // `fromBody` and those after it leave this one.
    void Split(engine::GameObject* fromBody);

protected:
    void Start() override;

private:
    void SpawnHead();
    void SpawnBody(int k);
    void DrawDirection();
};

} // namespace Vexa
