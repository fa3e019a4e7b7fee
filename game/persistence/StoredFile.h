#pragma once

// The save file and the settings file on disk.

#include <cstddef>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/FileSystem.h"

namespace Vexa {

// Far above any real save (tens of kilobytes); a larger file is not read.
inline constexpr std::size_t kStoredFileMaxBytes = std::size_t{16} << 20;

// Reads the file at `path` to load it: a regular file of at most kStoredFileMaxBytes. First
// removes "<path>.tmp", which only a write interrupted before it replaced the file leaves behind
// (the file itself is then still whole).
engine::FileText ReadStoredFile(const std::filesystem::path& path);

// Why `file`, read from `path`, could not be loaded by `fill` (which fills a record from the text
// and throws on bad data); empty when it loaded. The reason names the file, and the field at fault
// when there is one.
template <class Fill>
std::string LoadFailure(const std::filesystem::path& path, const engine::FileText& file,
                        Fill&& fill) {
    if (!file.text)
        return file.error;
    try {
        fill(*file.text);
    } catch (const std::exception& e) {
        return path.string() + ": " + e.what();
    }
    return {};
}

// Keeps a file that could not be loaded, before anything replaces it: as "<path>.corrupt",
// ".corrupt.1", ".corrupt.2", ... (an earlier copy is never replaced). The text that was read is
// copied; a file that could not be read at all (not a regular file, too large) is moved there.
// Logs a warning "unreadable <what> kept as <copy>", or the error when that fails. Nothing when
// there was no file. False only when there was a file and no copy of it could be made.
bool KeepUnloadableFile(const std::filesystem::path& path, const engine::FileText& file,
                        std::string_view what);

// Replaces the file at `path` with `text` atomically (the folder is created when missing), reads
// it back and compares. A failure is logged as an error with its reason, a difference as
// `mismatchMessage`; both give false.
bool WriteStoredFile(const std::filesystem::path& path, std::string_view text,
                     std::string_view mismatchMessage);

} // namespace Vexa
