#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace Vexa {

// The spawn mark of a dormant enemy or enemy group, on its root object. The section that holds
// it puts the object to sleep when it joins the level; the level wakes it once its progress
// reaches the mark.
class EnemySpawnIndicator : public engine::Behaviour {
    ENGINE_OBJECT(EnemySpawnIndicator)
public:
    // Waking this object holds the level progress until every key object below has died.
    bool pauseProgress = false;
    // How much further the progress may run after waking before it stops.
    float pauseProgressTargetOffset = 0;
    std::vector<engine::Ref<engine::GameObject>> progressKeyObjects;
    // The stored mark; see spawnProgress().
    float _spawnProgress = 0;
    // The stored mark is relative to the object's own world height, so moving the object moves
    // its mark.
    bool relative = false;

    // The effective mark: the stored one, plus the object's world y when relative.
    float spawnProgress() const;
    // Stores `value` as the effective mark.
    void SetSpawnProgress(float value);
};

} // namespace Vexa
