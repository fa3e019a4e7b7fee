#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "game/persistence/DailyMissionContext.h"

namespace Vexa::test {

// One daily mission, "any", that counts anywhere: with it in play every mission counter moves.
class AnyMission final : public DailyMissionContext {
public:
    std::optional<DailyMissionRule> GetDailyMission(std::string_view id) const override {
        return id == "any" ? std::optional<DailyMissionRule>(DailyMissionRule{}) : std::nullopt;
    }
    bool isInLevel() const override { return true; }
    std::string currentLevelID() const override { return "level1"; }
    int currentLevelDifficulty() const override { return 0; }
};

} // namespace Vexa::test
