#pragma once

#include "game/combat/GamePlayObjectBase.h"

namespace engine {
class Collider2D;
}

namespace Vexa {

// The core a boss leaves behind when it is killed. The player's fighter collects it by touch:
// it counts once in the level statistics and in the "pickBuffBossCore" mission counter, then
// the core dies and goes. Its appearance is counted too, so a run can tell a killed boss.
// JSON fields: none (those of GamePlayObjectBase).
class BossCore : public GamePlayObjectBase {
    ENGINE_OBJECT(BossCore)
public:
    // Counts the collection once; a dead core ignores further touches.
    void Collect();

protected:
    void Start() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
};

} // namespace Vexa
