/*
 * Draws one daily mission in the missions window from its definition and its counter in the save
 * record. Refresh runs in LateUpdate, finds the mission by id and then either fills the widgets
 * through Show or blanks them through ShowNothing. Since this repeats all the time, text and
 * sprite are written only when they differ from what is already there.
 */
#include "game/missions/DailyMissionProgressBar.h"

#include <charconv>

#include "engine/data/Reflect.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/missions/MissionDef.h"
#include "game/persistence/GameDataModel.h"

namespace Vexa {

ENGINE_REFLECT(DailyMissionProgressBar, BaseProgressBar, r) {
    r.Field("missionId", &DailyMissionProgressBar::missionId)
        .Field("txtTitle", &DailyMissionProgressBar::txtTitle)
        .Field("currentNumber", &DailyMissionProgressBar::currentNumber)
        .Field("reward", &DailyMissionProgressBar::reward)
        .Field("rewardICON", &DailyMissionProgressBar::rewardICON)
        .Field("diamondSprite", &DailyMissionProgressBar::diamondSprite)
        .Field("coinSprite", &DailyMissionProgressBar::coinSprite);
}

namespace {

// Writes only a changed text, so an unchanged bar neither allocates nor lays out again.
void Write(const engine::Ref<engine::ui::Text>& ref, std::string_view value) {
    if (engine::ui::Text* text = ref.get(); text && text->text != value)
        text->text.assign(value);
}

// Formats into a stack buffer, which has ample room for the int and 32-bit values passed here.
// to_chars writes no terminating zero, so the view takes its length from the end pointer.
template <class Number> void WriteNumber(const engine::Ref<engine::ui::Text>& ref, Number value) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    Write(ref, std::string_view(digits, static_cast<std::size_t>(end - digits)));
}

} // namespace

void DailyMissionProgressBar::Refresh() {
    const GameManager* manager = GameManager::Instance;
    const MissionDef* mission =
        manager && manager->gameData ? manager->GetDailyMission(missionId) : nullptr;
    // A non-null mission also proves that manager and gameData are set, which the call to Show
    // below relies on.
    if (missionId.empty() || !mission) {
        ShowNothing();
        return;
    }
    Show(*mission, manager->gameData->GetIntMissionProgress(missionId));
}

void DailyMissionProgressBar::Show(const MissionDef& mission, int count) {
    Write(txtTitle, mission.title);
    WriteNumber(reward, mission.reward);
    if (engine::ui::Image* icon = rewardICON.get()) {
        const engine::ui::CheckedSprite& sprite =
            mission.rewardType == MissionDef::RewardTypes::coin ? coinSprite : diamondSprite;
        // Replaces the sprite only when it changed, as Write does for texts.
        if (!(icon->sprite == sprite))
            icon->sprite = sprite;
        // Undoes the hiding by ShowNothing when the bar is given a mission again.
        icon->SetEnabled(true);
    }
    // A count of 3 against a target of 12 prints 3 and sets the bar to 0.25.
    WriteNumber(currentNumber, count);
    if (mission.missionType == MissionDef::Types::dmt_int) {
        // A target of 0 is met at once.
        SetPercentage(mission.intParam0 > 0 ? static_cast<float>(count) / mission.intParam0 : 1.0f);
    }
}

void DailyMissionProgressBar::ShowNothing() {
    Write(txtTitle, {});
    Write(reward, {});
    Write(currentNumber, {});
    // The icon is switched off and keeps its sprite, so Show may find the right one still in
    // place.
    if (engine::ui::Image* icon = rewardICON.get())
        icon->SetEnabled(false);
    SetPercentage(0);
}

} // namespace Vexa
