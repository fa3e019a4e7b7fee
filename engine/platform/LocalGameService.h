#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/GameService.h"
#include "engine/platform/GameServiceModel.h"
#include "engine/platform/MainThreadDispatcher.h"
#include "engine/platform/SerialWorker.h"

namespace engine {

struct LocalGameServiceOptions {
    // Holds profile.json, leaderboards.json and achievements.json.
    std::filesystem::path folder;
    // When set, the folder is shared by several installs of one player (a synchronised cloud
    // folder): this install writes only its own "leaderboards.<installId>.json" and
    // "achievements.<installId>.json" and reads every other install's at sign-in, so installs
    // writing at once never lose each other's records. Letters, digits, '-' and '_'.
    std::string installId;
    // Where this install kept its records before it shared a folder; read once while its own
    // files are missing. Empty: none.
    std::filesystem::path seedFolder;
    // The profile's name when it is first made; empty: the OS user.
    std::string userName;
    // UTC milliseconds since 1970; empty: the machine's clock.
    std::function<std::int64_t()> utcNowMs;
    std::vector<AchievementDefinition> achievements;
};

// The desktop game service: one local profile, leaderboards and achievements kept as JSON in a
// folder. Signing in reads (or first makes) the profile and the records on a worker thread and
// fails when the folder cannot be written; every change is written back there with an atomic
// replace. A file of its own that does not read is kept as "<name>.corrupt" and its records
// start empty. The profile is made at most once: two installs signing in to a new shared folder
// at once end up with the same one.
class LocalGameService final : public IGameService {
public:
    LocalGameService(MainThreadDispatcher& dispatcher, LocalGameServiceOptions options,
                     std::unique_ptr<IGameServicePresenter> presenter);
    // Finishes the writes already requested.
    ~LocalGameService() override;

    bool isSignedIn() const override { return signedIn_; }
    const LocalPlayer& localPlayer() const override { return player_; }
    void SignIn(Done done) override;
    void SignOut() override;

    void ReportScore(const std::string& leaderboardId, std::int64_t score, Done done = {}) override;
    void LoadTopScores(const std::string& leaderboardId, int maxCount, ScoresDone done) override;
    void LoadPlayerBest(const std::string& leaderboardId, BestDone done) override;

    void ReportProgress(const std::string& achievementId, double percent, Done done = {}) override;
    void UnlockAchievement(const std::string& achievementId, Done done = {}) override;
    void IncrementAchievement(const std::string& achievementId, int steps, Done done = {}) override;
    void LoadAchievements(AchievementsDone done) override;

    void ShowLeaderboards() override;
    void ShowAchievements() override;

    void SetPresenter(std::unique_ptr<IGameServicePresenter> presenter);
    const std::filesystem::path& folder() const { return options_.folder; }
    // Blocks until the worker has finished what was asked so far (tests, shutdown).
    void WaitForWorker() { worker_.Wait(); }

private:
    std::int64_t Now() const;
    // Runs `then` on the main thread after the worker's earlier tasks, so completions keep the
    // order of the calls.
    void Complete(std::function<void()> then);
    void Answer(Done done, bool ok);
    void Write(const std::string& file, std::string text, Done done);
    // For a signed-in player and a named achievement: `change(now)` edits the model (true when
    // it changed something, which is then written) and `done` hears true; else it hears false.
    template <class Change>
    void ChangeAchievement(const std::string& achievementId, Done done, Change change);

    MainThreadDispatcher& dispatcher_;
    LocalGameServiceOptions options_;
    std::unique_ptr<IGameServicePresenter> presenter_;
    // What the views show: this install's records and, in a shared folder, the others'.
    GameServiceModel View() const;

    GameServiceModel model_;  // this install's own records, the ones it writes
    GameServiceModel others_; // read at sign-in from the other installs sharing the folder
    LocalPlayer player_;
    bool signedIn_ = false;
    // Main-thread completions that touch this object test it first.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    SerialWorker worker_{"game service"}; // last: stops first
};

} // namespace engine
