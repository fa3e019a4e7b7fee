#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/log/EnumNames.h"

namespace engine {

enum class SavedGameStatus {
    Success,
    NotFound,
    Conflict,    // Open: two versions were written from the same starting point
    InvalidName, // empty, or longer than kMaxSavedGameName bytes
    TooLarge,    // data above kMaxSavedGameBytes
    Unreadable,  // a file is missing, malformed or truncated
    WriteFailed,
    Canceled, // the selection screen was closed without a choice
};
ENGINE_ENUM_NAMES(SavedGameStatus, Success, NotFound, Conflict, InvalidName, TooLarge, Unreadable,
                  WriteFailed, Canceled);

inline constexpr std::size_t kMaxSavedGameBytes = 3 * 1024 * 1024;
inline constexpr std::size_t kMaxSavedGameName = 80;

struct SavedGameMetadata {
    std::string name;
    std::string description;
    std::string deviceName;      // the device that wrote this version
    std::int64_t modifiedMs = 0; // UTC, milliseconds since 1970
    std::int64_t playedTimeMs = 0;
    std::int64_t size = 0; // bytes of data
};

// An opened saved game: what Read and Commit act on. `version` names the stored version that
// was opened; a commit replaces that version, so commit again through the saved game the
// commit answers.
struct SavedGame {
    SavedGameMetadata metadata;
    std::string version;
};

// What a commit changes besides the data; unset fields keep their values.
struct SavedGameChange {
    std::optional<std::string> description;
    std::optional<std::int64_t> playedTimeMs;
};

struct SavedGameVersion {
    SavedGame game;
    std::string data;
};

// Two or more versions of one name written from the same opened version (by two devices, say):
// the caller picks one with ResolveConflict. Newest first.
struct SavedGameConflict {
    std::string name;
    std::vector<SavedGameVersion> versions;
};

struct SavedGameOpenResult {
    SavedGameStatus status = SavedGameStatus::Unreadable;
    SavedGame game;                            // Success
    std::optional<SavedGameConflict> conflict; // Conflict
};

// What the selection screen shows.
struct SavedGameSelection {
    std::string title;
    std::vector<SavedGameMetadata> entries; // newest first
    bool allowCreate = false;
    bool allowDelete = false;
};

// The visible saved-game selection screen. Called on the main thread; `onChosen` is called
// once, on the main thread, with the chosen entry or none (closed without a choice).
class ISavedGamePresenter {
public:
    using ChosenHandler = std::function<void(std::optional<SavedGameMetadata> chosen)>;
    virtual ~ISavedGamePresenter() = default;
    virtual void ShowSelection(const SavedGameSelection& selection, ChosenHandler onChosen) = 0;
};

// The cloud's saved games. Called on the main thread; the work happens elsewhere and every
// completion runs on the main thread in a later frame, in the order of the calls. Names are
// any text up to kMaxSavedGameName bytes: they never choose a path.
class ISavedGames {
public:
    using ListDone = std::function<void(SavedGameStatus, std::vector<SavedGameMetadata>)>;
    using OpenDone = std::function<void(SavedGameOpenResult)>;
    using ReadDone = std::function<void(SavedGameStatus, std::string data)>;
    using CommitDone = std::function<void(SavedGameStatus, SavedGame committed)>;
    using StatusDone = std::function<void(SavedGameStatus)>;
    using SelectDone = std::function<void(SavedGameStatus, std::optional<SavedGameMetadata>)>;

    virtual ~ISavedGames() = default;

    // One entry per name (the newest version when there is a conflict), newest first.
    virtual void List(ListDone done) = 0;
    // Opens `name`, creating an empty saved game when there is none. A conflict answers
    // Conflict with every competing version.
    virtual void Open(const std::string& name, OpenDone done) = 0;
    // Keeps `versions[chosen]` of a reported conflict, drops the others it lists, and opens it.
    virtual void ResolveConflict(const SavedGameConflict& conflict, std::size_t chosen,
                                 OpenDone done) = 0;
    virtual void Read(const SavedGame& game, ReadDone done) = 0;
    virtual void Commit(const SavedGame& game, std::string data, const SavedGameChange& change,
                        CommitDone done) = 0;
    // Every version of `name`.
    virtual void Delete(const std::string& name, StatusDone done) = 0;
    // Lists up to `maxEntries` saved games on the selection screen.
    virtual void ShowSelectUI(const std::string& title, int maxEntries, bool allowCreate,
                              bool allowDelete, SelectDone done) = 0;
};

} // namespace engine
