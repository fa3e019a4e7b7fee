/*
 * Plays the end-of-level page: after a real-time wait it fills a row of progress bars one at a
 * time, then pays the rewards and reveals the objects held back until then. The stages share the
 * counter showProgrssCount: ShowTaskProgress advances it, and each stage function reads it to tell
 * whether its own bar is waiting, running or full. A finished task raises the base score in the
 * level statistics, which the score stage and the final stage read anew each time they run. Beside
 * the bars, a mini shop sells buff levels against the save record.
 */
#include "game/ui/GameOverUI.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/anim/AnimationEvents.h"
#include "engine/anim/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/core/World.h"
#include "engine/data/Reflect.h"
#include "engine/input/Input.h"
#include "engine/log/Format.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RatioFitter.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "game/buffs/PrincipleBuff.h"
#include "game/core/Currency.h"
#include "game/core/GameManager.h"
#include "game/core/LevelDesc.h"
#include "game/level/LevelInfo.h"
#include "game/level/LevelStatistics.h"
#include "game/persistence/GameDataModel.h"
#include "game/social/ScreenShot.h"
#include "game/ui/AddCoinEffect.h"
#include "game/ui/ButtonEx.h"
#include "game/ui/InGameCoinUI.h"
#include "game/ui/IntroGameOverUI.h"
#include "game/ui/WindowManager.h"

namespace Vexa {

// The quoted names are the data keys and are independent of the member names, so a key has to keep
// the spelling used in the data.
ENGINE_REFLECT(GameOverUI, engine::Behaviour, r) {
    r.Field("txtFinalScore", &GameOverUI::txtFinalScore)
        .Field("txtFinalStars", &GameOverUI::txtFinalStars)
        .Field("txtBasicScore", &GameOverUI::txtBasicScore)
        .Field("txtEnemyDestroy", &GameOverUI::txtEnemyDestroy)
        .Field("txtWingmanSaved", &GameOverUI::txtWingmanSaved)
        .Field("txtBossCore", &GameOverUI::txtBossCore)
        .Field("txtScorMulti", &GameOverUI::txtScorMulti)
        .Field("imgEnemyDestroyProgress", &GameOverUI::imgEnemyDestroyProgress)
        .Field("imgUntouchedProgress", &GameOverUI::imgUntouchedProgress)
        .Field("imgAllWingmanProgress", &GameOverUI::imgAllWingmanProgress)
        .Field("imgAllBossCoreProgress", &GameOverUI::imgAllBossCoreProgress)
        .Field("imgUntouched", &GameOverUI::imgUntouched)
        .Field("imgTouched", &GameOverUI::imgTouched)
        .Field("enemyTaskAnimator", &GameOverUI::enemyTaskAnimator)
        .Field("untouchTaskAnimator", &GameOverUI::untouchTaskAnimator)
        .Field("wingmanTaskAnimator", &GameOverUI::wingmanTaskAnimator)
        .Field("bossCoreTaskAnimator", &GameOverUI::bossCoreTaskAnimator)
        .Field("imgPlayerDead", &GameOverUI::imgPlayerDead)
        .Field("imgWeight", &GameOverUI::imgWeight)
        .Field("imgResult", &GameOverUI::imgResult)
        .Field("imgPlayerDeadPlaceHolder", &GameOverUI::imgPlayerDeadPlaceHolder)
        .Field("imgWeightPlaceHolder", &GameOverUI::imgWeightPlaceHolder)
        .Field("imgResultPlaceHolder", &GameOverUI::imgResultPlaceHolder)
        .Field("gameOverLogo", &GameOverUI::gameOverLogo)
        .Field("stageClearLogo", &GameOverUI::stageClearLogo)
        .Field("newRecordLogo", &GameOverUI::newRecordLogo)
        .Field("adRewardButton", &GameOverUI::adRewardButton)
        .Field("AdRewardClaimed", &GameOverUI::AdRewardClaimed)
        .Field("waitTime", &GameOverUI::waitTime, engine::AtLeast(0).Warn())
        .Field("root", &GameOverUI::root)
        .Field("miniTaskDoneToggles", &GameOverUI::miniTaskDoneToggles)
        .Field("miniTaskIcons", &GameOverUI::miniTaskIcons)
        .Field("delayActieObjects", &GameOverUI::delayActieObjects)
        .Field("progressSoundLoop", &GameOverUI::progressSoundLoop)
        .Field("progressSoundEnd", &GameOverUI::progressSoundEnd)
        .Field("progressSoundFinish", &GameOverUI::progressSoundFinish)
        .Field("miniShopUpgrade", &GameOverUI::miniShopUpgrade)
        .Field("scoreRewardOnTaskFinished", &GameOverUI::scoreRewardOnTaskFinished,
               engine::AtLeast(0).Warn())
        .Field("miniShopSuperWeaponBuff", &GameOverUI::miniShopSuperWeaponBuff)
        .Field("miniShopBombBuff", &GameOverUI::miniShopBombBuff)
        .Field("miniShopSuperCount", &GameOverUI::miniShopSuperCount)
        .Field("miniShopSuperPrice", &GameOverUI::miniShopSuperPrice)
        .Field("miniShopSuperButton", &GameOverUI::miniShopSuperButton)
        .Field("miniShopBombCount", &GameOverUI::miniShopBombCount)
        .Field("miniShopBombPrice", &GameOverUI::miniShopBombPrice)
        .Field("miniShopBombButton", &GameOverUI::miniShopBombButton)
        .Field("maxTxt", &GameOverUI::maxTxt);
}

ENGINE_ANIMATION_EVENT(GameOverUI, Close);
ENGINE_ANIMATION_EVENT(GameOverUI, RestartLevel);
ENGINE_ANIMATION_EVENT(GameOverUI, MiniShopBuySuper);
ENGINE_ANIMATION_EVENT(GameOverUI, MiniShopBuyBomb);
ENGINE_ANIMATION_EVENT(GameOverUI, FastForward);
ENGINE_ANIMATION_EVENT(GameOverUI, ShowAdRewardedCoinEffect);

namespace {

constexpr const char* kWinWindow = "PlayerWinWindow";
constexpr const char* kDeadWindow = "PlayerDeadWindow";
constexpr const char* kSubmitButton = "Submit";
// Seconds of scaled time during which UpdateBars does nothing after a bar longer than kShortBar.
constexpr float kPauseAfterBar = 0.5f;
// Bars at most this long neither loop their sound nor pause after them.
constexpr float kShortBar = 0.2f;

// Toggle indexes of the done icons.
constexpr int kDoneEnemies = 0;
constexpr int kDoneBossCores = 1;
constexpr int kDoneUntouched = 2;
constexpr int kDoneWingmen = 3;

// A total of zero gives 0 rather than a division by zero, so a level without such targets shows an
// empty bar. 3 of 4 gives 0.75.
float Ratio(int part, int total) {
    return total > 0 ? static_cast<float>(part) / static_cast<float>(total) : 0.0f;
}

void SetFill(engine::ui::Image* image, float fraction) {
    if (image)
        image->material().SetFloat("percentage", fraction);
}

// The stage functions call this every frame, so the text is written only when it differs.
void SetText(engine::ui::Text* text, std::string value) {
    if (text && text->text != value)
        text->text = std::move(value);
}

void SetActive(engine::GameObject* object, bool active) {
    if (object && object->activeSelf() != active)
        object->SetActive(active);
}

// Null when there is no manager or no save record; both shop functions check for that.
GameDataModel* SaveRecord() {
    GameManager* manager = GameManager::Instance;
    return manager ? manager->gameData.get() : nullptr;
}

// Lets a task met in an earlier run keep its done icon. The record is looked up by level,
// difficulty and task, so the same task on another difficulty counts separately.
bool TaskCompleteInSave(std::string_view task) {
    const GameManager* manager = GameManager::Instance;
    const LevelDesc* level = manager ? manager->currentLevelDesc.get() : nullptr;
    return level && manager->gameData &&
           manager->gameData->IsMissionTaskComplete(level->id, manager->currentLevelDifficulty,
                                                    task);
}

// The shot on `image` at its own width / height, on it and its placeholder; the image is
// switched off without a shot.
void PutShot(engine::ui::RawImage* image, engine::GameObject* placeholder,
             const std::shared_ptr<engine::RenderTexture>& shot) {
    if (!image)
        return;
    image->texture = shot;
    image->SetEnabled(shot != nullptr);
    // The height is the divisor below, so a shot without height leaves both fitters at their old
    // ratio.
    if (!shot || shot->height() <= 0)
        return;
    // A shot of 1920 by 1080 gives about 1.78. The placeholder gets the same value so that it
    // keeps the shape of the image.
    const float ratio = static_cast<float>(shot->width()) / static_cast<float>(shot->height());
    if (auto* fitter = image->GetComponent<engine::ui::RatioFitter>())
        fitter->ratio = ratio;
    if (placeholder)
        if (auto* fitter = placeholder->GetComponent<engine::ui::RatioFitter>())
            fitter->ratio = ratio;
}

void ShowEffectOnCounters(ECurrency currency, std::uint32_t n, std::string_view context) {
    GameManager* manager = GameManager::Instance;
    if (!manager)
        return;
    // A counter's effect may register or remove counters; walk a copy.
    const std::vector<engine::Ref<InGameCoinUI>> counters = manager->ingameCoinUIs;
    for (const engine::Ref<InGameCoinUI>& counter : counters)
        if (InGameCoinUI* ui = counter.get(); ui && ui->currencyType == currency)
            ui->OnAdd(n, context);
}

} // namespace

// ---- Life --------------------------------------------------------------------------------------

void GameOverUI::Awake() {
    // The static LevelEndFinished reaches the page through this pointer, and OnDestroy clears it.
    instance = this;
    if (root)
        root->SetActive(false);
    for (const auto& object : delayActieObjects)
        SetActive(object.get(), false);
}

void GameOverUI::OnEnable() {
    // The score upload and the progress pause below must happen once per page, however often it is
    // enabled.
    if (enabledOnce_)
        return;
    enabledOnce_ = true;
    UseLevelCamera();
    if (LevelInfo* info = LevelInfo::Find())
        info->PauseProgressByUI(&gameObject());
    // Starts the waitTime delay that Update measures on the same real-time clock, so a changed
    // time scale does not stretch it.
    openedAt_ = world().time().realtimeSinceStartup;
    GameManager* manager = GameManager::Instance;
    if (manager && manager->currentLevelDesc) {
        // The multiplier is widened to 64 bits before the multiplication, so a large score does
        // not overflow an int.
        const int multi = manager->GetLevelScoreMulti(manager->currentLevelDesc.get(),
                                                      manager->currentLevelDifficulty);
        manager->SocialUploadScore(static_cast<std::int64_t>(multi) *
                                   LevelStatistics::Instance().baseScore);
    }
}

// Only fills a gap: a canvas that already has a camera, or that does not render in screen space
// through a camera, is left as it is.
void GameOverUI::UseLevelCamera() {
    auto* canvas = GetComponent<engine::ui::Canvas>();
    const GameManager* manager = GameManager::Instance;
    engine::GameObject* cameraObject = manager ? manager->currentCamera.get() : nullptr;
    if (!canvas || canvas->renderMode != engine::ui::RenderMode::ScreenSpaceCamera ||
        canvas->worldCamera || !cameraObject)
        return;
    canvas->worldCamera = cameraObject->GetComponentInChildren<engine::Camera>();
}

void GameOverUI::OnDestroy() {
    GameManager* manager = GameManager::Instance;
    if (manager) {
        // The rewards of tasks met for the first time are paid even when the page goes before
        // its count has finished: the tasks are recorded already and cannot pay again.
        if (!rewardsPaid_)
            manager->ClaimFirstTimeMissionRewards();
        // Walks a copy of the list, as ShowEffectOnCounters does, so the loop does not depend on
        // the manager's list staying unchanged.
        const std::vector<engine::Ref<InGameCoinUI>> counters = manager->ingameCoinUIs;
        for (const engine::Ref<InGameCoinUI>& counter : counters)
            if (InGameCoinUI* ui = counter.get())
                ui->StopDeferedDisplay();
    }
    CloseBothWindows();
    // A newer page may have taken over the pointer in its own Awake; the older one must not clear
    // it then.
    if (instance == this)
        instance = nullptr;
}

// Nothing but the wait runs until the page is shown. After that the order matters at the end:
// CountSettledFrames comes last so that it sees the delayed objects and any coins that UpdateBars
// started in the same frame.
void GameOverUI::Update() {
    if (!shown_) {
        if (world().time().realtimeSinceStartup - openedAt_ < waitTime)
            return;
        Show();
    }
    PutScreenShots();
    UpdateBars();
    UpdateMiniShop();
    CountSettledFrames();
}

void GameOverUI::Show() {
    shown_ = true;
    if (root)
        root->SetActive(true);
    // The in-level overlay draws over every camera; its counters would cover the page's.
    const GameManager* manager = GameManager::Instance;
    if (manager && manager->windowManager)
        SetActive(manager->windowManager->FindWindow(manager->inLevelUIName), false);
}

// Called every frame because the result shot is requested only when the bars are done, long after
// the page has opened. Until a shot exists PutShot keeps its image disabled.
void GameOverUI::PutScreenShots() {
    const GameManager* manager = GameManager::Instance;
    const ScreenShot* shots = manager ? manager->screenShot.get() : nullptr;
    if (!shots)
        return;
    PutShot(imgPlayerDead.get(), imgPlayerDeadPlaceHolder.get(), shots->rtPlayerOrBossDead);
    if (shots->rtLevel) {
        PutShot(imgWeight.get(), imgWeightPlaceHolder.get(), shots->rtLevel);
        PutShot(imgResult.get(), imgResultPlaceHolder.get(), shots->rtResult);
        return;
    }
    // Without a level shot the result shot takes the level's place.
    PutShot(imgWeight.get(), imgWeightPlaceHolder.get(), shots->rtResult);
    if (imgResult)
        SetActive(&imgResult->gameObject(), false);
    SetActive(imgResultPlaceHolder.get(), false);
}

bool GameOverUI::AnimationFinished() const {
    return settledFrames_ >= kSettledFrames;
}

// Counts frames in a row with the delayed objects shown and no coin in flight. A single frame with
// a flying coin starts the count again from zero, so a short gap between two coin effects does not
// pass for the end.
void GameOverUI::CountSettledFrames() {
    // Once settled the page stops looking for coins: it may wait for its buttons a long time.
    if (settledFrames_ >= kSettledFrames)
        return;
    if (delayedShown_ && !AddCoinEffect::AnyCoinsFlying(world()))
        settledFrames_ = std::min(settledFrames_ + 1, kSettledFrames);
    else
        settledFrames_ = 0;
}

// Static, so callers can ask without holding a page. With no page alive the answer rests on
// IntroGameOverUI alone.
bool GameOverUI::LevelEndFinished() {
    return (instance && instance->AnimationFinished()) || IntroGameOverUI::LeftALevel();
}

// ---- The bar sequence --------------------------------------------------------------------------

bool GameOverUI::PressedThisFrame() const {
    if (fastForwardRequested_ || engine::Input::GetMouseButtonDown(0) ||
        engine::Input::GetButtonDown(kSubmitButton))
        return true;
    for (int i = 0; i < engine::Input::touchCount(); ++i)
        if (engine::Input::GetTouch(i).phase == engine::TouchPhase::Began)
            return true;
    return false;
}

// A cancelled touch counts as a release too; otherwise isPressed would stay set after the system
// takes a touch away, and the next press would not skip a bar.
bool GameOverUI::ReleasedThisFrame() const {
    if (engine::Input::GetMouseButtonUp(0) || engine::Input::GetButtonUp(kSubmitButton))
        return true;
    for (int i = 0; i < engine::Input::touchCount(); ++i) {
        const engine::TouchPhase phase = engine::Input::GetTouch(i).phase;
        if (phase == engine::TouchPhase::Ended || phase == engine::TouchPhase::Canceled)
            return true;
    }
    return false;
}

// Returns false once the bars are done, which tells the caller that there was nothing left to
// skip. The request is only stored here and is used up by the next UpdateBars that is not pausing,
// so one made during the pause between bars is kept.
bool GameOverUI::FastForward() {
    if (showProgrssCount >= kStageDone)
        return false;
    fastForwardRequested_ = true;
    return true;
}

// Returns a reference so that UpdateBars can stamp the start time in place. A negative value means
// the stage has not been started yet.
double& GameOverUI::StageStart(int stage) {
    switch (stage) {
    case kStageScore:
        return scoreShowTime;
    case kStageEnemies:
        return enemyKillLevelShowTime;
    case kStageUntouched:
        return untouchedLevelShowTime;
    case kStageWingmen:
        return wingmanLevelShowTime;
    case kStageBossCores:
        return bossCoreLevelShowTime;
    default:
        return finalShowTime;
    }
}

void GameOverUI::UpdateBars() {
    // The early return freezes the whole sequence between two bars: no input is read and no text
    // or fill changes until the pause has run out.
    if (progressFinishPause > 0) {
        progressFinishPause -= static_cast<float>(world().time().deltaTime);
        return;
    }
    // The release is handled before the press, so a release and a new press within one frame still
    // count as a new press.
    if (ReleasedThisFrame())
        isPressed = false;
    // Read once per frame and kept in pressed_, so that all stage functions below see the same
    // input and the stored request can be cleared at once.
    pressed_ = PressedThisFrame();
    fastForwardRequested_ = false;
    if (showProgrssCount < kStageDone) {
        // Only the running stage gets its start time, and it gets it before the stage functions
        // run. A stage that becomes the running one further down is stamped in the next pass, so
        // one press cannot end two bars in the same frame.
        double& start = StageStart(showProgrssCount);
        if (start < 0)
            start = world().time().time;
    } else {
        // Runs ahead of the stage functions, so the done work starts in the pass after the final
        // stage ended, when finalScore_ has already been set.
        UpdateDoneStage();
    }
    UpdateScoreStage();
    UpdateEnemyStage();
    UpdateUntouchedStage();
    UpdateWingmanStage();
    UpdateBossCoreStage();
    UpdateFinalStage();
    pressed_ = false;
}

// Returns how far a bar is: 0 while it waits, the elapsed share while it runs, 1 once it has
// passed. A running bar ends when its time is up or on a new press. The `finished` flag picks the
// sound and the animation, while `taskFinished` decides whether the score bonus is added.
float GameOverUI::ShowTaskProgress(int taskIndex, float interploateTime, double levelShowTime,
                                   bool finished, engine::Animator* taskAnimator,
                                   bool taskFinished) {
    // A stage that has not started yet, or has been given no start time yet (it became the
    // running stage in this frame), shows nothing.
    if (showProgrssCount < taskIndex || (showProgrssCount == taskIndex && levelShowTime < 0))
        return 0;
    if (showProgrssCount != taskIndex)
        return 1;
    const float elapsed = static_cast<float>(world().time().time - levelShowTime);
    // With a duration of 1.3 seconds, 0.65 seconds elapsed give 0.5. A duration of zero ends the
    // bar at once.
    const float x = interploateTime > 0 ? elapsed / interploateTime : 1.0f;
    // A press that is still held from an earlier bar does not count, so each skip needs its own
    // press.
    const bool newPress = pressed_ && !isPressed;
    if (x < 1 && !newPress) {
        // Entered once per bar, because the flag is cleared only when the bar ends. Short bars get
        // neither the loop nor the animation.
        if (!progressSoundIsPlayed && interploateTime > kShortBar) {
            progressSoundIsPlayed = true;
            engine::Audio::PostEvent(progressSoundLoop, &gameObject());
            if (finished && taskAnimator) {
                taskAnimator->Play("finish");
                // Longer bars play the animation slower: a bar of 1 second runs it at 0.2 of its
                // normal speed, one of 0.5 seconds at 0.4.
                taskAnimator->speed = kShortBar / interploateTime;
            }
        }
        return x;
    }
    if (newPress)
        isPressed = true;
    // Reached once per stage, since the counter moves on right below and later calls return early.
    // The bonus is also summed in levelResult, which keeps it distinguishable from the score
    // earned in play.
    if (taskFinished) {
        LevelStatistics::Instance().baseScore += scoreRewardOnTaskFinished;
        if (GameManager* manager = GameManager::Instance)
            manager->levelResult.taskBonusPaid += scoreRewardOnTaskFinished;
    }
    ++showProgrssCount;
    // Cleared so that the next bar can start its own loop sound and animation.
    progressSoundIsPlayed = false;
    // A bar of 0.1 seconds lets the next stage start without a break, one of 0.5 seconds holds the
    // sequence for half a second.
    progressFinishPause = interploateTime > kShortBar ? kPauseAfterBar : 0.0f;
    engine::Audio::PostEvent(finished ? progressSoundFinish : progressSoundEnd, &gameObject());
    return 1;
}

void GameOverUI::ShowDoneIcon(int index, bool done) {
    if (index >= static_cast<int>(miniTaskDoneToggles.size()))
        return;
    engine::ui::Image* toggle = miniTaskDoneToggles[static_cast<std::size_t>(index)].get();
    // The icons lie in pairs, done before not done: index 2 takes icon 4 when done and icon 5 when
    // not. An index past the end of either list leaves the picture unchanged.
    const std::size_t icon = static_cast<std::size_t>(2 * index + (done ? 0 : 1));
    if (toggle && icon < miniTaskIcons.size())
        toggle->sprite = miniTaskIcons[icon];
}

// Once its own bar is full this shows the whole current base score, so a bonus added by a later
// task appears here too.
void GameOverUI::UpdateScoreStage() {
    const int baseScore = LevelStatistics::Instance().baseScore;
    const float x = ShowTaskProgress(kStageScore, 1.0f, scoreShowTime, false, nullptr, false);
    // Rounded down before formatting, so that half of 1001 counts as 500 and the number does not
    // run ahead of the score.
    SetText(txtBasicScore.get(),
            engine::Format("{0:f0}", std::floor(static_cast<double>(x) * baseScore)));
}

// Shared by the enemy, wingman and boss core stages, which differ only in their numbers, targets
// and duration.
float GameOverUI::CountedTaskProgress(const CountedTask& t) {
    // For 0 of 0 the ratio is 0 but `done >= total` holds, so such a task adds its score bonus
    // while its icon relies on the save record alone.
    const float r = Ratio(t.done, t.total);
    const float x =
        ShowTaskProgress(t.stage, t.duration, t.start, r >= 1, t.animator, t.done >= t.total);
    // The bar grows up to the share reached, not up to full: with 3 of 4 done it stands at 0.375
    // halfway and stops at 0.75.
    SetFill(t.bar, r * x);
    // The icon is left alone until the stage has its turn, and from then on it shows the result
    // even while the bar is still growing.
    if (showProgrssCount >= t.stage)
        ShowDoneIcon(t.toggle, (r >= 1 && t.total > 0) || TaskCompleteInSave(t.task));
    return x;
}

void GameOverUI::UpdateEnemyStage() {
    const LevelStatistics& stats = LevelStatistics::Instance();
    const float r = Ratio(stats.enemyKilled, stats.totalEnemyCount);
    // The duration grows with the share destroyed: none takes 0.1 seconds, half takes 0.85 and all
    // take 1.5. With none, the bar counts as short and passes without loop sound or pause.
    const float x =
        CountedTaskProgress({kStageEnemies, stats.enemyKilled, stats.totalEnemyCount,
                             stats.enemyKilled == 0 ? 0.1f : r * 1.3f + 0.2f,
                             enemyKillLevelShowTime, enemyTaskAnimator.get(),
                             imgEnemyDestroyProgress.get(), kDoneEnemies, GameManager::kAllEnemy});
    // Halfway through the bar, with half of the enemies destroyed, this reads 25.0%.
    SetText(txtEnemyDestroy.get(), engine::Format("{0:f1}%", r * x * 100.0f));
}

// A yes-or-no task: the bar fills completely over half a second when the player was not hurt, and
// otherwise stays empty for a short stage of 0.1 seconds.
void GameOverUI::UpdateUntouchedStage() {
    const bool untouched = !LevelStatistics::Instance().playerHurted;
    const float x =
        ShowTaskProgress(kStageUntouched, untouched ? 0.5f : 0.1f, untouchedLevelShowTime,
                         untouched, untouchTaskAnimator.get(), untouched);
    SetFill(imgUntouchedProgress.get(), untouched ? x : 0.0f);
    if (showProgrssCount < kStageUntouched)
        return;
    // The pictures are swapped only once the stage is reached, so the result is not given away
    // while earlier bars are still running.
    if (!untouched) {
        if (imgTouched)
            imgTouched->SetEnabled(true);
        if (imgUntouched)
            imgUntouched->SetEnabled(false);
    }
    // A run with damage still shows the done icon when the save record has the task from before.
    ShowDoneIcon(kDoneUntouched, untouched || TaskCompleteInSave(GameManager::kUntouched));
}

// Only the first number counts up, the total stands from the start: 5 of 8 at 0.4 of the bar reads
// "2/8".
void GameOverUI::ShowCount(engine::ui::Text* text, float x, int done, int total) {
    SetText(text, engine::Format("{0:f0}/{1}", x * static_cast<float>(done), total));
}

void GameOverUI::UpdateWingmanStage() {
    const LevelStatistics& stats = LevelStatistics::Instance();
    const float r = Ratio(stats.wingmanSaved, stats.totalWingmanCount);
    // Takes 0.2 seconds when none was saved, which still counts as a short bar, and 1.2 seconds
    // when all were.
    const float x =
        CountedTaskProgress({kStageWingmen, stats.wingmanSaved, stats.totalWingmanCount,
                             (stats.wingmanSaved > 0 ? r : r * 0.1f) + 0.2f, wingmanLevelShowTime,
                             wingmanTaskAnimator.get(), imgAllWingmanProgress.get(), kDoneWingmen,
                             GameManager::kAllWingman});
    ShowCount(txtWingmanSaved.get(), x, stats.wingmanSaved, stats.totalWingmanCount);
}

void GameOverUI::UpdateBossCoreStage() {
    const LevelStatistics& stats = LevelStatistics::Instance();
    const float r = Ratio(stats.bossCoreKilled, stats.totalBossCore);
    // Takes 0.1 seconds without a destroyed core, 0.6 with half of them and 1 second with all.
    const float x = CountedTaskProgress({kStageBossCores, stats.bossCoreKilled, stats.totalBossCore,
                                         stats.bossCoreKilled == 0 ? 0.1f : r * 0.8f + 0.2f,
                                         bossCoreLevelShowTime, bossCoreTaskAnimator.get(),
                                         imgAllBossCoreProgress.get(), kDoneBossCores,
                                         GameManager::kAllBossCore});
    ShowCount(txtBossCore.get(), x, stats.bossCoreKilled, stats.totalBossCore);
}

// By the time this stage has its turn the task bonuses are in the base score, so the number
// counted up here includes them. With a multiplier of 3 and a base score of 12000 the text ends at
// 36000 and shows 18000 halfway.
void GameOverUI::UpdateFinalStage() {
    const float x = ShowTaskProgress(kStageFinal, 1.0f, finalShowTime, false, nullptr, false);
    if (showProgrssCount < kStageFinal)
        return;
    GameManager* manager = GameManager::Instance;
    const LevelDesc* level = manager ? manager->currentLevelDesc.get() : nullptr;
    const int multi =
        manager ? manager->GetLevelScoreMulti(level, manager->currentLevelDifficulty) : 1;
    const LevelStatistics& stats = LevelStatistics::Instance();
    const std::int64_t score = static_cast<std::int64_t>(multi) * stats.baseScore;
    // Kept for UpdateDoneStage, which copies it into levelResult before the rewards are paid.
    finalScore_ = score;
    SetText(txtScorMulti.get(), engine::Format(" X{0}", multi));
    SetText(txtFinalScore.get(), engine::Format("{0:f0}", static_cast<double>(x) * score));
    SetText(txtFinalStars.get(), engine::Format("{0:f0}", static_cast<double>(x) * stats.stars));
    GameDataModel* save = manager ? manager->gameData.get() : nullptr;
    // Compares the full score, not the part counted up so far, so the record is stored as soon as
    // the stage begins, even if the page is left during the count. Equalling the old best is not a
    // record.
    if (newRecordShown_ || !save || !level || save->GetLevelHighestScore(level->id) >= score)
        return;
    // Needed besides the comparison above: a score beyond the int range is stored clamped, so the
    // stored value would go on looking lower and be written again every frame.
    newRecordShown_ = true;
    save->SetLevelHighestScore(level->id, static_cast<int>(std::min<std::int64_t>(
                                              score, std::numeric_limits<int>::max())));
    // The record logo takes the place of both other logos, whichever of them was showing.
    SetActive(newRecordLogo.get(), true);
    SetActive(gameOverLogo.get(), false);
    SetActive(stageClearLogo.get(), false);
}

// Runs on every pass after the last bar, so each step in it guards itself against repeating.
void GameOverUI::UpdateDoneStage() {
    showProgrssFinished = true;
    if (!rewardsPaid_) {
        // Set before paying, and also read by OnDestroy, which claims the mission rewards only
        // when this point was not reached.
        rewardsPaid_ = true;
        if (GameManager* manager = GameManager::Instance)
            if (finalScore_)
                manager->levelResult.finalScore = static_cast<int>(
                    std::min<std::int64_t>(*finalScore_, std::numeric_limits<int>::max()));
        PayFinishRewards();
    }
    // The result shot is requested on the first pass, while the delayed objects are still switched
    // off.
    if (screenShotTaken == 0)
        if (GameManager* manager = GameManager::Instance; manager && manager->screenShot)
            manager->screenShot->TakeScreenShotResult();
    // screenShotTaken serves as a frame counter: it goes on rising up to kDelayedObjectsFrame even
    // when there is no screenshot object, so the delayed objects appear either way.
    if (screenShotTaken < kDelayedObjectsFrame)
        ++screenShotTaken;
    if (screenShotTaken >= kDelayedObjectsFrame)
        ShowDelayedObjects();
}

void GameOverUI::ShowDelayedObjects() {
    if (delayedShown_)
        return;
    delayedShown_ = true;
    for (const auto& object : delayActieObjects)
        SetActive(object.get(), true);
}

// ---- Rewards -----------------------------------------------------------------------------------

void GameOverUI::ShowAddCoinEffect(std::uint32_t n, std::string_view context) {
    ShowEffectOnCounters(ECurrency::Gold, n, context);
}

void GameOverUI::ShowAddDiamondEffect(std::uint32_t n, std::string_view context) {
    ShowEffectOnCounters(ECurrency::Diamond, n, context);
}

// The level's coins and diamonds are already in the save record; for them this only plays the
// counter effects. The first-time mission rewards are really claimed here.
void GameOverUI::PayFinishRewards() {
    GameManager* manager = GameManager::Instance;
    if (!manager)
        return;
    const std::uint32_t coins = LevelStatistics::Instance().stars;
    const std::uint32_t m = manager->UpdateDoubleCoinsBonus();
    // With 101 coins and a factor of 2 the counters go up by 202, or by 252 with the boost, since
    // half of 101 is cut to 50.
    if (coins > 0) {
        // The boost shows what the level's end paid: the doubled coins and half the coins
        // once more (1.5 × 2 would count up past the stored amount).
        if (manager->levelResult.enableSuperCardCoinBoost)
            ShowAddCoinEffect(SaturatingAdd(SaturatingMul(coins, m), coins / 2), "coinBoost");
        else
            ShowAddCoinEffect(SaturatingMul(coins, m), "baseCoin");
    }
    // The diamonds picked were paid too; a deferred diamond counter would go on showing the
    // amount from before the level.
    if (const std::uint32_t diamonds = LevelStatistics::Instance().diamonds; diamonds > 0)
        ShowAddDiamondEffect(diamonds, "baseDiamond");
    // Must come before the loop, which shows the list of paid rewards in the state the claim
    // leaves it.
    manager->ClaimFirstTimeMissionRewards();
    for (const MissionRewardPaid& paid : manager->levelResult.missionRewardsPaid) {
        if (paid.reward == MissionDesc::MissionReward::Gold)
            ShowAddCoinEffect(paid.amount, paid.context);
        else
            ShowAddDiamondEffect(paid.amount, paid.context);
    }
}

// Records the claim and blocks the button, so the advert reward cannot be asked for again from
// this page.
void GameOverUI::OnAdRewardClaimed() {
    AdRewardClaimed = true;
    if (engine::ui::Button* button = adRewardButton.get())
        button->interactable = false;
}

// Plays the effect only and stores no coins itself; a level that ended without coins shows
// nothing.
void GameOverUI::ShowAdRewardedCoinEffect() {
    const GameManager* manager = GameManager::Instance;
    const std::uint32_t coins = LevelStatistics::Instance().stars;
    if (manager && coins > 0)
        ShowAddCoinEffect(SaturatingMul(coins, manager->UpdateDoubleCoinsBonus()), "adDoubleCoins");
}

// ---- The mini shop -----------------------------------------------------------------------------

GameOverUI::ShopRow GameOverUI::SuperRow() const {
    // The row holds plain pointers taken at the moment of the call, so it is built anew for each
    // use and should not be kept across frames.
    return {miniShopSuperWeaponBuff.get(), miniShopSuperCount.get(), miniShopSuperPrice.get(),
            miniShopSuperButton.get()};
}

GameOverUI::ShopRow GameOverUI::BombRow() const {
    return {miniShopBombBuff.get(), miniShopBombCount.get(), miniShopBombPrice.get(),
            miniShopBombButton.get()};
}

// Each row has its own remembered level and affordability, so a change in one does not hide or
// force a redraw of the other.
void GameOverUI::UpdateMiniShop() {
    UpdateShopRow(SuperRow(), superShownLevel_, superShownAffordable_);
    UpdateShopRow(BombRow(), bombShownLevel_, bombShownAffordable_);
}

void GameOverUI::UpdateShopRow(const ShopRow& row, int& shownLevel, int& shownAffordable) {
    const GameDataModel* save = SaveRecord();
    if (!row.buff || !save)
        return;
    const int level = save->GetPrincipleBuffLevel(row.buff->id);
    // LevelPrice[level] is the price of the next level. With three prices, levels 0 to 2 can be
    // raised and level 3 is the maximum.
    const bool buyable = level >= 0 && level < static_cast<int>(row.buff->LevelPrice.size());
    const bool affordable =
        buyable && save->gold >= row.buff->LevelPrice[static_cast<std::size_t>(level)];
    // Depends on the level alone, not on the gold: a row that is too expensive stays pressable, so
    // that Buy can answer with the tip about missing coins.
    if (row.button)
        row.button->interactable = buyable;
    // The texts and colours below are rebuilt only when the level or the affordability has
    // changed, although this runs every frame. Spending gold on one row can turn the price of the
    // other red without a change of its level.
    if (level == shownLevel && static_cast<int>(affordable) == shownAffordable)
        return;
    shownLevel = level;
    shownAffordable = affordable;
    if (row.count)
        row.count->text = std::to_string(level);
    if (!row.price)
        return;
    if (buyable) {
        row.price->text = std::to_string(row.buff->LevelPrice[static_cast<std::size_t>(level)]);
        row.price->color = affordable ? engine::Color::white : engine::Color::red;
    } else {
        row.price->text = maxTxt;
        row.price->color = engine::Color::white;
    }
}

void GameOverUI::MiniShopBuySuper() {
    Buy(SuperRow());
}

void GameOverUI::MiniShopBuyBomb() {
    Buy(BombRow());
}

// Repeats the level check instead of relying on the button state, because the handlers are also
// registered as animation events and can run without a press.
void GameOverUI::Buy(const ShopRow& row) {
    GameManager* manager = GameManager::Instance;
    GameDataModel* save = SaveRecord();
    if (!row.buff || !save)
        return;
    const int level = save->GetPrincipleBuffLevel(row.buff->id);
    const int levels = static_cast<int>(row.buff->LevelPrice.size());
    if (level >= levels)
        return;
    // Read before the purchase, because afterwards the level has moved on and the same lookup
    // would give the next price. A negative level is priced like level 0.
    const std::uint32_t price = row.buff->LevelPrice[static_cast<std::size_t>(std::max(level, 0))];
    // Any result other than a purchase gets the same tip, and the counters and sounds below are
    // skipped.
    if (save->BuyPrincipleBuffLevel(*row.buff) != PurchaseResult::bought) {
        if (manager && manager->windowManager)
            ShowTip(manager->windowManager->notEnoughCoinsTips);
        return;
    }
    // With three prices, buying from level 1 leads to level 2 and plays the upgrade sound; buying
    // from level 2 leads to level 3, the maximum, and takes the other branch.
    if (std::max(level, 0) + 1 < levels) {
        engine::Audio::PostEvent(miniShopUpgrade, &gameObject());
    } else if (const auto* refusing = dynamic_cast<const ButtonEx*>(row.button)) {
        // The last level is bought: the button tells so as it does when it refuses a press.
        ShowTip(refusing->tipForUnableToProceed);
        engine::Audio::PostEvent(refusing->unableToProceedAudioEvent, &gameObject());
    }
    if (manager) {
        // The price is taken off the displayed gold only after the save record has accepted the
        // purchase; diamond counters are passed over.
        const std::vector<engine::Ref<InGameCoinUI>> counters = manager->ingameCoinUIs;
        for (const engine::Ref<InGameCoinUI>& counter : counters)
            if (InGameCoinUI* ui = counter.get(); ui && ui->currencyType == ECurrency::Gold)
                ui->SubPivot(price);
    }
}

void GameOverUI::ShowTip(const std::string& text) {
    GameManager* manager = GameManager::Instance;
    // An empty text is treated as no tip, so data can leave a message out without a blank tip
    // appearing.
    if (manager && manager->windowManager && !text.empty())
        manager->windowManager->ShowTip(text);
}

// ---- Leaving -----------------------------------------------------------------------------------

void GameOverUI::CloseBothWindows() {
    GameManager* manager = GameManager::Instance;
    if (!manager || !manager->windowManager)
        return;
    manager->windowManager->CloseWindow(kWinWindow);
    manager->windowManager->CloseWindow(kDeadWindow);
}

// The windows are closed before the level is left, while the manager that owns both steps is still
// in the state of this level.
void GameOverUI::Close() {
    CloseBothWindows();
    if (GameManager::Instance)
        GameManager::Instance->ExitCurrentLevel();
}

// Follows the same order as Close, so the end window is dismissed before the level starts over.
void GameOverUI::RestartLevel() {
    CloseBothWindows();
    if (GameManager::Instance)
        GameManager::Instance->RestartLevel();
}

} // namespace Vexa
