#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"

namespace engine {
class Animator;
class Texture;
} // namespace engine
namespace engine::ui {
class Button;
class Image;
class RawImage;
class Text;
} // namespace engine::ui

namespace Vexa {

class PrincipleBuff;

// The results page of a level ("PlayerWinWindow", "PlayerDeadWindow"). It holds the level
// progress while it exists and keeps its content (`root`) hidden for `waitTime` seconds of real
// time. Then it counts up one bar after another: the score, the enemies killed, untouched, the
// wingmen saved, the boss cores taken and the final score with the level multiplier; each task
// met adds `scoreRewardOnTaskFinished` to the base score as its bar ends. A tap completes the
// running bar at once; bars longer than 0.2 s are followed by a 0.5 s pause. At the end it plays
// the level's coins and the first-time task rewards into the coin and diamond counters, takes the
// result shot and shows the objects kept for the end. Its mini shop sells levels of two
// buy-able upgrades.
//
// JSON fields: see the registration in GameOverUI.cpp (the members below).
class GameOverUI : public engine::Behaviour {
    ENGINE_OBJECT(GameOverUI)
public:
    // The stages of the bar sequence; at kStageDone every bar is full.
    enum Stage : int {
        kStageScore = 0,
        kStageEnemies = 1,
        kStageUntouched = 2,
        kStageWingmen = 3,
        kStageBossCores = 4,
        kStageFinal = 5,
        kStageDone = 6
    };
    // Frames of the last stage after which the delayed objects show (the result shot is taken
    // on the first).
    static constexpr int kDelayedObjectsFrame = 5;
    // Frames without flying coins after which the page counts as finished (a coin that lands
    // is still drawn in the frame it lands in).
    static constexpr int kSettledFrames = 2;

    static inline GameOverUI* instance = nullptr;

    engine::Ref<engine::ui::Text> txtFinalScore;
    engine::Ref<engine::ui::Text> txtFinalStars;
    engine::Ref<engine::ui::Text> txtBasicScore;
    engine::Ref<engine::ui::Text> txtEnemyDestroy;
    engine::Ref<engine::ui::Text> txtWingmanSaved;
    engine::Ref<engine::ui::Text> txtBossCore;
    engine::Ref<engine::ui::Text> txtScorMulti;
    // Bars: their material value "percentage" is the filled part. Each element draws with its
    // own material values, so the bars never share a fill.
    engine::Ref<engine::ui::Image> imgEnemyDestroyProgress;
    engine::Ref<engine::ui::Image> imgUntouchedProgress;
    engine::Ref<engine::ui::Image> imgAllWingmanProgress;
    engine::Ref<engine::ui::Image> imgAllBossCoreProgress;
    engine::Ref<engine::ui::Image> imgUntouched;
    engine::Ref<engine::ui::Image> imgTouched;
    // Play "finish" while a met task's bar fills.
    engine::Ref<engine::Animator> enemyTaskAnimator;
    engine::Ref<engine::Animator> untouchTaskAnimator;
    engine::Ref<engine::Animator> wingmanTaskAnimator;
    engine::Ref<engine::Animator> bossCoreTaskAnimator;
    // The shots of the level: the player's or a boss's death, the level, the results.
    engine::Ref<engine::ui::RawImage> imgPlayerDead;
    engine::Ref<engine::ui::RawImage> imgWeight;
    engine::Ref<engine::ui::RawImage> imgResult;
    engine::Ref<engine::GameObject> imgPlayerDeadPlaceHolder;
    engine::Ref<engine::GameObject> imgWeightPlaceHolder;
    engine::Ref<engine::GameObject> imgResultPlaceHolder;
    engine::Ref<engine::GameObject> gameOverLogo;
    engine::Ref<engine::GameObject> stageClearLogo;
    engine::Ref<engine::GameObject> newRecordLogo;
    engine::Ref<engine::ui::Button> adRewardButton;
    // The double-coins advert reward was claimed on this screen.
    bool AdRewardClaimed = false;
    // Real seconds before the content shows.
    float waitTime = 2;
    engine::Ref<engine::GameObject> root;
    // Enemies, boss cores, untouched, wingmen.
    std::vector<engine::Ref<engine::ui::Image>> miniTaskDoneToggles;
    // Done and open icon of each task, in the order of the toggles.
    std::vector<engine::Sprite> miniTaskIcons;
    // Shown a few frames after the result shot, so the shot does not hold them.
    std::vector<engine::Ref<engine::GameObject>> delayActieObjects;
    std::string progressSoundLoop;
    std::string progressSoundEnd;
    std::string progressSoundFinish;
    std::string miniShopUpgrade;
    int scoreRewardOnTaskFinished = 1000;
    // Frames counted in the last stage.
    int screenShotTaken = 0;

    // The mini shop: two buy-able upgrades, their owned count, next price and buy button.
    engine::Ref<PrincipleBuff> miniShopSuperWeaponBuff;
    engine::Ref<PrincipleBuff> miniShopBombBuff;
    engine::Ref<engine::ui::Text> miniShopSuperCount;
    engine::Ref<engine::ui::Text> miniShopSuperPrice;
    engine::Ref<engine::ui::Button> miniShopSuperButton;
    engine::Ref<engine::ui::Text> miniShopBombCount;
    engine::Ref<engine::ui::Text> miniShopBombPrice;
    engine::Ref<engine::ui::Button> miniShopBombButton;
    // Shown instead of a price at the last level.
    std::string maxTxt = "MAX";

    // The bar sequence: the running stage and when each stage started (game time; -1 not yet).
    int showProgrssCount = kStageScore;
    double scoreShowTime = -1;
    double enemyKillLevelShowTime = -1;
    double untouchedLevelShowTime = -1;
    double wingmanLevelShowTime = -1;
    double bossCoreLevelShowTime = -1;
    double finalShowTime = -1;
    bool showProgrssFinished = false;
    // Seconds of game time left in the pause after a bar.
    float progressFinishPause = 0;
    // A press has fast-forwarded a bar and has not been released yet.
    bool isPressed = false;
    bool progressSoundIsPlayed = false;

    bool isShown() const { return shown_; }
    // Every bar is full, the rewards have been played and the delayed objects show.
    bool AnimationFinished() const;
    // A results page has finished its animation, or an intro ending has left its level.
    static bool LevelEndFinished();
    // The final score (multiplier × base score), once the last bar has started.
    std::optional<std::int64_t> finalScore() const { return finalScore_; }

    // Every registered counter of the currency plays `n` with the effect of `context`.
    static void ShowAddCoinEffect(std::uint32_t n, std::string_view context);
    static void ShowAddDiamondEffect(std::uint32_t n, std::string_view context);

    // The double-coins advert was rewarded.
    void OnAdRewardClaimed();
    void ShowAdRewardedCoinEffect();
    // Leave the level, or play it again.
    void Close();
    void RestartLevel();
    void MiniShopBuySuper();
    void MiniShopBuyBomb();
    // Completes the running bar as a tap would; false once every bar is full.
    bool FastForward();

private:
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;
    static void CloseBothWindows();

    // The page's canvas draws through the live camera, among its sprites, so the flying coins
    // sort above it and the result shot holds it.
    void UseLevelCamera();
    void Show();
    void PutScreenShots();
    void UpdateBars();
    double& StageStart(int stage);
    // The progress x of the stage `taskIndex` in [0, 1]; ends the stage when x reaches 1 or a
    // new press fast-forwards it.
    float ShowTaskProgress(int taskIndex, float interploateTime, double levelShowTime,
                           bool finished, engine::Animator* taskAnimator, bool taskFinished);
    // A task counted against a total (enemies, wingmen, boss cores): its stage, bar and done
    // icon; the progress x of its stage comes back.
    struct CountedTask {
        int stage;
        int done;
        int total;
        float duration;
        double start;
        engine::Animator* animator;
        engine::ui::Image* bar;
        int toggle;
        std::string_view task;
    };
    float CountedTaskProgress(const CountedTask& task);
    // "{done × x}/{total}".
    static void ShowCount(engine::ui::Text* text, float x, int done, int total);
    void UpdateScoreStage();
    void UpdateEnemyStage();
    void UpdateUntouchedStage();
    void UpdateWingmanStage();
    void UpdateBossCoreStage();
    void UpdateFinalStage();
    void UpdateDoneStage();
    // The done or open icon of toggle `index`.
    void ShowDoneIcon(int index, bool done);
    void PayFinishRewards();
    void ShowDelayedObjects();
    void CountSettledFrames();
    // A tap: mouse button, touch or the Submit button went down, or FastForward was called.
    bool PressedThisFrame() const;
    bool ReleasedThisFrame() const;

    struct ShopRow {
        PrincipleBuff* buff;
        engine::ui::Text* count;
        engine::ui::Text* price;
        engine::ui::Button* button;
    };
    ShopRow SuperRow() const;
    ShopRow BombRow() const;
    void UpdateMiniShop();
    void UpdateShopRow(const ShopRow& row, int& shownLevel, int& shownAffordable);
    void Buy(const ShopRow& row);
    void ShowTip(const std::string& text);

    double openedAt_ = 0;
    bool enabledOnce_ = false;
    bool shown_ = false;
    bool rewardsPaid_ = false;
    bool newRecordShown_ = false;
    bool delayedShown_ = false;
    int settledFrames_ = 0;
    bool fastForwardRequested_ = false;
    // The press of this frame, read once (stages finishing in the same frame share it).
    bool pressed_ = false;
    std::optional<std::int64_t> finalScore_;
    // What the shop rows show now (none yet: -1), so their texts change only with the values.
    int superShownLevel_ = -1;
    int superShownAffordable_ = -1;
    int bombShownLevel_ = -1;
    int bombShownAffordable_ = -1;
};

} // namespace Vexa
