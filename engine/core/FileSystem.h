#pragma once

#include <cstddef>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The folder that keeps saves, settings and other data between runs.
class PersistentFolder {
public:
    // DefaultPath().
    PersistentFolder();
    explicit PersistentFolder(std::filesystem::path path);

    // $XDG_DATA_HOME/vexa when that is an absolute path, else ~/.local/share/vexa.
    static std::filesystem::path DefaultPath();

    // Called with every path DefaultPath() resolves. The test programs install one that fails
    // the test doing it, so no test ever reaches a player's own saves.
    using DefaultPathWatch = void (*)(const std::filesystem::path& resolved);
    static void SetDefaultPathWatch(DefaultPathWatch watch);

    const std::filesystem::path& path() const { return path_; }
    void SetPath(std::filesystem::path path) { path_ = std::move(path); }
    // A file inside the folder.
    std::filesystem::path File(std::string_view name) const { return path_ / name; }

    // Creates the folder and its parents when missing.
    bool Ensure(std::string* error = nullptr) const;

private:
    std::filesystem::path path_;
};

// Replaces `path` as a whole or not at all: writes "<path>.tmp", flushes and syncs it, renames it
// over `path`. On failure the old file is untouched, the temporary file is gone, and `error` (when
// given) names the path and the system's reason.
bool WriteFileAtomic(const std::filesystem::path& path, std::string_view contents,
                     std::string* error = nullptr);

// Why a file gave no text.
enum class FileReadProblem { none, missing, notRegular, tooLarge, unreadable };

struct FileText {
    std::optional<std::string> text;
    FileReadProblem problem = FileReadProblem::none;
    // Names the path and the reason; empty when the text was read.
    std::string error;
};

// The whole content of a regular file (a symbolic link is followed) of at most `maxBytes` bytes.
// Anything else, a FIFO, a device or a folder, is refused before it is read, and it is opened in
// a way that cannot block, so a FIFO put in a file's place never hangs the reader.
FileText ReadRegularFile(const std::filesystem::path& path,
                         std::size_t maxBytes = std::numeric_limits<std::size_t>::max());

// ReadRegularFile without a size limit: the text, or nullopt (and `error`).
std::optional<std::string> ReadFileText(const std::filesystem::path& path,
                                        std::string* error = nullptr);

// Copies through WriteFileAtomic, so `to` is either its old self or a complete copy.
bool CopyFile(const std::filesystem::path& from, const std::filesystem::path& to,
              std::string* error = nullptr);

// Keeps `file` beside itself under the first free name of "<file><suffix>", "<file><suffix>.1",
// "<file><suffix>.2", ...; an earlier kept file is never replaced. With `contents` a new file
// holding them is written and `file` stays; without, `file` itself (of any kind: a FIFO, a link,
// a folder) is moved there. The name used, or nullopt (and `error`).
std::optional<std::filesystem::path> KeepAside(const std::filesystem::path& file,
                                               std::string_view suffix, const std::string* contents,
                                               std::string* error = nullptr);

// Removes `path` when it is a file or a link; a folder there is left alone. False (and `error`)
// only when something removable could not be removed.
// The folder the game data is read from: the one named by the VEXA_DATA_ROOT environment
// variable, else the source tree's data/ (so programs run from the build tree find it).
std::filesystem::path DefaultDataRoot();

bool RemoveFileIfPresent(const std::filesystem::path& path, std::string* error = nullptr);

} // namespace engine
