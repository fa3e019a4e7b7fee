#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/ObjectMacros.h"
#include "engine/core/Ref.h"
#include "engine/data/DataAsset.h"
#include "engine/render/Sprite.h"
#include "game/missions/MissionDesc.h"

namespace Vexa {

// How one difficulty of a level is presented on the map.
class LevelDifficulity final : public engine::DataAsset {
    ENGINE_OBJECT(LevelDifficulity)
public:
    std::string id;
    std::string displayName;
    // The three icons the map shows for this difficulty.
    engine::Sprite sprite1;
    engine::Sprite sprite2;
    engine::Sprite sprite3;
};

// One level: its scene, its identifiers, the levels a win opens and the factors its
// expression values read.
class LevelDesc final : public engine::DataAsset {
    ENGINE_OBJECT(LevelDesc)
public:
    // An unpublished level counts as locked.
    bool published = false;
    // Key of the level in the save data.
    std::string id;
    bool lockedByDefault = true;
    // The level's scene.
    std::string levelName;
    std::string GPLeaderboardID;
    // Not read.
    std::string iosLeaderboardID;
    // Reported when the level is won.
    std::string GPAchievementID;
    // Not read.
    std::string iosAchievementID;
    // A win unlocks the first present entry.
    std::vector<engine::Ref<LevelDesc>> nextLevel;
    // Missions by difficulty: the level map shows them, the end screen pays their first-time
    // rewards.
    std::vector<DifficulityMissionSlot> difficulityMissons;
    std::vector<engine::Ref<LevelDifficulity>> difficulitys;
    std::string displayedLevelName;
    // When set, no player is spawned at level start, and this is shown at the fighter's death
    // or exit instead of the standard windows.
    engine::Ref<engine::GameObject> specialGameOverUI;
    float difficultyFactor0 = 1;
    float difficultyFactor1 = 1;
    float difficultyFactor2 = 1;
    float difficultyFactor3 = 1;
    float difficultyFactor4 = 1;
    // Not read.
    int sequence = 0;

    // The first mission named `id` among the missions of `difficulty`; null when there is none
    // or the difficulty has no slot.
    const MissionDesc* FindMission(int difficulty, std::string_view id) const;
};

} // namespace Vexa
