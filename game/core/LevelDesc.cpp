/*
 * Registers the fields of the level and difficulty assets with the engine's reflection, and looks
 * up a level's missions. Each field is tied to a string name that is independent of the C++
 * member, so renaming a member does not rename the registered field. The lookup works on the
 * mission slots, whose position in the list is the difficulty.
 */
#include "game/core/LevelDesc.h"

#include "engine/data/Reflect.h"

namespace Vexa {

ENGINE_REFLECT(LevelDifficulity, engine::DataAsset, r) {
    r.Field("id", &LevelDifficulity::id)
        .Field("displayName", &LevelDifficulity::displayName)
        .Field("sprite1", &LevelDifficulity::sprite1)
        .Field("sprite2", &LevelDifficulity::sprite2)
        .Field("sprite3", &LevelDifficulity::sprite3);
}

ENGINE_REFLECT(LevelDesc, engine::DataAsset, r) {
    r.Field("published", &LevelDesc::published)
        .Field("id", &LevelDesc::id)
        .Field("lockedByDefault", &LevelDesc::lockedByDefault)
        .Field("levelName", &LevelDesc::levelName)
        .Field("GPLeaderboardID", &LevelDesc::GPLeaderboardID)
        .Field("iosLeaderboardID", &LevelDesc::iosLeaderboardID)
        .Field("GPAchievementID", &LevelDesc::GPAchievementID)
        .Field("iosAchievementID", &LevelDesc::iosAchievementID)
        .Field("nextLevel", &LevelDesc::nextLevel)
        .Field("difficulityMissons", &LevelDesc::difficulityMissons)
        .Field("difficulitys", &LevelDesc::difficulitys)
        .Field("displayedLevelName", &LevelDesc::displayedLevelName)
        .Field("specialGameOverUI", &LevelDesc::specialGameOverUI)
        .Field("difficultyFactor0", &LevelDesc::difficultyFactor0)
        .Field("difficultyFactor1", &LevelDesc::difficultyFactor1)
        .Field("difficultyFactor2", &LevelDesc::difficultyFactor2)
        .Field("difficultyFactor3", &LevelDesc::difficultyFactor3)
        .Field("difficultyFactor4", &LevelDesc::difficultyFactor4)
        .Field("sequence", &LevelDesc::sequence);
}

// Checks the difficulty against the mission slots, not against `difficulitys`, as the two lists
// may differ in length. With three slots, 2 searches the last one, while -1 and 3 give null.
const MissionDesc* LevelDesc::FindMission(int difficulty, std::string_view id) const {
    if (difficulty < 0 || difficulty >= static_cast<int>(difficulityMissons.size()))
        return nullptr;
    return difficulityMissons[static_cast<std::size_t>(difficulty)].Find(id);
}

} // namespace Vexa
