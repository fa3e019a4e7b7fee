#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/ObjectMacros.h"
#include "engine/core/Ref.h"
#include "game/missions/MissionDef.h"

namespace Vexa {

class GameDataModel;
class LevelDesc;

// A mission of the daily pool.
// JSON fields: "mission", "weight".
struct MissionOption {
    ENGINE_RECORD(MissionOption)
public:
    engine::Ref<MissionDef> mission;
    // Not read: the draw is uniform.
    int weight = 0;
};

// Draws up to three daily missions from the pool after every local midnight, and records the
// ones whose counters reach their targets. Lives on the game manager's object and acts only
// there (a second manager's copy, on its way out, draws nothing).
//
// JSON fields: "currentMissions", "dailyMissions", "normalOneTimeMissions",
// "hardOneTimeMissions".
class DailyMissionManager : public engine::Behaviour {
    ENGINE_OBJECT(DailyMissionManager)
public:
    static constexpr int kMissionsPerDraw = 3;

    // The missions in play, in draw order; rebuilt from the save record's ids.
    std::vector<engine::Ref<MissionDef>> currentMissions;
    // The pool of the daily draw.
    std::vector<MissionOption> dailyMissions;
    // Not read.
    std::vector<MissionOption> normalOneTimeMissions;
    std::vector<MissionOption> hardOneTimeMissions;

    // The last draw was before yesterday's midnight (or the record never had one). A stored
    // date more than a day ahead of the clock (the clock was turned back, or the file says so)
    // is due as well, so the missions cannot freeze until that date.
    bool CanRefresh() const;
    // Clears the day's progress and draws anew; saves.
    void RefreshMissions();
    // Records each mission in play that reached its target, once, with a tip.
    void CheckMission();
    // Empties the stored missions, counters and completions, and the missions in play.
    void CleanProgress();
    // Every level is unlocked (a missing or unpublished one counts as locked); true for none.
    bool AllRequiredLevelUnlocked(const std::vector<engine::Ref<LevelDesc>>& descs) const;
    // One more on the counter `id` when an int mission in play watches it (the counting rule
    // still decides).
    void AddMissionEvent(std::string_view id, float floatParam, int intParam);

    // The mission of the first option with that id; null without one.
    MissionDef* FindMission(std::string_view missionId) const;
    // The missions in play from the stored ids; ids without an option are skipped.
    void RebuildCurrentMissions();

private:
    void Awake() override;
    void Update() override;

    // This is the live game manager's own copy.
    bool OnLiveManager() const;
    // The live game manager's save record, or null.
    static GameDataModel* Record();
    // The pool's options that may be drawn now, a mission id once.
    std::vector<MissionDef*> DrawCandidates() const;
};

} // namespace Vexa
