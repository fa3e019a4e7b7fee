/*
 * Fills one text element and its optional icon, either with a mission's state or with a plain
 * message. ShowMission asks the save data whether the mission is complete and picks colours, icon
 * and animation from that one answer. Both ways of showing go through Paint and set the alignment
 * themselves, so the same element can switch between them. Label, icon and animator are each
 * optional and skipped when absent.
 */
#include "game/hud/LevelConditionDisplayUI.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/data/Reflect.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/LevelDesc.h"
#include "game/missions/MissionDesc.h"
#include "game/persistence/GameDataModel.h"

namespace Vexa {

ENGINE_REFLECT(LevelConditionDisplayUI, engine::Behaviour, r) {
    r.Field("missionCompletedColor", &LevelConditionDisplayUI::missionCompletedColor)
        .Field("missionCompletedUnderlayColor",
               &LevelConditionDisplayUI::missionCompletedUnderlayColor)
        .Field("missionNotCompletedColor", &LevelConditionDisplayUI::missionNotCompletedColor)
        .Field("missionNotCompletedUnderlayColor",
               &LevelConditionDisplayUI::missionNotCompletedUnderlayColor)
        .Field("missionImage", &LevelConditionDisplayUI::missionImage);
}

engine::ui::Text* LevelConditionDisplayUI::Label() const {
    return gameObject().GetComponent<engine::ui::Text>();
}

void LevelConditionDisplayUI::Paint(engine::ui::Text& label, const engine::Color& color,
                                    const engine::Color& underlayColor) const {
    label.color = color;
    // The keyword is switched on together with the colour at every call, so the label's material
    // need not have it enabled beforehand.
    label.material().EnableKeyword("UNDERLAY_ON");
    label.material().SetColor("_UnderlayColor", underlayColor);
}

void LevelConditionDisplayUI::ShowText(std::string_view text, const engine::Color& color,
                                       const engine::Color& underlayColor) {
    engine::ui::Text* label = Label();
    // ShowText does not touch the icon: one left by an earlier ShowMission stays until Clean.
    if (!label)
        return;
    Paint(*label, color, underlayColor);
    label->text = text;
    label->alignment = engine::ui::TextAnchor::MiddleCenter;
}

void LevelConditionDisplayUI::ShowMission(const LevelDesc& level, int difficulty,
                                          const MissionDesc& mission) {
    const GameManager* manager = GameManager::Instance;
    // Without a game manager or save data the mission counts as open.
    const bool complete =
        manager && manager->gameData &&
        manager->gameData->IsMissionTaskComplete(level.id, difficulty, mission.id);
    if (engine::ui::Text* label = Label()) {
        label->alignment = engine::ui::TextAnchor::MiddleLeft;
        Paint(*label, complete ? missionCompletedColor : missionNotCompletedColor,
              complete ? missionCompletedUnderlayColor : missionNotCompletedUnderlayColor);
        label->text = mission.displayedName;
    }
    if (engine::ui::Image* image = missionImage.get()) {
        image->sprite = complete ? mission.missionCompletedIcon : mission.missionUncompletedIcon;
        // Takes back the transparent tint that Clean leaves on the icon; without it a reused
        // element would keep its new sprite invisible.
        image->color = engine::Color::white;
    }
    if (auto* animator = gameObject().GetComponentInParent<engine::Animator>())
        animator->Play(complete ? "noReward" : "rewardTips");
}

void LevelConditionDisplayUI::Clean() {
    // Colours and alignment stay, as the next ShowText or ShowMission sets them again.
    if (engine::ui::Text* label = Label())
        label->text.clear();
    if (engine::ui::Image* image = missionImage.get())
        image->color = engine::Color::clear;
}

} // namespace Vexa
