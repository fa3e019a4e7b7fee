#pragma once

#include <filesystem>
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

// The whole file as bytes; nullopt (and `error`) when it cannot be read.
std::optional<std::string> ReadFileText(const std::filesystem::path& path,
                                        std::string* error = nullptr);

// Copies through WriteFileAtomic, so `to` is either its old self or a complete copy.
bool CopyFile(const std::filesystem::path& from, const std::filesystem::path& to,
              std::string* error = nullptr);

} // namespace engine
