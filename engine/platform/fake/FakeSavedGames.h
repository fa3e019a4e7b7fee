#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/MainThreadDispatcher.h"
#include "engine/platform/SavedGames.h"

namespace engine {

// Saved games in memory. Completions go through the dispatcher; a test can make the next
// requests fail, plant a conflict, and choose what the selection screen answers.
class FakeSavedGames final : public ISavedGames {
public:
    explicit FakeSavedGames(MainThreadDispatcher& dispatcher) : dispatcher_(dispatcher) {}

    std::string deviceName = "fake-device";
    std::int64_t nowMs = 1'700'000'000'000;
    // The next requests answer these statuses (first in, first used) instead of working.
    std::vector<SavedGameStatus> failures;
    // The name the selection screen picks; none: closed without a choice.
    std::optional<std::string> selectionChoice;

    // Stores a saved game as if another device had committed it.
    void Put(const SavedGameMetadata& metadata, std::string data);
    // Opening `conflict.name` reports this conflict until it is resolved (an empty name is
    // taken from the first version).
    void PlantConflict(SavedGameConflict conflict);
    // The stored data of `name`, or none.
    std::optional<std::string> DataOf(const std::string& name) const;
    const SavedGameMetadata* MetadataOf(const std::string& name) const;

    void List(ListDone done) override;
    void Open(const std::string& name, OpenDone done) override;
    void ResolveConflict(const SavedGameConflict& conflict, std::size_t chosen,
                         OpenDone done) override;
    void Read(const SavedGame& game, ReadDone done) override;
    void Commit(const SavedGame& game, std::string data, const SavedGameChange& change,
                CommitDone done) override;
    void Delete(const std::string& name, StatusDone done) override;
    void ShowSelectUI(const std::string& title, int maxEntries, bool allowCreate, bool allowDelete,
                      SelectDone done) override;

    int commitCount() const { return commitCount_; }
    int selectionsShown() const { return selectionsShown_; }
    const SavedGameSelection& lastSelection() const { return lastSelection_; }

private:
    struct Stored {
        SavedGame game;
        std::string data;
    };
    std::optional<SavedGameStatus> TakeFailure();
    std::vector<SavedGameMetadata> Sorted() const;
    std::string NextVersion();

    MainThreadDispatcher& dispatcher_;
    std::map<std::string, Stored> games_;
    std::map<std::string, SavedGameConflict> conflicts_;
    int nextVersion_ = 1;
    int commitCount_ = 0;
    int selectionsShown_ = 0;
    SavedGameSelection lastSelection_;
};

} // namespace engine
