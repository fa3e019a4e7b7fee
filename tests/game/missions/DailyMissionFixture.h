#pragma once

// A game manager built in code with a daily mission pool of the test's own definitions, a
// calendar clock the test sets, and a locked level.

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/DateTime.h"
#include "engine/platform/fake/FakePlatform.h"
#include "game/missions/DailyMissionManager.h"
#include "game/missions/MissionDef.h"
#include "tests/game/GameFlowFixture.h"

namespace Vexa::test {

// A machine-local time in March 2024, so a date written to the save file reads back as the same
// wall clock.
inline engine::DateTime LocalTime(int month, int day, int hour, int minute = 0, int second = 0) {
    return engine::DateTime(2024, month, day, hour, minute, second, engine::DateTimeKind::Local);
}

class DailyMissions : public GameFlowFixture {
protected:
    using StringList = std::vector<std::string>;

    DailyMissions() {
        platform.clock.Set(LocalTime(3, 5, 21, 7, 12));
        managerTemplate->AddComponent<DailyMissionManager>();
        lockedLevel.id = "level9";
        lockedLevel.published = true;
        lockedLevel.lockedByDefault = true;
    }

    MissionDef& Def(std::string id, int target = 1, bool inLevel = false, int bias = 0) {
        auto& def = defs.emplace_back(std::make_unique<MissionDef>());
        def->missionId = std::move(id);
        def->intParam0 = target;
        def->inLevel = inLevel;
        def->levelDifficultyBias = bias;
        def->title = "Mission " + def->missionId;
        return *def;
    }
    // The pool of the manager made next (before gm()), or of the live one.
    DailyMissionManager& Pool() {
        if (GameManager::Instance)
            return *gm().GetComponent<DailyMissionManager>();
        return *managerTemplate->GetComponent<DailyMissionManager>();
    }
    void Offer(const std::vector<MissionDef*>& missions) {
        Pool().dailyMissions.clear();
        for (MissionDef* mission : missions)
            Pool().dailyMissions.push_back({mission, 1});
    }
    std::vector<MissionDef*> OfferIds(const StringList& ids) {
        std::vector<MissionDef*> made;
        for (const std::string& id : ids)
            made.push_back(&Def(id));
        Offer(made);
        return made;
    }
    GameDataModel& record() { return *gm().gameData; }
    StringList InPlay() { return record().GetCurrentMissions(); }
    std::size_t LogCount(std::string_view text) {
        const auto lines = tw.log().Lines();
        return static_cast<std::size_t>(std::count_if(lines.begin(), lines.end(), [&](auto& l) {
            return l.find(text) != std::string::npos;
        }));
    }

    std::vector<std::unique_ptr<MissionDef>> defs;
    LevelDesc lockedLevel;
    engine::FakePlatform platform = engine::InstallFakePlatform(tw.world());
};

} // namespace Vexa::test
