#pragma once

#include <string>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/ui/CheckedSprite.h"
#include "game/ui/BaseProgressBar.h"

namespace engine::ui {
class Image;
class Text;
} // namespace engine::ui

namespace Vexa {

class MissionDef;

// One daily mission in the missions window: its title, count, reward and icon, and for a
// counting mission the share of the target reached. A bar whose id names no mission of the
// pool shows nothing.
//
// JSON fields (besides BaseProgressBar's): "missionId", "txtTitle", "currentNumber", "reward",
// "rewardICON", "diamondSprite", "coinSprite".
class DailyMissionProgressBar final : public BaseProgressBar {
    ENGINE_OBJECT(DailyMissionProgressBar)
public:
    std::string missionId;
    engine::Ref<engine::ui::Text> txtTitle;
    engine::Ref<engine::ui::Text> currentNumber;
    engine::Ref<engine::ui::Text> reward;
    engine::Ref<engine::ui::Image> rewardICON;
    engine::ui::CheckedSprite diamondSprite;
    engine::ui::CheckedSprite coinSprite;

    // Shows the mission `missionId` as the save record has it now.
    void Refresh();

private:
    // After the window has handed out the ids in its Update.
    void LateUpdate() override { Refresh(); }

    void Show(const MissionDef& mission, int count);
    void ShowNothing();
};

} // namespace Vexa
