#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"

namespace engine::ui {
class Button;
class Image;
class Text;
} // namespace engine::ui

namespace Vexa {

class LevelConditionDisplayUI;
class LevelDesc;
class MapNode;

// The main menu's level panel: the level chosen on the map with its name and difficulty
// suffix, three difficulty icons, the difficulty's name, its mission lines, the highest score
// and the score and star multipliers; page buttons step through the difficulties the player
// has opened, and the start button closes the curtain and plays the level at the shown
// difficulty. The chosen level and each level's shown difficulty are kept in the save record,
// so the menu reopens where the player left it. After each change the icons shuffle for
// `rotatingDuration` seconds before the new page settles.
class MainUI final : public engine::Behaviour {
    ENGINE_OBJECT(MainUI)
public:
    engine::Ref<engine::ui::Text> levelNameDisplay;
    engine::Ref<engine::ui::Text> highestLevelScoreDisplay;
    engine::Ref<engine::ui::Text> starMultiplierDisplay;
    engine::Ref<engine::ui::Text> scoreMultiplierDisplay;
    engine::Ref<engine::ui::Text> levelDiffcultyDisplay;
    std::vector<engine::Ref<LevelConditionDisplayUI>> missionsUI;
    engine::Ref<engine::ui::Button> leftPageButton;
    engine::Ref<engine::ui::Button> rightPageButton;
    std::string unableToIncreaseLevelDiff;
    engine::Ref<engine::ui::Button> startLevelButton;
    float rotatingDuration = 0.3f;
    engine::Color finishedColor{1.0f, 0.84f, 0.3f, 1.0f};
    engine::Color unfinishedColor{0.6f, 0.66f, 0.8f, 1.0f};
    std::vector<engine::Sprite> difficulitySprites;
    engine::Ref<engine::ui::Image> diffuciltyImage1;
    engine::Ref<engine::ui::Image> diffuciltyImage2;
    engine::Ref<engine::ui::Image> diffuciltyImage3;
    engine::Ref<engine::ui::Image> diffuciltyWing1;
    engine::Ref<engine::ui::Image> diffuciltyWing2;
    engine::Ref<engine::GameObject> diffuciltyAnimation;
    engine::Sprite levelLockedSpriteOnMapNode;
    std::string levelLockedTextOnDifficulty;
    std::string levelLockedTextOnMission2;
    std::string levelLockedTextOnMission3;
    std::string levelUnpublishedTextOnMission2;
    std::string levelUnpublishedTextOnMission3;
    engine::Color levelLockedTextColorOnMission{0.7f, 0.7f, 0.75f, 1.0f};
    engine::Color levelLockedTextUnderlayColorOnMission{0.0f, 0.0f, 0.0f, 0.8f};

    LevelDesc* currentLevel() const { return currentLevelDesc_.get(); }
    int currentLevelPage() const { return currentLevelPage_; }
    bool isRotating() const { return rotatingDifficulityIcon_; }
    // The tip the right page button shows when it refuses a press.
    const std::string& rightPageRefusalTip() const;

    void OnSelectLevel(LevelDesc* level);
    void SetPage(int page);
    void ShowPage(int page);
    void LevelPageLeft();
    void LeftPageRight();
    void OnOpenLevelClicked();
    void OnLoadingScreenClosePlayed();
    MapNode* GetSelectedMapNode() const;
    void UpdateLevelInfo();
    void UpdateDifficulityIcon();
    void Rotating();
    void StopRotating();
    void OpenReview();

private:
    void Start() override;
    void OnEnable() override;
    void Update() override;

    bool LevelLocked() const;
    std::vector<engine::ui::Image*> Icons() const;
    void TintIcons(const engine::Color& color);
    // Shows the missions of difficulty `page` on the mission lines; false when the level has
    // no missions for that difficulty.
    bool ShowMissions(int page);
    void ShowLockedTexts();

    engine::Ref<LevelDesc> currentLevelDesc_;
    int currentLevelPage_ = 0;
    bool rotatingDifficulityIcon_ = false;
    bool stopPending_ = false;
    bool starting_ = false;
};

} // namespace Vexa
