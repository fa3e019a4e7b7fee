/*
 * Holds saved games in one map by name and planted conflicts in another. Requests do their work at
 * once and post the answer with its own copy of the results, so a callback sees the state at the
 * time of the call even if other requests came in between. All requests except the selection
 * screen first take a status from the failure queue, and a taken status replaces the work. Put,
 * Commit and the creation of a game by Open draw version strings from one shared counter.
 */
#include "engine/platform/fake/FakeSavedGames.h"

#include <algorithm>
#include <utility>

namespace engine {

// Removes and returns the oldest queued status, or nothing when the queue is empty. Each call uses
// one up, so a request must call it exactly once. A queued Success counts too: the request then
// reports Success without doing its work.
std::optional<SavedGameStatus> FakeSavedGames::TakeFailure() {
    if (failures.empty())
        return std::nullopt;
    const SavedGameStatus status = failures.front();
    failures.erase(failures.begin());
    return status;
}

// Gives v1, v2 and so on, counted across all names rather than per game.
std::string FakeSavedGames::NextVersion() {
    return "v" + std::to_string(nextVersion_++);
}

void FakeSavedGames::Put(const SavedGameMetadata& metadata, std::string data) {
    SavedGame game{metadata, NextVersion()};
    // The size is taken from the data, whatever the metadata says; the other fields are kept as
    // given.
    game.metadata.size = static_cast<std::int64_t>(data.size());
    games_[metadata.name] = {std::move(game), std::move(data)};
}

void FakeSavedGames::PlantConflict(SavedGameConflict conflict) {
    // Without versions there is nothing to choose from and no name to fall back on.
    if (conflict.versions.empty())
        return;
    if (conflict.name.empty())
        conflict.name = conflict.versions.front().game.metadata.name;
    const std::string name = conflict.name;
    // Replaces a conflict already planted under this name and leaves the stored game alone.
    conflicts_[name] = std::move(conflict);
}

std::optional<std::string> FakeSavedGames::DataOf(const std::string& name) const {
    const auto found = games_.find(name);
    return found == games_.end() ? std::nullopt : std::optional(found->second.data);
}

const SavedGameMetadata* FakeSavedGames::MetadataOf(const std::string& name) const {
    const auto found = games_.find(name);
    // Points into the map. Later commits to the same name overwrite the entry in place and show
    // through the pointer; Delete makes it invalid.
    return found == games_.end() ? nullptr : &found->second.game.metadata;
}

std::vector<SavedGameMetadata> FakeSavedGames::Sorted() const {
    std::vector<SavedGameMetadata> list;
    for (const auto& [name, stored] : games_)
        list.push_back(stored.game.metadata);
    // Newest first. The map yields names in order and the sort is stable, so games with equal
    // times stay in name order.
    std::stable_sort(list.begin(), list.end(),
                     [](const auto& a, const auto& b) { return a.modifiedMs > b.modifiedMs; });
    return list;
}

void FakeSavedGames::List(ListDone done) {
    const auto failure = TakeFailure();
    auto list = failure ? std::vector<SavedGameMetadata>{} : Sorted();
    const auto status = failure.value_or(SavedGameStatus::Success);
    dispatcher_.Post([status, list = std::move(list), done = std::move(done)]() mutable {
        if (done)
            done(status, std::move(list));
    });
}

void FakeSavedGames::Open(const std::string& name, OpenDone done) {
    SavedGameOpenResult result;
    if (const auto failure = TakeFailure()) {
        result.status = *failure;
    } else if (name.empty() || name.size() > kMaxSavedGameName) {
        result.status = SavedGameStatus::InvalidName;
    } else if (const auto conflict = conflicts_.find(name); conflict != conflicts_.end()) {
        // A conflict hides the stored game and stays planted, so further opens report it again.
        // ResolveConflict removes it; Delete and Commit don't.
        result.status = SavedGameStatus::Conflict;
        result.conflict = conflict->second;
    } else {
        // Opening an unknown name creates it with empty data, stamped with the current deviceName
        // and nowMs. This doesn't raise commitCount, and the new game shows up in List from now
        // on.
        auto found = games_.find(name);
        if (found == games_.end())
            found =
                games_
                    .emplace(name, Stored{{{name, "", deviceName, nowMs, 0, 0}, NextVersion()}, {}})
                    .first;
        result.status = SavedGameStatus::Success;
        result.game = found->second.game;
    }
    dispatcher_.Post([result = std::move(result), done = std::move(done)]() mutable {
        if (done)
            done(std::move(result));
    });
}

void FakeSavedGames::ResolveConflict(const SavedGameConflict& conflict, std::size_t chosen,
                                     OpenDone done) {
    SavedGameOpenResult result;
    // Stays the answer when `chosen` is past the last version, in which case nothing is changed.
    result.status = SavedGameStatus::NotFound;
    if (const auto failure = TakeFailure()) {
        result.status = *failure;
    } else if (chosen < conflict.versions.size()) {
        // The argument decides, not the planted copy. The chosen version is stored as it came,
        // keeping its own version string and metadata.
        conflicts_.erase(conflict.name);
        const SavedGameVersion& keep = conflict.versions[chosen];
        games_[conflict.name] = {keep.game, keep.data};
        result.status = SavedGameStatus::Success;
        result.game = keep.game;
    }
    dispatcher_.Post([result = std::move(result), done = std::move(done)]() mutable {
        if (done)
            done(std::move(result));
    });
}

void FakeSavedGames::Read(const SavedGame& game, ReadDone done) {
    SavedGameStatus status = SavedGameStatus::NotFound;
    std::string data;
    if (const auto failure = TakeFailure()) {
        status = *failure;
    } else if (const auto found = games_.find(game.metadata.name); found != games_.end()) {
        // Found by name alone: the version in `game` isn't compared, so an old handle reads the
        // latest data.
        status = SavedGameStatus::Success;
        data = found->second.data;
    }
    dispatcher_.Post([status, data = std::move(data), done = std::move(done)]() mutable {
        if (done)
            done(status, std::move(data));
    });
}

void FakeSavedGames::Commit(const SavedGame& game, std::string data, const SavedGameChange& change,
                            CommitDone done) {
    // On failure the callback gets the caller's own `game` back unchanged.
    SavedGame committed = game;
    SavedGameStatus status = SavedGameStatus::Success;
    if (const auto failure = TakeFailure()) {
        status = *failure;
    } else if (game.metadata.name.empty() || game.metadata.name.size() > kMaxSavedGameName) {
        status = SavedGameStatus::InvalidName;
    } else if (data.size() > kMaxSavedGameBytes) {
        // Data of exactly kMaxSavedGameBytes is still accepted.
        status = SavedGameStatus::TooLarge;
    } else {
        ++commitCount_;
        committed.version = NextVersion();
        committed.metadata.deviceName = deviceName;
        committed.metadata.modifiedMs = nowMs;
        // Must be read before `data` is moved into the map below.
        committed.metadata.size = static_cast<std::int64_t>(data.size());
        // Fields absent from `change` keep the values in the passed `game`, which may differ from
        // those stored.
        if (change.description)
            committed.metadata.description = *change.description;
        if (change.playedTimeMs)
            committed.metadata.playedTimeMs = *change.playedTimeMs;
        games_[game.metadata.name] = {committed, std::move(data)};
    }
    dispatcher_.Post([status, committed = std::move(committed), done = std::move(done)]() mutable {
        if (done)
            done(status, std::move(committed));
    });
}

// Answers NotFound when no game has this name.
void FakeSavedGames::Delete(const std::string& name, StatusDone done) {
    SavedGameStatus status = SavedGameStatus::NotFound;
    if (const auto failure = TakeFailure())
        status = *failure;
    else if (games_.erase(name) > 0)
        status = SavedGameStatus::Success;
    dispatcher_.Post([status, done = std::move(done)] {
        if (done)
            done(status);
    });
}

void FakeSavedGames::ShowSelectUI(const std::string& title, int maxEntries, bool allowCreate,
                                  bool allowDelete, SelectDone done) {
    ++selectionsShown_;
    auto list = Sorted();
    // A negative maxEntries means no limit and 0 gives an empty list. The cut comes before the
    // choice is looked up, so with three games and a limit of 2 the oldest can't be chosen and the
    // answer is Canceled.
    if (maxEntries >= 0 && list.size() > static_cast<std::size_t>(maxEntries))
        list.resize(static_cast<std::size_t>(maxEntries));
    // The list is copied because the search below still needs it. The two flags are recorded and
    // have no effect on the choice.
    lastSelection_ = {title, list, allowCreate, allowDelete};
    std::optional<SavedGameMetadata> chosen;
    if (selectionChoice)
        for (const auto& m : list)
            if (m.name == *selectionChoice)
                chosen = m;
    const auto status = chosen ? SavedGameStatus::Success : SavedGameStatus::Canceled;
    dispatcher_.Post([status, chosen = std::move(chosen), done = std::move(done)]() mutable {
        if (done)
            done(status, std::move(chosen));
    });
}

} // namespace engine
