#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Vexa {

// What decides whether a daily mission counts an event.
struct DailyMissionRule {
    // Counts only inside a level, at a high enough difficulty.
    bool inLevel = false;
    // How far below the level's highest opened difficulty the player may play and still count.
    int levelDifficultyBias = 0;
};

// The game state that counting mission progress consults, provided by the game manager: the
// daily mission definitions and the level being played.
class DailyMissionContext {
public:
    virtual ~DailyMissionContext() = default;

    // The definition of the daily mission `missionId` in the pool; nullopt without one.
    virtual std::optional<DailyMissionRule> GetDailyMission(std::string_view missionId) const = 0;
    virtual bool isInLevel() const = 0;
    // The id of the level being played; empty without one.
    virtual std::string currentLevelID() const = 0;
    virtual int currentLevelDifficulty() const = 0;
};

} // namespace Vexa
