/*
 * Finds a per-user data folder and reads, replaces and copies whole files through POSIX calls.
 * Failures come back as false or nullopt, with a message in the caller's string when one is given.
 * Replacement writes a sibling temporary file, flushes it and renames it over the target, so a
 * reader sees the old contents or the new ones, not a mixture. Ensure creates the folder and must
 * succeed before files are written there, because the write path creates no directories.
 */
#include "engine/core/FileSystem.h"

#include <cerrno>
#include <cstdlib>
#include <system_error>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace {

constexpr const char* kFolderName = "vexa";

// Takes the code as an argument because building the message or cleaning up first could change
// errno.
void SetError(std::string* error, std::string_view what, const std::filesystem::path& path,
              int code) {
    if (error != nullptr) {
        *error =
            std::string(what) + " '" + path.string() + "': " + std::system_category().message(code);
    }
}

std::filesystem::path HomeDirectory() {
    // An empty HOME counts as unset. The user database is tried next, then the working directory.
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return home;
    }
    if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr) {
        return entry->pw_dir;
    }
    return std::filesystem::current_path();
}

bool WriteAll(int fd, std::string_view contents) {
    while (!contents.empty()) {
        const ssize_t written = ::write(fd, contents.data(), contents.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        // A write may take only part of the data: if 4 of 10 bytes go out, the loop continues with
        // the other 6. EINTR retries with the view unchanged.
        contents.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Makes the rename itself durable. Not every file system can sync a directory, and the data is
// already safe in the renamed file, so a failure here is not reported.
void SyncDirectoryOf(const std::filesystem::path& path) {
    std::filesystem::path directory = path.parent_path();
    // A bare name such as "a.dat" has an empty parent, which open would reject.
    if (directory.empty()) {
        directory = ".";
    }
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

PersistentFolder::PersistentFolder() : path_(DefaultPath()) {}

PersistentFolder::PersistentFolder(std::filesystem::path path) : path_(std::move(path)) {}

std::filesystem::path PersistentFolder::DefaultPath() {
    // Relative values are invalid for XDG variables and are ignored.
    if (const char* dataHome = std::getenv("XDG_DATA_HOME");
        dataHome != nullptr && dataHome[0] == '/') {
        return std::filesystem::path(dataHome) / kFolderName;
    }
    return HomeDirectory() / ".local" / "share" / kFolderName;
}

bool PersistentFolder::Ensure(std::string* error) const {
    std::error_code code;
    std::filesystem::create_directories(path_, code);
    // The bool from create_directories is also false for a folder that already exists, so success
    // is judged by the error code and the directory test. ENOTDIR covers a non-directory found
    // without an error code.
    if (code || !std::filesystem::is_directory(path_)) {
        if (error != nullptr) {
            *error = "cannot create folder '" + path_.string() +
                     "': " + (code ? code.message() : std::system_category().message(ENOTDIR));
        }
        return false;
    }
    return true;
}

bool WriteFileAtomic(const std::filesystem::path& path, std::string_view contents,
                     std::string* error) {
    std::filesystem::path temporary = path;
    // Appends to the file name, so "a.dat" becomes "a.dat.tmp" in the same directory; rename
    // cannot cross file systems.
    temporary += ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        SetError(error, "cannot write", temporary, errno);
        return false;
    }
    // The data must reach the disk before the rename, or a crash could leave the final name on
    // incomplete contents.
    if (!WriteAll(fd, contents) || ::fsync(fd) != 0) {
        const int code = errno;
        ::close(fd);
        ::unlink(temporary.c_str());
        SetError(error, "cannot write", temporary, code);
        return false;
    }
    // Some file systems report delayed write errors only at close, so the target is still
    // untouched here.
    if (::close(fd) != 0) {
        const int code = errno;
        ::unlink(temporary.c_str());
        SetError(error, "cannot write", temporary, code);
        return false;
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        const int code = errno;
        ::unlink(temporary.c_str());
        SetError(error, "cannot replace", path, code);
        return false;
    }
    SyncDirectoryOf(path);
    return true;
}

std::optional<std::string> ReadFileText(const std::filesystem::path& path, std::string* error) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        SetError(error, "cannot read", path, errno);
        return std::nullopt;
    }
    std::string text;
    struct stat info {};
    // The size only saves reallocations; the loop reads until end of file even if it is zero or
    // has changed.
    if (::fstat(fd, &info) == 0 && info.st_size > 0) {
        text.reserve(static_cast<std::size_t>(info.st_size));
    }
    char buffer[16384];
    for (;;) {
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count == 0) {
            break;
        }
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            const int code = errno;
            ::close(fd);
            SetError(error, "cannot read", path, code);
            return std::nullopt;
        }
        text.append(buffer, static_cast<std::size_t>(count));
    }
    ::close(fd);
    return text;
}

bool CopyFile(const std::filesystem::path& from, const std::filesystem::path& to,
              std::string* error) {
    // The source is held in memory in full, so a failed read leaves the destination unchanged.
    const std::optional<std::string> contents = ReadFileText(from, error);
    return contents.has_value() && WriteFileAtomic(to, *contents, error);
}

} // namespace engine
