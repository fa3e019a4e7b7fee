#pragma once

#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/Ref.h"

namespace engine::ui {
class Image;
class Text;
} // namespace engine::ui

namespace Vexa {

class LevelDesc;
class MissionDesc;

// One mission line on a text element: a level task in its completed or open style, with its
// icon, or a plain centred message.
//
// JSON fields: "missionCompletedColor", "missionCompletedUnderlayColor",
// "missionNotCompletedColor", "missionNotCompletedUnderlayColor", "missionImage".
class LevelConditionDisplayUI final : public engine::Behaviour {
    ENGINE_OBJECT(LevelConditionDisplayUI)
public:
    engine::Color missionCompletedColor{1.0f, 0.85f, 0.3f};
    engine::Color missionCompletedUnderlayColor{0.35f, 0.2f, 0.0f};
    engine::Color missionNotCompletedColor{0.8f, 0.8f, 0.85f};
    engine::Color missionNotCompletedUnderlayColor{0.1f, 0.1f, 0.15f};
    engine::Ref<engine::ui::Image> missionImage;

    // Centred text in the given colours.
    void ShowText(std::string_view text, const engine::Color& color,
                  const engine::Color& underlayColor);
    // Left-aligned: the mission's name, coloured and iconed by whether the save record holds it
    // complete for `level` at `difficulty`; the animator above plays "noReward" for a
    // completed mission (its reward was paid) and "rewardTips" for an open one.
    void ShowMission(const LevelDesc& level, int difficulty, const MissionDesc& mission);
    // No text and a fully transparent icon.
    void Clean();

private:
    engine::ui::Text* Label() const;
    void Paint(engine::ui::Text& label, const engine::Color& color,
               const engine::Color& underlayColor) const;
};

} // namespace Vexa
