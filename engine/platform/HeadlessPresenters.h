#pragma once

#include <atomic>
#include <thread>
#include <vector>

#include "engine/platform/Adverts.h"
#include "engine/platform/GameService.h"
#include "engine/platform/SavedGames.h"

namespace engine {

// The platform screens for runs without a window (and until the game's own panels replace
// them): adverts count down and close by themselves, the game service's screens go to the
// log, the saved-game selection answers by a fixed rule.

// Closes each advert when its countdown has run out, from a thread of its own.
class HeadlessAdvertPresenter final : public IAdvertPresenter {
public:
    // Every countdown is multiplied by `secondsScale` (0 closes at once).
    explicit HeadlessAdvertPresenter(double secondsScale = 1.0) : secondsScale_(secondsScale) {}
    // A countdown still running ends as closed early.
    ~HeadlessAdvertPresenter() override;

    // A new advert ends the one still showing as closed early.
    void Show(AdvertKind kind, float seconds, CloseHandler onClose) override;
    int shownCount() const { return shown_.load(); }

private:
    double secondsScale_;
    std::atomic<int> shown_{0};
    std::jthread countdown_;
};

// Writes the leaderboards and achievements to the log.
class LogGameServicePresenter final : public IGameServicePresenter {
public:
    void ShowLeaderboards(const std::vector<Leaderboard>& boards) override;
    void ShowAchievements(const std::vector<AchievementState>& achievements) override;
};

// Logs the list and answers at once: by default as if closed without a choice, or with the
// newest entry.
class HeadlessSavedGamePresenter final : public ISavedGamePresenter {
public:
    enum class Choice { Cancel, Newest };
    explicit HeadlessSavedGamePresenter(Choice choice = Choice::Cancel) : choice_(choice) {}

    void ShowSelection(const SavedGameSelection& selection, ChosenHandler onChosen) override;

private:
    Choice choice_;
};

} // namespace engine
