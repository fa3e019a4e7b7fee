#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine::ui {
class Text;
}

namespace Vexa {

// The window ("ContinuePage") offered when the fighter dies while a resurrection is left: after
// `waitTime` real seconds it stops the game, shows its content and counts down
// `initCountDownTime` real seconds (a light haptic tap on each whole second). Paying
// `GameManager::resurrectionGold` from the save record resurrects the fighter; a countdown run
// out opens the level's end screen as a loss. Holds the level progress while it exists.
//
// JSON fields: "root", "waitTime", "initCountDownTime", "score", "resurrectionGoldCost",
// "countDown", "resumGameEvent", "btnResurrectionUseGold", "waitingForRewardedAd".
class ContinuePage final : public engine::Behaviour {
    ENGINE_OBJECT(ContinuePage)
public:
    engine::Ref<engine::GameObject> root;
    // Real seconds before the page shows and the countdown starts.
    float waitTime = 2;
    float initCountDownTime = 9;
    engine::Ref<engine::ui::Text> score;
    engine::Ref<engine::ui::Text> resurrectionGoldCost;
    engine::Ref<engine::ui::Text> countDown;
    std::string resumGameEvent;
    // Holds the Button that pays with gold.
    engine::Ref<engine::GameObject> btnResurrectionUseGold;
    // Set while a rewarded advert plays: the countdown waits for it.
    bool waitingForRewardedAd = false;

    // Whole seconds shown last, and the countdown left in real seconds.
    int countNumberTemp = 0;
    float createdTime = 0;
    float countDownTime = 0;

    // Buttons.
    void OnResurrectUseGold();
    void StopCoundown() { countDownTime = 0; }
    void OpenGameOverScreen();

    bool isShown() const { return root && root->activeSelf(); }

private:
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;
    void ShowCountdown();

    bool enabledOnce_ = false;
    bool gameOverOpened_ = false;
};

} // namespace Vexa
