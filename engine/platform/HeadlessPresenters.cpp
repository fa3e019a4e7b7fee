/*
 * Stands in for the platform screens by logging what would be shown. An advert waits on a thread
 * of its own and reports its end from there, while the saved-game selection answers before its
 * call returns.
 */
#include "engine/platform/HeadlessPresenters.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <utility>

#include "engine/log/Log.h"

namespace engine {

HeadlessAdvertPresenter::~HeadlessAdvertPresenter() = default; // the jthread stops and joins

void HeadlessAdvertPresenter::Show(AdvertKind kind, float seconds, CloseHandler onClose) {
    // The old handler has been called and has returned once this line is done. Handlers run on the
    // countdown thread, so one that called Show itself would make that thread join itself.
    countdown_ = {}; // stops and joins the previous countdown
    ++shown_;
    Log::Info("[ad] showing a {0} advert for {1} s", kind, seconds);
    // A 30 second advert at a scale of 0.5 waits 15 seconds; a negative result counts as 0.
    const auto wait = std::chrono::duration<double>(std::max(0.0, seconds * secondsScale_));
    countdown_ = std::jthread([wait, onClose = std::move(onClose)](std::stop_token stop) {
        std::mutex mutex;
        std::condition_variable_any wake;
        std::unique_lock lock(mutex);
        // The condition is never true, so only the timeout or a stop request ends the wait, not a
        // spurious wake-up.
        wake.wait_for(lock, stop, wait, [] { return false; });
        // True when the countdown ran out, false when a stop was requested.
        onClose(!stop.stop_requested());
    });
}

void LogGameServicePresenter::ShowLeaderboards(const std::vector<Leaderboard>& boards) {
    if (boards.empty())
        Log::Info("[game service] no leaderboard has a score yet");
    for (const auto& board : boards) {
        Log::Info("[game service] leaderboard {0}", board.id);
        for (const auto& s : board.topScores)
            Log::Info("[game service]   {0}. {1} {2}", s.rank, s.playerName, s.value);
    }
}

void LogGameServicePresenter::ShowAchievements(const std::vector<AchievementState>& achievements) {
    if (achievements.empty())
        Log::Info("[game service] no achievement yet");
    for (const auto& a : achievements)
        Log::Info("[game service] achievement {0}: {1}/{2}{3}", a.name, a.currentSteps,
                  a.totalSteps, a.unlocked ? " unlocked" : "");
}

void HeadlessSavedGamePresenter::ShowSelection(const SavedGameSelection& selection,
                                               ChosenHandler onChosen) {
    Log::Info("[cloud] {0}: {1} saved games", selection.title, selection.entries.size());
    for (const auto& e : selection.entries)
        Log::Info("[cloud]   {0} ({1}, {2} bytes)", e.name, e.deviceName, e.size);
    std::optional<SavedGameMetadata> chosen;
    // Takes the first entry as the newest, so it relies on the list being sorted newest first.
    if (choice_ == Choice::Newest && !selection.entries.empty())
        chosen = selection.entries.front();
    if (onChosen)
        onChosen(std::move(chosen));
}

} // namespace engine
