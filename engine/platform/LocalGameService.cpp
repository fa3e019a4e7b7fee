/*
 * Keeps one local player's profile, scores and achievements as JSON files and answers every
 * request through a callback. The main thread edits the model in memory and turns it into text;
 * the worker alone touches the record files, so the two never share a model. Answers travel from
 * the worker through the dispatcher back to the main thread. Signing in comes first, since reports
 * and loads made without a player are answered with false. In a shared folder each install writes
 * files of its own, and the records of the others are merged in only for display.
 */
#include "engine/platform/LocalGameService.h"

#include <fcntl.h>
#include <stdio.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>
#include <random>
#include <utility>

#include "engine/core/FileSystem.h"
#include "engine/log/Log.h"
#include "engine/platform/DeviceInfo.h"

namespace engine {

namespace {

constexpr const char* kProfileFile = "profile.json";

// The digits are taken from the low end of the random value, so one ending in hex 2a gives
// "local-a2…". UniqueTemporary relies on the prefix being six characters long.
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
        // With exceptions switched off, bad JSON comes back as a discarded value, which must be
        // tested before `check` sees it.
        nlohmann::json json = nlohmann::json::parse(*text, nullptr, false);
        if (json.is_discarded())
            error = "not JSON";
        else if (check(json, &error))
            return json;
    }
    Log::Warning("[game service] {0} does not read ({1}); starting it afresh", path.string(),
                 error);
    // This is a copy: the bad file stays where it is until a later write replaces it, and
    // ReadOrMakeProfile counts on that.
    CopyFile(path, path.string() + ".corrupt");
    return std::nullopt;
}

// What one sign-in read, handed to the main thread in one piece. `ok` stays false on each early
// return of LoadAll; `model` holds this install's records and `others` the merged rest.
struct Loaded {
    bool ok = false;
    LocalPlayer player;
    GameServiceModel model;
    GameServiceModel others;
};

// "<kind>.json", or "<kind>.<installId>.json" in a shared folder.
std::string OwnFile(const LocalGameServiceOptions& options, const char* kind) {
    return options.installId.empty() ? std::string(kind) + ".json"
                                     : std::string(kind) + "." + options.installId + ".json";
}

// From 1 to 64 characters. Since dots and slashes are refused, an id can neither blur the
// "<kind>.<id>.json" pattern nor lead into another folder.
bool ValidInstallId(std::string_view id) {
    return !id.empty() && id.size() <= 64 && std::all_of(id.begin(), id.end(), [](char c) {
        // The cast matters: isalnum is undefined for negative values, which a plain char can hold
        // for non-ASCII text.
        return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_';
    });
}

// A name no other writer uses, for a file that is renamed into place.
std::filesystem::path UniqueTemporary(const std::filesystem::path& file) {
    std::filesystem::path temporary = file;
    // Dropping the six characters of "local-" leaves 16 random digits, as in "profile.json.<16
    // digits>.tmp".
    temporary += "." + NewPlayerId().substr(6) + ".tmp";
    return temporary;
}

// The folder can take a new file: a sign-in onto a folder that cannot keep records fails.
bool Writable(const std::filesystem::path& folder, std::string& error) {
    const std::filesystem::path probe = UniqueTemporary(folder / ".probe");
    if (!WriteFileAtomic(probe, "", &error))
        return false;
    // A probe that cannot be removed does not fail the sign-in; its name matches no record file,
    // so ReadOthers passes over it.
    std::error_code ec;
    std::filesystem::remove(probe, ec);
    return true;
}

std::optional<LocalPlayer> ReadProfile(const std::filesystem::path& file) {
    const auto profile = ReadRecord(file, [](const auto& j, auto* e) {
        // The object test comes first because value() throws on anything else. A missing key
        // yields null, which then fails is_string().
        const bool ok = j.is_object() && j.value("id", nlohmann::json()).is_string() &&
                        j.value("displayName", nlohmann::json()).is_string();
        if (!ok)
            *e = "no id or display name";
        return ok;
    });
    if (!profile)
        return std::nullopt;
    return LocalPlayer{(*profile)["id"].get<std::string>(),
                       (*profile)["displayName"].get<std::string>(), false};
}

// Reads the profile, or makes it. The new profile is written whole under a name of its own and
// then moved into place only when there still is none, so of two installs making it at once
// one wins and the other reads the winner's.
std::optional<LocalPlayer> ReadOrMakeProfile(const LocalGameServiceOptions& options,
                                             std::string& error) {
    const std::filesystem::path file = options.folder / kProfileFile;
    std::error_code ec;
    // Noted before reading, to tell a profile that does not read from one that is missing. Both
    // make ReadProfile answer nullopt, but only the first may be overwritten.
    const bool existed = std::filesystem::exists(file, ec);
    if (auto player = ReadProfile(file))
        return player;
    LocalPlayer made{NewPlayerId(), options.userName.empty() ? OsUserName() : options.userName,
                     false};
    const nlohmann::json json = {{"id", made.id}, {"displayName", made.displayName}};
    // A profile that does not read was kept aside by ReadProfile: replace it.
    if (existed)
        return WriteFileAtomic(file, json.dump(2), &error) ? std::optional(made) : std::nullopt;
    const std::filesystem::path temporary = UniqueTemporary(file);
    if (!WriteFileAtomic(temporary, json.dump(2), &error))
        return std::nullopt;
    // RENAME_NOREPLACE makes the check and the move one step: if another install has put its
    // profile there meanwhile, the call fails with EEXIST and leaves that profile alone.
    const int moved =
        ::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, file.c_str(), RENAME_NOREPLACE);
    // Saved at once, because the removal below may change errno. After a successful move the
    // temporary name is gone and the removal does nothing.
    const int code = errno;
    std::filesystem::remove(temporary, ec);
    if (moved == 0)
        return made;
    if (code != EEXIST) {
        error = "cannot write '" + file.string() + "': " + std::strerror(code);
        return std::nullopt;
    }
    // Another install won the race, so its id is taken and the one made here is dropped.
    if (auto player = ReadProfile(file))
        return player;
    error = "'" + file.string() + "' does not read";
    return std::nullopt;
}

// `read` serves as ReadRecord's check and fills the model as it goes, so the returned JSON is not
// needed. Seed records are not copied here: the own file first appears with the next write of that
// kind, and until then each sign-in reads the seed again.
template <class Read>
void ReadOwn(const LocalGameServiceOptions& options, const char* kind, Read read) {
    const std::filesystem::path own = options.folder / OwnFile(options, kind);
    std::error_code ec;
    if (!std::filesystem::exists(own, ec) && !options.seedFolder.empty()) {
        ReadRecord(options.seedFolder / (std::string(kind) + ".json"), read);
        return;
    }
    ReadRecord(own, read);
}

// The other installs' files of one kind, merged into `others`. They are read only: a file that
// does not read is logged and left to its writer.
void ReadOthers(const LocalGameServiceOptions& options, GameServiceModel& others) {
    // If the folder cannot be opened, the iterator is at its end from the start and `others` stays
    // empty.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(options.folder, ec)) {
        const std::string name = entry.path().filename().string();
        const bool boards = name.starts_with("leaderboards.");
        if ((!boards && !name.starts_with("achievements.")) || !name.ends_with(".json") ||
            name == OwnFile(options, "leaderboards") || name == OwnFile(options, "achievements"))
            continue;
        // Cuts out the part between the first dot and ".json". For "leaderboards.ab12.json" the
        // size is 22 and the dot is at 12, so 22 - 12 - 1 - 5 = 4 characters from 13 on: "ab12". A
        // copy named "leaderboards.ab12 (1).json" gives "ab12 (1)", which the check refuses.
        const std::string id =
            name.substr(name.find('.') + 1, name.size() - name.find('.') - 1 - 5);
        if (!ValidInstallId(id))
            continue;
        const FileText text = ReadRegularFile(entry.path(), 16 * 1024 * 1024);
        const nlohmann::json json =
            text.text ? nlohmann::json::parse(*text.text, nullptr, false) : nlohmann::json();
        // A new model for each file, so whatever a refused file left half read never reaches
        // `others`.
        GameServiceModel one;
        std::string error = text.error;
        if (text.text &&
            (boards ? one.ReadLeaderboards(json, &error) : one.ReadAchievements(json, &error)))
            others.MergeFrom(one);
        else
            Log::Warning("[game service] {0} does not read ({1}); skipped", entry.path().string(),
                         error);
    }
}

// Runs on the worker, so it uses only its arguments. The install id is checked before any file
// name is built from it. The folder and the profile decide whether the sign-in succeeds; a record
// file that does not read only leaves its records out.
Loaded LoadAll(const LocalGameServiceOptions& options, GameServiceModel model) {
    Loaded loaded;
    loaded.model = std::move(model);
    if (!options.installId.empty() && !ValidInstallId(options.installId)) {
        Log::Error("[game service] sign-in failed: bad install id '{0}'", options.installId);
        return loaded;
    }
    std::error_code ec;
    // The error is not looked at here: if the folder could not be made, Writable fails next and
    // supplies the message.
    std::filesystem::create_directories(options.folder, ec);
    std::string error;
    std::optional<LocalPlayer> player;
    if (Writable(options.folder, error))
        player = ReadOrMakeProfile(options, error);
    if (!player) {
        Log::Error("[game service] sign-in failed: {0}", error);
        return loaded;
    }
    loaded.player = std::move(*player);
    ReadOwn(options, "leaderboards",
            [&](const auto& j, auto* e) { return loaded.model.ReadLeaderboards(j, e); });
    ReadOwn(options, "achievements",
            [&](const auto& j, auto* e) { return loaded.model.ReadAchievements(j, e); });
    if (!options.installId.empty())
        ReadOthers(options, loaded.others);
    loaded.ok = true;
    return loaded;
}

} // namespace

// Reads nothing from disk; that waits for SignIn. The dispatcher is kept by reference and used by
// worker tasks, so it must outlive the service.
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

// The task captures the dispatcher and not the service. A caller never hears its answer inside its
// own call, only when the dispatcher next runs its queue.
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
    // The records in memory stay as they are; the files are not read again.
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
        // Loaded is shared so that the posted action, which must be copyable, carries a pointer
        // and not whole models.
        dispatcher_.Post([this, alive, loaded, done = std::move(done)] {
            // `alive` is tested first, since `this` may be gone by now. The last test matters when
            // SignIn was called twice before the first finished: the second result would otherwise
            // overwrite scores reported since.
            if (alive.lock() && loaded->ok && !signedIn_) {
                model_ = std::move(loaded->model);
                others_ = std::move(loaded->others);
                player_ = std::move(loaded->player);
                signedIn_ = true;
                Log::Info("[game service] signed in as {0}", player_.displayName);
            }
            // Called even when the result was not installed, so each caller gets an answer.
            if (done)
                done(loaded->ok);
        });
    });
}

// Merges into a copy, so the other installs' records never get into model_ and from there into
// this install's files.
GameServiceModel LocalGameService::View() const {
    GameServiceModel view = model_; // holds the definitions
    view.MergeFrom(others_);
    return view;
}

// The records stay in memory but are out of reach, and the next sign-in replaces them from disk.
// Writes already queued still run, ahead of that reading.
void LocalGameService::SignOut() {
    signedIn_ = false;
    player_ = {};
}

// The text is complete before the task is queued, so the worker never reads model_ while the main
// thread edits it. After a failed write the change remains in memory, and the next write of the
// same file carries it along.
void LocalGameService::Write(const std::string& file, std::string text, Done done) {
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
    // The file is written after each report, whatever the model made of the score; `done` tells
    // whether the write succeeded, not whether the score is a new best.
    model_.SubmitScore(leaderboardId, player_, score, Now());
    Write(OwnFile(options_, "leaderboards"), model_.LeaderboardsToJson().dump(2), std::move(done));
}

void LocalGameService::LoadTopScores(const std::string& leaderboardId, int maxCount,
                                     ScoresDone done) {
    const bool ok = signedIn_;
    // The list is taken now and delivered later, so a score reported in between is not in it.
    auto scores = ok ? View().TopScores(leaderboardId, maxCount) : std::vector<LeaderboardScore>{};
    Complete([ok, scores = std::move(scores), done = std::move(done)]() mutable {
        if (done)
            done(ok, std::move(scores));
    });
}

void LocalGameService::LoadPlayerBest(const std::string& leaderboardId, BestDone done) {
    const bool ok = signedIn_;
    // Installs sharing a folder share the profile's id, so this lookup also covers what the others
    // had recorded at sign-in.
    auto best = ok ? View().PlayerBest(leaderboardId, player_.id) : std::nullopt;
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
    // `change` runs here and now, which is why the callers' lambdas may capture their arguments by
    // reference. With nothing changed no file is written, yet the answer still queues behind
    // earlier writes.
    if (change(Now()))
        Write(OwnFile(options_, "achievements"), model_.AchievementsToJson().dump(2),
              std::move(done));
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
    // The steps go onto this install's own record, not onto the merged one that the views show.
    ChangeAchievement(achievementId, std::move(done), [&](std::int64_t now) {
        return model_.Increment(achievementId, steps, now);
    });
}

void LocalGameService::LoadAchievements(AchievementsDone done) {
    const bool ok = signedIn_;
    auto list = ok ? View().Achievements() : std::vector<AchievementState>{};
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
    // Shown at once, without waiting for the worker, so scores whose write is still queued are
    // included.
    if (presenter_)
        presenter_->ShowLeaderboards(View().Leaderboards(10));
}

void LocalGameService::ShowAchievements() {
    if (!signedIn_) {
        Log::Warning("[game service] achievements need a signed-in player");
        return;
    }
    if (presenter_)
        presenter_->ShowAchievements(View().Achievements());
}

// Null is allowed: the two Show methods then do nothing for a signed-in player.
void LocalGameService::SetPresenter(std::unique_ptr<IGameServicePresenter> presenter) {
    presenter_ = std::move(presenter);
}

} // namespace engine
