/*
 * Registers the spawn mark's fields and converts between the stored mark and the effective one,
 * which differ by the object's world y when the mark is relative.
 */
#include "game/level/EnemySpawnIndicator.h"

#include "engine/core/Transform.h"
#include "engine/data/Reflect.h"

namespace Vexa {

ENGINE_REFLECT(EnemySpawnIndicator, engine::Behaviour, r) {
    r.Field("pauseProgress", &EnemySpawnIndicator::pauseProgress)
        .Field("pauseProgressTargetOffset", &EnemySpawnIndicator::pauseProgressTargetOffset,
               engine::AtLeast(0).Warn())
        .Field("progressKeyObjects", &EnemySpawnIndicator::progressKeyObjects)
        .Field("_spawnProgress", &EnemySpawnIndicator::_spawnProgress)
        .Field("relative", &EnemySpawnIndicator::relative);
}

float EnemySpawnIndicator::spawnProgress() const {
    return relative ? _spawnProgress + transform().position().y : _spawnProgress;
}

// Relative at world y 30, a value of 50 is stored as 20 and reads back as 50 until the object
// moves.
void EnemySpawnIndicator::SetSpawnProgress(float value) {
    _spawnProgress = relative ? value - transform().position().y : value;
}

} // namespace Vexa
