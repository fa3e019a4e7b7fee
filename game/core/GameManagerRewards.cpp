// The game manager's level end: pickups, the tasks a level records, its rewards, and the score
// multiplier and difficulty gate that the tasks give.

#include "game/core/GameManager.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

#include "engine/log/Log.h"
#include "game/core/Currency.h"
#include "game/core/LevelDesc.h"
#include "game/level/LevelInfo.h"
#include "game/level/LevelStatistics.h"
#include "game/persistence/GameDataModel.h"
#include "game/ui/GameOverUI.h"
#include "game/ui/WindowManager.h"

namespace Vexa {

namespace {

// These windows also mark a level end already on show: ShowLevelFinishUI does nothing while either
// is found.
constexpr const char* kWinWindow = "PlayerWinWindow";
constexpr const char* kDeadWindow = "PlayerDeadWindow";

// The four tasks in the order the score multiplier and the difficulty gate count them.
constexpr std::array<std::string_view, 4> kScoreTasks = {
    GameManager::kAllEnemy, GameManager::kAllBossCore, GameManager::kUntouched,
    GameManager::kAllWingman};

} // namespace

// ---- Pickups and the level's end ---------------------------------------------------------------

void GameManager::OnPlayerPickedLoadout(const PlayerItem* item) {
    if (!item)
        throw std::invalid_argument("null item picked");
    // The list holds each item once, so picking up the same item twice leads to one unlock in
    // ClaimLevelRewards.
    auto& picked = levelResult.pickedItems;
    if (std::find(picked.begin(), picked.end(), item) == picked.end())
        picked.push_back(item);
}

// Coins and diamonds go into the level statistics only; the saved balance changes when
// ClaimLevelRewards pays them out.
void GameManager::OnPlayerPickedCoins(std::uint32_t amount) {
    LevelStatistics::AddStars(amount);
}

void GameManager::OnPlayerPickedDiamonds(std::uint32_t amount) {
    LevelStatistics::AddDiamonds(amount);
}

void GameManager::ShowLevelFinishUI(bool playerDead, float waitTime) {
    if (windowManager &&
        (windowManager->FindWindow(kWinWindow) || windowManager->FindWindow(kDeadWindow)))
        return;
    StartCoroutine(FinishRoutine(playerDead, waitTime));
}

// Settles the result and records it, opens the matching window, and pays the rewards one frame
// later.
engine::Routine GameManager::FinishRoutine(bool playerDead, float waitTime) {
    const LevelInfo* info = LevelInfo::Instance();
    // A win needs full progress and a living player: at height 500, progress 500 wins alive and
    // loses dead. Without a LevelInfo the level counts as lost.
    const bool won = info && info->progress >= info->Height() && !playerDead;
    lastLevelWon_ = won;
    lastFinishedLevelWon_ = won;
    // Runs before the window opens, so tasks, unlocks and counters are up to date by the time it
    // appears.
    OnLevelFinished(won);
    if (won && currentLevelDesc)
        SocialUploadProgress(currentLevelDesc->iosAchievementID, currentLevelDesc->GPAchievementID,
                             1.0);
    const char* windowName = won ? kWinWindow : kDeadWindow;
    if (windowManager && !windowManager->FindWindow(windowName))
        if (engine::GameObject* window = windowManager->OpenWindow(windowName))
            if (auto* gameOver = window->GetComponentInChildren<GameOverUI>(true))
                gameOver->waitTime = waitTime;
    co_await engine::NextFrame();
    ClaimLevelRewards();
    co_await engine::NextFrame();
}

void GameManager::RecordMissionTask(std::string_view task) {
    const LevelDesc* level = currentLevelDesc.get();
    if (!level || !gameData)
        return;
    // Has to be asked before the task is marked complete below; afterwards it would always look
    // done, and no first-time reward would be paid.
    if (!gameData->IsMissionTaskComplete(level->id, currentLevelDifficulty, task))
        levelResult.firstTimeMissionCompletes.emplace_back(task);
    gameData->SetMissionTaskComplete(level->id, currentLevelDifficulty, task);
}

// Tasks are recorded for a win or a loss, while the next level is unlocked only for a win.
void GameManager::OnLevelFinished(bool gameWin) {
    playedOneLevel = true;
    ++levelsPlayed;
    levelsWon += gameWin ? 1 : 0;
    isGaming = false;
    if (!currentLevelDesc)
        engine::Log::Error("level finished without a level description");
    // Won or lost: a level lost after every enemy was killed still completes "ALL_ENEMY".
    for (const LevelStatistics::TaskOutcome& outcome : LevelStatistics::Tasks())
        if (outcome.met)
            RecordMissionTask(outcome.task);
    if (!gameWin || !currentLevelDesc || !gameData)
        return;
    // Only the first non-null entry is unlocked; later ones are left as they are.
    for (const auto& next : currentLevelDesc->nextLevel)
        if (next) {
            gameData->UnlockLevel(next->id);
            break;
        }
}

// Runs after a loss as well, so items, coins and diamonds picked up in a lost level are kept.
void GameManager::ClaimLevelRewards() {
    if (!gameData)
        return;
    for (const PlayerItem* item : levelResult.pickedItems) {
        engine::Log::Info("[Level Finished with Win] Unlocked item: {0}", item->id);
        gameData->UnlockItem(item->id);
    }
    // Emptied once unlocked, so a further call does not go through the same items again.
    levelResult.pickedItems.clear();
    const LevelStatistics& stats = LevelStatistics::Instance();
    const std::uint32_t goldBefore = gameData->gold;
    const std::uint32_t diamondsBefore = gameData->diamond;
    engine::Log::Info("[Level Finished with Win] Add FreeGold: {0}", stats.stars);
    // With 101 stars and doubled coins this adds 202. The super card boost below adds half of the
    // undoubled stars, rounded down: 50 more, 252 in all.
    AddGold(SaturatingMul(stats.stars, UpdateDoubleCoinsBonus()));
    if (levelResult.enableSuperCardCoinBoost)
        AddGold(static_cast<std::uint32_t>(std::floor(static_cast<float>(stats.stars) * 0.5f)));
    gameData->AddDiamond(stats.diamonds);
    // Taken from the change in balance, so one subtraction covers both the base gold and the
    // boost.
    levelResult.goldEarned += gameData->gold - goldBefore;
    levelResult.diamondsEarned += gameData->diamond - diamondsBefore;
    // Saved now, so the level's rewards survive the app being killed on the end screen.
    SaveConfig();
}

// Pays the stars once more with the same doubling but without the super card boost. The statistics
// must still be those of the finished level, as OnLevelStart clears them.
void GameManager::ClaimLevelAdRewards() {
    if (!gameData)
        return;
    const std::uint32_t goldBefore = gameData->gold;
    AddGold(SaturatingMul(LevelStatistics::Instance().stars, UpdateDoubleCoinsBonus()));
    levelResult.goldEarned += gameData->gold - goldBefore;
    if (GameOverUI::instance)
        GameOverUI::instance->OnAdRewardClaimed();
    SaveConfig();
}

// Pays for the tasks that RecordMissionTask found newly completed. The difficulty must not have
// changed since then, because the reward is looked up by current difficulty and task.
void GameManager::ClaimFirstTimeMissionRewards() {
    if (levelResult.missionRewardsClaimed || !gameData || !currentLevelDesc)
        return;
    // Set before paying, so a second call for the same level pays nothing; OnLevelStart replaces
    // levelResult for the next one.
    levelResult.missionRewardsClaimed = true;
    for (const std::string& task : levelResult.firstTimeMissionCompletes) {
        const MissionDesc* mission = currentLevelDesc->FindMission(currentLevelDifficulty, task);
        // Also keeps a negative amount from turning into a huge unsigned one in the cast below.
        if (!mission || mission->rewardAmount <= 0)
            continue;
        const auto amount = static_cast<std::uint32_t>(mission->rewardAmount);
        const bool gold = mission->reward == MissionDesc::MissionReward::Gold;
        if (gold) {
            gameData->AddGold(amount);
            levelResult.goldEarned = SaturatingAdd(levelResult.goldEarned, amount);
        } else {
            gameData->AddDiamond(amount);
            levelResult.diamondsEarned = SaturatingAdd(levelResult.diamondsEarned, amount);
        }
        // A gold reward for the task ALL_ENEMY gives "MISSION_REWARD_GOLD_ALL_ENEMY".
        std::string context =
            std::string(gold ? "MISSION_REWARD_GOLD_" : "MISSION_REWARD_DIAMOND_") + task;
        engine::Log::Info("show mission first time reward : {0}", context);
        levelResult.missionRewardsPaid.push_back(
            {task, mission->reward, amount, std::move(context)});
    }
    // Saved at once: the tasks are recorded as complete already, so a reward lost with the app
    // could never be earned again.
    if (!levelResult.missionRewardsPaid.empty())
        SaveConfig();
}

std::uint32_t GameManager::UpdateDoubleCoinsBonus() const {
    return gameData && gameData->doubleCoins ? 2u : 1u;
}

void GameManager::AddGold(std::uint32_t n) {
    if (gameData)
        gameData->AddGold(n);
}

// ---- Queries -----------------------------------------------------------------------------------

int GameManager::GetLevelScoreMulti(const LevelDesc* level, int difficulty) const {
    // Stays 0 without a level or save data, so the multiplier then depends on difficulty alone.
    int complete = 0;
    if (level && gameData)
        for (std::string_view task : kScoreTasks)
            if (gameData->IsMissionTaskComplete(level->id, difficulty, task))
                ++complete;
    // Difficulty 2 with three tasks done gives 1 + 10 + 3 = 14. All four tasks add 4, so a full
    // difficulty 0 scores 5, still below the 6 of an untouched difficulty 1.
    return 1 + 5 * difficulty + complete;
}

// Each difficulty opens once all four score tasks are done on the one below. With difficulty 0
// complete and one task open on 1, the result is 1; 2 is the ceiling.
int GameManager::GetMaxDifficultyOfLevel(const LevelDesc* level) const {
    if (!level || !gameData)
        return 0;
    for (int d = 0; d < 2; ++d)
        for (std::string_view task : kScoreTasks)
            if (!gameData->IsMissionTaskComplete(level->id, d, task))
                return d;
    return 2;
}

} // namespace Vexa
