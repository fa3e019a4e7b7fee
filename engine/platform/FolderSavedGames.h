#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>

#include "engine/platform/MainThreadDispatcher.h"
#include "engine/platform/SavedGames.h"
#include "engine/platform/SerialWorker.h"

namespace engine {

struct FolderSavedGamesOptions {
    std::filesystem::path folder;
    // Written into every committed version; empty: the host name.
    std::string deviceName;
    // UTC milliseconds since 1970, read on the main thread when a call is made; empty: the
    // machine's clock.
    std::function<std::int64_t()> utcNowMs;
    // Make the folder and its parents on the first write; false: writes fail while the folder
    // is missing (a synchronised folder that went away is not replaced by a local one). Its
    // sub-folders whose names hold a dot are not saved games and are left alone.
    bool createFolder = true;
};

// Saved games in a folder (a synchronised folder makes it a cloud shared by devices). Each
// saved game is a sub-folder named after an escaped form of its name, so no name leaves the
// store; each version in it is "<version>.dat" (the data) and "<version>.json" (the metadata
// plus the version it was committed over). A commit writes a new version and removes the one it
// replaces, so a saved game normally holds one version; two versions committed over the same
// one (or two first versions) are a conflict until resolved. A worker thread does the file
// work.
class FolderSavedGames final : public ISavedGames {
public:
    FolderSavedGames(MainThreadDispatcher& dispatcher, FolderSavedGamesOptions options,
                     std::unique_ptr<ISavedGamePresenter> presenter);
    // Finishes the work already asked for.
    ~FolderSavedGames() override;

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

    // Main thread; calls made afterwards use the new folder.
    void SetFolder(std::filesystem::path folder) { options_.folder = std::move(folder); }
    const std::filesystem::path& folder() const { return options_.folder; }
    const std::string& deviceName() const { return options_.deviceName; }
    void SetPresenter(std::unique_ptr<ISavedGamePresenter> presenter);
    // Blocks until the worker has finished what was asked so far (tests, shutdown).
    void WaitForWorker() { worker_.Wait(); }

    // The sub-folder name of a saved game: letters, digits, '-' and '_' as they are, every
    // other byte as "%XX". Never contains a separator or a dot.
    static std::string EscapeName(std::string_view name);

private:
    std::int64_t Now() const;
    std::string NewVersion();
    // Runs `work` on the worker; the callable it returns runs on the main thread.
    template <class F> void OnWorker(F work);

    MainThreadDispatcher& dispatcher_;
    FolderSavedGamesOptions options_;
    std::unique_ptr<ISavedGamePresenter> presenter_;
    std::mt19937_64 versionBits_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    SerialWorker worker_{"cloud"}; // last: stops first
};

} // namespace engine
