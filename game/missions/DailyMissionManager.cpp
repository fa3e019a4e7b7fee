/*
 * Draws the daily missions, stores their ids in the save record and marks them complete once their
 * counters reach the target. Awake turns the stored ids back into mission assets; from then on
 * Update redraws when the stored date is out of date and checks for completion. The in-memory list
 * and the record's id list describe the same draw, so RefreshMissions clears and fills both
 * together. Counters live only in the record, where AddMissionEvent adds to them.
 */
#include "game/missions/DailyMissionManager.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/data/Reflect.h"
#include "engine/log/Log.h"
#include "engine/platform/Platform.h"
#include "game/core/GameManager.h"
#include "game/core/LevelDesc.h"
#include "game/persistence/GameDataModel.h"
#include "game/ui/WindowManager.h"

namespace Vexa {

ENGINE_REFLECT_RECORD(MissionOption, r) {
    r.Field("mission", &MissionOption::mission).Field("weight", &MissionOption::weight);
}

ENGINE_REFLECT(DailyMissionManager, engine::Behaviour, r) {
    r.Field("currentMissions", &DailyMissionManager::currentMissions)
        .Field("dailyMissions", &DailyMissionManager::dailyMissions)
        .Field("normalOneTimeMissions", &DailyMissionManager::normalOneTimeMissions)
        .Field("hardOneTimeMissions", &DailyMissionManager::hardOneTimeMissions);
}

namespace {

const engine::TimeSpan kOneDay = engine::TimeSpan::FromTicks(engine::TimeSpan::TicksPerDay);

} // namespace

GameDataModel* DailyMissionManager::Record() {
    GameManager* manager = GameManager::Instance;
    return manager ? manager->gameData.get() : nullptr;
}

// Compares game objects, not components: the manager counts as live only when it sits on the same
// object as GameManager::Instance.
bool DailyMissionManager::OnLiveManager() const {
    const GameManager* manager = GameManager::Instance;
    return manager && &manager->gameObject() == &gameObject();
}

void DailyMissionManager::Awake() {
    if (OnLiveManager())
        RebuildCurrentMissions();
}

void DailyMissionManager::Update() {
    if (!OnLiveManager())
        return;
    // The redraw comes first, so the check below sees the new missions; one with a target of 0
    // completes in the same update.
    if (CanRefresh())
        RefreshMissions();
    CheckMission();
}

bool DailyMissionManager::CanRefresh() const {
    const GameDataModel* record = Record();
    if (!record)
        return false;
    const engine::DateTime now = engine::Platform::Now();
    const engine::DateTime refreshed = record->GetDailyMissionRefreshedDate();
    // The stored date is a midnight, so a draw on Monday at 15:00 is kept as Monday 00:00 and
    // falls due just after Tuesday 00:00, not at 15:00. The second test catches a date lying more
    // than a day in the future.
    return now - refreshed > kOneDay ||
           refreshed.ToUniversalTime() - now.ToUniversalTime() > kOneDay;
}

void DailyMissionManager::RefreshMissions() {
    engine::Log::Info("[Daily Mission]RefreshMission");
    // Must run before the draw: it empties the lists that the loop below appends to.
    CleanProgress();
    GameDataModel* record = Record();
    if (!record)
        return;
    std::vector<MissionDef*> candidates = DrawCandidates();
    // Stops early when the pool runs dry: with two candidates, two missions are drawn.
    for (int drawn = 0; drawn < kMissionsPerDraw && !candidates.empty(); ++drawn) {
        const int pick = world().random().Range(0, static_cast<int>(candidates.size()));
        MissionDef* mission = candidates[static_cast<std::size_t>(pick)];
        currentMissions.emplace_back(mission);
        record->AddCurrentMission(mission->missionId);
        // Removing the pick makes this a draw without repeats; the next range shrinks with the
        // list.
        candidates.erase(candidates.begin() + pick);
    }
    // Only the date is kept, which puts the next draw at midnight. It is stored even when nothing
    // could be drawn, so an empty pool does not trigger a new draw on the next update.
    record->SetDailyMissionRefreshedDate(engine::Platform::Now().date());
}

std::vector<MissionDef*> DailyMissionManager::DrawCandidates() const {
    std::vector<MissionDef*> candidates;
    for (const MissionOption& option : dailyMissions) {
        MissionDef* mission = option.mission.get();
        if (!mission || !AllRequiredLevelUnlocked(mission->requiredUnlockedLevels))
            continue;
        // Two options with one id would show one counter twice.
        const bool seen =
            std::any_of(candidates.begin(), candidates.end(), [&](const MissionDef* other) {
                return other->missionId == mission->missionId;
            });
        if (!seen)
            candidates.push_back(mission);
    }
    return candidates;
}

void DailyMissionManager::CheckMission() {
    GameDataModel* record = Record();
    if (!record)
        return;
    for (const engine::Ref<MissionDef>& ref : currentMissions) {
        const MissionDef* mission = ref.get();
        // The stored completion is tested first, so a mission already recorded gives no second log
        // line or tip.
        if (!mission || record->IsDailyMissionCompleted(mission->missionId) ||
            !mission->IsCompleted())
            continue;
        engine::Log::Info("[daily mission] mission complete{0}", mission->missionId);
        record->SetDailyMissionCompleted(mission->missionId);
        // Instance needs no null test here, because Record() returned a record and that takes a
        // live manager.
        if (WindowManager* windows = GameManager::Instance->windowManager.get())
            windows->ShowTip(engine::Format("mission complete {0}", mission->missionId));
    }
}

void DailyMissionManager::CleanProgress() {
    if (GameDataModel* record = Record())
        record->ClearCurrentMissions();
    currentMissions.clear();
}

bool DailyMissionManager::AllRequiredLevelUnlocked(
    const std::vector<engine::Ref<LevelDesc>>& descs) const {
    const GameDataModel* record = Record();
    // Without a record no level can be shown to be unlocked, so only an empty requirement list
    // passes.
    if (!record)
        return descs.empty();
    return std::none_of(descs.begin(), descs.end(), [&](const engine::Ref<LevelDesc>& desc) {
        return record->IsLevelLocked(desc.get());
    });
}

void DailyMissionManager::AddMissionEvent(std::string_view id, float /*floatParam*/,
                                          int /*intParam*/) {
    GameDataModel* record = Record();
    if (!record)
        return;
    // Events whose id no int mission in play carries are dropped here and leave the record
    // untouched.
    const bool watched =
        std::any_of(currentMissions.begin(), currentMissions.end(), [&](const auto& ref) {
            return ref && ref->missionType == MissionDef::Types::dmt_int && ref->missionId == id;
        });
    if (watched)
        record->AddMissionProgress(id, 1);
}

MissionDef* DailyMissionManager::FindMission(std::string_view missionId) const {
    for (const MissionOption& option : dailyMissions)
        if (option.mission && option.mission->missionId == missionId)
            return option.mission.get();
    return nullptr;
}

void DailyMissionManager::RebuildCurrentMissions() {
    currentMissions.clear();
    const GameDataModel* record = Record();
    if (!record)
        return;
    // Follows the stored order, so the list comes back in the order of the record's ids.
    for (const std::string& id : record->GetCurrentMissions())
        if (MissionDef* mission = FindMission(id))
            currentMissions.emplace_back(mission);
}

} // namespace Vexa
