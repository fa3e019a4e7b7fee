#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace Vexa {

// On the root of each section template. A section joins the level (LevelInfo) when it is
// created, so the loader can stack the next one on top of it, and then puts the spawn-marked
// objects it holds to sleep until the level's progress wakes them.
class LevelSectionInfo : public engine::Behaviour {
    ENGINE_OBJECT(LevelSectionInfo)
public:
    // What the section holds, totalled into the level statistics once all sections are in.
    struct SectionStatistas {
        ENGINE_RECORD(SectionStatistas)
    public:
        int enemyCount = 0;
        // Loadout pickups: wingmen to rescue.
        int loadoutCount = 0;
        int bossCoreCount = 0;
    };

    SectionStatistas sectionStatistas;
    // Level height below the section when it was joined.
    float offset = 0;
    // Dormant spawn-indicator objects not yet woken.
    std::vector<engine::Ref<engine::GameObject>> enemies;
    float levelProgressSpeed = 1;
    float levelProgressSpeed_1 = 1;
    float levelProgressSpeed_2 = 1;
    float levelProgressSpeed_3 = 1;
    float width = 0;
    // Along the progress axis.
    float height = 0;
    float playableWidth = 10;
    float playableHeight = 20;

    // By the game manager's current difficulty: 1, 2 and 3 have their own speeds; any other
    // value uses `levelProgressSpeed`.
    float GetLevelProgressSpeed() const;
    // Lets the multiple spawners below make their clones before the section joins the level.
    void TriggerMultipleSpawners();
    void InstallToLevelInfo();
    // Counts the enemies it brings into its statistics and makes every spawn-marked object of
    // its scene dormant, listing it in `enemies`.
    void CollectEnemies();

    float PlayableLeftBound() const { return -playableWidth / 2; }
    float PlayableRightBound() const { return playableWidth / 2; }
    float LeftBound() const { return -width / 2; }
    float RightBound() const { return width / 2; }

private:
    void Awake() override;
    void OnDestroy() override;
};

} // namespace Vexa
