#include "engine/platform/LocalGameService.h"

#include <nlohmann/json.hpp>
#include <random>
#include <utility>

#include "engine/core/FileSystem.h"
#include "engine/log/Log.h"
#include "engine/platform/DeviceInfo.h"

namespace engine {

namespace {

constexpr const char* kProfileFile = "profile.json";
constexpr const char* kLeaderboardsFile = "leaderboards.json";
constexpr const char* kAchievementsFile = "achievements.json";

std::string NewPlayerId() {
    std::random_device device;
    std::mt19937_64 bits((static_cast<std::uint64_t>(device()) << 32) ^ device());
    static constexpr char kHex[] = "0123456789abcdef";
    std::string id = "local-";
    std::uint64_t value = bits();
    for (int i = 0; i < 16; ++i, value >>= 4)
        id += kHex[value & 15];
    return id;
}

// A file of the service as JSON: nullopt when it is missing; a file that does not parse (or
// that `check` refuses) is set aside as "<file>.corrupt" and also gives nullopt.
template <class Check>
std::optional<nlohmann::json> ReadRecord(const std::filesystem::path& path, Check check) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec))
        return std::nullopt;
    std::string error;
    std::optional<std::string> text = ReadFileText(path, &error);
    if (text) {
        nlohmann::json json = nlohmann::json::parse(*text, nullptr, false);
        if (json.is_discarded())
            error = "not JSON";
        else if (check(json, &error))
            return json;
    }
    Log::Warning("[game service] {0} does not read ({1}); starting it afresh", path.string(),
                 error);
    CopyFile(path, path.string() + ".corrupt");
    return std::nullopt;
}

struct Loaded {
    bool ok = false;
    LocalPlayer player;
    GameServiceModel model;
};

Loaded LoadAll(const LocalGameServiceOptions& options, GameServiceModel model) {
    Loaded loaded;
    loaded.model = std::move(model);
    std::error_code ec;
    std::filesystem::create_directories(options.folder, ec);
    const auto profile = ReadRecord(options.folder / kProfileFile, [](const auto& j, auto* e) {
        const bool ok = j.is_object() && j.value("id", nlohmann::json()).is_string() &&
                        j.value("displayName", nlohmann::json()).is_string();
        if (!ok)
            *e = "no id or display name";
        return ok;
    });
    if (profile) {
        loaded.player.id = (*profile)["id"].get<std::string>();
        loaded.player.displayName = (*profile)["displayName"].get<std::string>();
    } else {
        loaded.player.id = NewPlayerId();
        loaded.player.displayName = options.userName.empty() ? OsUserName() : options.userName;
        const nlohmann::json json = {{"id", loaded.player.id},
                                     {"displayName", loaded.player.displayName}};
        std::string error;
        if (!WriteFileAtomic(options.folder / kProfileFile, json.dump(2), &error)) {
            Log::Error("[game service] sign-in failed: {0}", error);
            return loaded;
        }
    }
    ReadRecord(options.folder / kLeaderboardsFile,
               [&](const auto& j, auto* e) { return loaded.model.ReadLeaderboards(j, e); });
    ReadRecord(options.folder / kAchievementsFile,
               [&](const auto& j, auto* e) { return loaded.model.ReadAchievements(j, e); });
    loaded.ok = true;
    return loaded;
}

} // namespace

LocalGameService::LocalGameService(MainThreadDispatcher& dispatcher,
                                   LocalGameServiceOptions options,
                                   std::unique_ptr<IGameServicePresenter> presenter)
    : dispatcher_(dispatcher), options_(std::move(options)), presenter_(std::move(presenter)) {
    model_.Define(options_.achievements);
}

LocalGameService::~LocalGameService() = default;

std::int64_t LocalGameService::Now() const {
    return options_.utcNowMs ? options_.utcNowMs() : UtcNowMilliseconds();
}

void LocalGameService::Complete(std::function<void()> then) {
    worker_.Run([&dispatcher = dispatcher_, then = std::move(then)]() mutable {
        dispatcher.Post(std::move(then));
    });
}

void LocalGameService::Answer(Done done, bool ok) {
    if (done)
        Complete([ok, done = std::move(done)] { done(ok); });
}

void LocalGameService::SignIn(Done done) {
    if (signedIn_) {
        Answer(std::move(done), true);
        return;
    }
    // The worker reads from a copy of the options and a fresh model with the definitions; the
    // result is installed on the main thread.
    GameServiceModel fresh;
    fresh.Define(options_.achievements);
    worker_.Run([this, options = options_, fresh = std::move(fresh), alive = std::weak_ptr(alive_),
                 done = std::move(done)]() mutable {
        auto loaded = std::make_shared<Loaded>(LoadAll(options, std::move(fresh)));
        dispatcher_.Post([this, alive, loaded, done = std::move(done)] {
            if (alive.lock() && loaded->ok && !signedIn_) {
                model_ = std::move(loaded->model);
                player_ = std::move(loaded->player);
                signedIn_ = true;
                Log::Info("[game service] signed in as {0}", player_.displayName);
            }
            if (done)
                done(loaded->ok);
        });
    });
}

void LocalGameService::SignOut() {
    signedIn_ = false;
    player_ = {};
}

void LocalGameService::Write(const char* file, std::string text, Done done) {
    worker_.Run([&dispatcher = dispatcher_, path = options_.folder / file, text = std::move(text),
                 done = std::move(done)]() mutable {
        std::string error;
        const bool ok = WriteFileAtomic(path, text, &error);
        if (!ok)
            Log::Error("[game service] {0}", error);
        if (done)
            dispatcher.Post([ok, done = std::move(done)] { done(ok); });
    });
}

void LocalGameService::ReportScore(const std::string& leaderboardId, std::int64_t score,
                                   Done done) {
    if (!signedIn_ || leaderboardId.empty()) {
        Answer(std::move(done), false);
        return;
    }
    model_.SubmitScore(leaderboardId, player_, score, Now());
    Write(kLeaderboardsFile, model_.LeaderboardsToJson().dump(2), std::move(done));
}

void LocalGameService::LoadTopScores(const std::string& leaderboardId, int maxCount,
                                     ScoresDone done) {
    const bool ok = signedIn_;
    auto scores = ok ? model_.TopScores(leaderboardId, maxCount) : std::vector<LeaderboardScore>{};
    Complete([ok, scores = std::move(scores), done = std::move(done)]() mutable {
        if (done)
            done(ok, std::move(scores));
    });
}

void LocalGameService::LoadPlayerBest(const std::string& leaderboardId, BestDone done) {
    const bool ok = signedIn_;
    auto best = ok ? model_.PlayerBest(leaderboardId, player_.id) : std::nullopt;
    Complete([ok, best = std::move(best), done = std::move(done)]() mutable {
        if (done)
            done(ok, std::move(best));
    });
}

template <class Change>
void LocalGameService::ChangeAchievement(const std::string& achievementId, Done done,
                                         Change change) {
    if (!signedIn_ || achievementId.empty()) {
        Answer(std::move(done), false);
        return;
    }
    if (change(Now()))
        Write(kAchievementsFile, model_.AchievementsToJson().dump(2), std::move(done));
    else
        Answer(std::move(done), true);
}

void LocalGameService::ReportProgress(const std::string& achievementId, double percent, Done done) {
    ChangeAchievement(achievementId, std::move(done), [&](std::int64_t now) {
        return model_.ReportProgress(achievementId, percent, now);
    });
}

void LocalGameService::UnlockAchievement(const std::string& achievementId, Done done) {
    ReportProgress(achievementId, 100, std::move(done));
}

void LocalGameService::IncrementAchievement(const std::string& achievementId, int steps,
                                            Done done) {
    ChangeAchievement(achievementId, std::move(done), [&](std::int64_t now) {
        return model_.Increment(achievementId, steps, now);
    });
}

void LocalGameService::LoadAchievements(AchievementsDone done) {
    const bool ok = signedIn_;
    auto list = ok ? model_.Achievements() : std::vector<AchievementState>{};
    Complete([ok, list = std::move(list), done = std::move(done)]() mutable {
        if (done)
            done(ok, std::move(list));
    });
}

void LocalGameService::ShowLeaderboards() {
    if (!signedIn_) {
        Log::Warning("[game service] leaderboards need a signed-in player");
        return;
    }
    if (presenter_)
        presenter_->ShowLeaderboards(model_.Leaderboards(10));
}

void LocalGameService::ShowAchievements() {
    if (!signedIn_) {
        Log::Warning("[game service] achievements need a signed-in player");
        return;
    }
    if (presenter_)
        presenter_->ShowAchievements(model_.Achievements());
}

void LocalGameService::SetPresenter(std::unique_ptr<IGameServicePresenter> presenter) {
    presenter_ = std::move(presenter);
}

} // namespace engine
