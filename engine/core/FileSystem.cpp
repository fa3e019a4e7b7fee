/*
 * Reads, replaces, copies, sets aside and removes whole files, mostly through POSIX calls, and
 * resolves the folders for saves and game data. Writers share one route: WriteSyncAndClose gets
 * the bytes to disk first, and SyncDirectoryOf follows once the final name is in place. Reads
 * check the file type twice, by path and then by descriptor, before taking a byte. Error numbers
 * are captured before cleanup calls can change them. The only shared mutable state is the watch
 * pointer that DefaultPath consults.
 */
#include "engine/core/FileSystem.h"

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <system_error>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace {

// Changing this name points DefaultPath at another folder, so files kept under the old one are no
// longer found.
constexpr const char* kFolderName = "vexa";

// Null means no watch. Atomic, so one thread may install a watch while another resolves the path.
std::atomic<PersistentFolder::DefaultPathWatch> defaultPathWatch{nullptr};

// Takes the error number as an argument instead of reading errno here, since building the strings
// could change errno.
void SetError(std::string* error, std::string_view what, const std::filesystem::path& path,
              int code) {
    if (error != nullptr) {
        *error =
            std::string(what) + " '" + path.string() + "': " + std::system_category().message(code);
    }
}

std::filesystem::path HomeDirectory() {
    // An empty HOME counts as unset; used as it is, it would give the relative path
    // ".local/share/vexa".
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return home;
    }
    if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr) {
        return entry->pw_dir;
    }
    return std::filesystem::current_path();
}

// A single write may take fewer bytes than asked: if 4096 of 10000 are accepted, the next round
// offers the other 5904. On false, errno still holds the reason for the caller.
bool WriteAll(int fd, std::string_view contents) {
    while (!contents.empty()) {
        const ssize_t written = ::write(fd, contents.data(), contents.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        contents.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Makes the rename itself durable. Not every file system can sync a directory, and the data is
// already safe in the renamed file, so a failure here is not reported.
void SyncDirectoryOf(const std::filesystem::path& path) {
    std::filesystem::path directory = path.parent_path();
    // A bare name such as "save.json" has an empty parent path, which open would reject; its
    // folder is the current one.
    if (directory.empty()) {
        directory = ".";
    }
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Writes, syncs and closes `fd`. 0, or the errno of the step that failed (`fd` is closed anyway).
int WriteSyncAndClose(int fd, std::string_view contents) {
    // The sync runs only after a complete write, so errno belongs to whichever step failed. It is
    // saved before close can overwrite it.
    if (!WriteAll(fd, contents) || ::fsync(fd) != 0) {
        const int code = errno;
        ::close(fd);
        return code;
    }
    // Some file systems report a delayed write error only at close, so a failure here counts as a
    // failed write.
    return ::close(fd) != 0 ? errno : 0;
}

// Leaves `text` without a value, which is how callers tell a failure from an empty file.
FileText FailedRead(FileReadProblem problem, const std::filesystem::path& path,
                    std::string_view reason) {
    FileText result;
    result.problem = problem;
    result.error = "cannot read '" + path.string() + "': " + std::string(reason);
    return result;
}

// Only ENOENT means missing; a denied permission, for example, becomes unreadable.
FileText FailedRead(const std::filesystem::path& path, int code) {
    return FailedRead(code == ENOENT ? FileReadProblem::missing : FileReadProblem::unreadable, path,
                      std::system_category().message(code));
}

std::string TooLargeReason(std::size_t maxBytes) {
    return "larger than " + std::to_string(maxBytes) + " bytes";
}

// Reads an open regular file to its end, refusing more than `maxBytes`; closes `fd`.
FileText ReadOpenFile(int fd, const std::filesystem::path& path, std::size_t maxBytes) {
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return FailedRead(FileReadProblem::notRegular, path, "not a regular file");
    }
    // Checked before the reserve below, so an oversized file costs no large allocation.
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
        ::close(fd);
        return FailedRead(FileReadProblem::tooLarge, path, TooLargeReason(maxBytes));
    }
    FileText result;
    // Gives the optional a value before reading, so an empty file succeeds with an empty string.
    std::string& text = result.text.emplace();
    text.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[16384];
    // text.size() never exceeds maxBytes, so the subtraction below cannot wrap, while adding count
    // to the size could when the limit is the largest size_t. With a limit of 20000 and 16384
    // bytes held, 3616 more fit and a chunk of 3617 is refused.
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
            return FailedRead(FileReadProblem::unreadable, path,
                              std::system_category().message(code));
        }
        // The file may grow while it is read.
        if (static_cast<std::size_t>(count) > maxBytes - text.size()) {
            ::close(fd);
            return FailedRead(FileReadProblem::tooLarge, path, TooLargeReason(maxBytes));
        }
        text.append(buffer, static_cast<std::size_t>(count));
    }
    ::close(fd);
    return result;
}

// `taken` is kept apart from `failed` because KeepAside answers it with the next name but stops on
// a failure.
enum class NewName { made, taken, failed };

// Creates `to` holding `contents`; never replaces an existing file.
NewName WriteNewFile(const std::filesystem::path& to, std::string_view contents,
                     std::string* error) {
    // O_EXCL makes the existence check and the creation one step, so no other process can slip a
    // file in between. A symbolic link at that name also counts as taken, even a dangling one.
    const int fd = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (errno == EEXIST) {
            return NewName::taken;
        }
        SetError(error, "cannot write", to, errno);
        return NewName::failed;
    }
    // The incomplete file was created by this call, so removing it costs no earlier copy.
    if (const int code = WriteSyncAndClose(fd, contents); code != 0) {
        ::unlink(to.c_str());
        SetError(error, "cannot write", to, code);
        return NewName::failed;
    }
    SyncDirectoryOf(to);
    return NewName::made;
}

// Renames `from` to `to` unless `to` exists.
NewName MoveToNewName(const std::filesystem::path& from, const std::filesystem::path& to,
                      std::string* error) {
    // The kernel checks and renames in one step; a separate existence check would leave a gap in
    // which `to` could appear and be replaced.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        SyncDirectoryOf(to);
        return NewName::made;
    }
    int code = errno;
    // File systems without the no-replace rename: a hard link cannot replace anything either.
    if (code == EINVAL || code == ENOSYS) {
        // Linking before unlinking means the content has a name at every moment.
        if (::link(from.c_str(), to.c_str()) == 0) {
            ::unlink(from.c_str());
            SyncDirectoryOf(to);
            return NewName::made;
        }
        // The link's error replaces the rename's, so the EEXIST test below serves both routes.
        code = errno;
    }
    if (code == EEXIST) {
        return NewName::taken;
    }
    SetError(error, "cannot move '" + from.string() + "' to", to, code);
    return NewName::failed;
}

} // namespace

PersistentFolder::PersistentFolder() : path_(DefaultPath()) {}

// Does not go through DefaultPath, so the watch is not called.
PersistentFolder::PersistentFolder(std::filesystem::path path) : path_(std::move(path)) {}

std::filesystem::path PersistentFolder::DefaultPath() {
    std::filesystem::path resolved;
    // Relative values are invalid for XDG variables and are ignored.
    if (const char* dataHome = std::getenv("XDG_DATA_HOME");
        dataHome != nullptr && dataHome[0] == '/') {
        resolved = std::filesystem::path(dataHome) / kFolderName;
    } else {
        resolved = HomeDirectory() / ".local" / "share" / kFolderName;
    }
    // Loaded once, so the pointer tested is the pointer called even if another thread clears the
    // watch meanwhile.
    if (const DefaultPathWatch watch = defaultPathWatch.load()) {
        watch(resolved);
    }
    return resolved;
}

void PersistentFolder::SetDefaultPathWatch(DefaultPathWatch watch) {
    defaultPathWatch.store(watch);
}

bool PersistentFolder::Ensure(std::string* error) const {
    std::error_code code;
    // The return value is ignored because it is also false for a folder that exists already; the
    // error code and the check below decide.
    std::filesystem::create_directories(path_, code);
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
    // Appends to the file name rather than adding a path part, so the temporary file sits in the
    // same folder, as a rename within one file system needs. O_TRUNC below discards a leftover
    // from an interrupted run.
    temporary += ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        SetError(error, "cannot write", temporary, errno);
        return false;
    }
    if (const int code = WriteSyncAndClose(fd, contents); code != 0) {
        ::unlink(temporary.c_str());
        SetError(error, "cannot write", temporary, code);
        return false;
    }
    // Must come after the sync: otherwise a crash could leave the final name on incomplete data.
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        const int code = errno;
        ::unlink(temporary.c_str());
        SetError(error, "cannot replace", path, code);
        return false;
    }
    SyncDirectoryOf(path);
    return true;
}

FileText ReadRegularFile(const std::filesystem::path& path, std::size_t maxBytes) {
    // The type is checked before opening: opening a FIFO for reading waits for a writer.
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        return FailedRead(path, errno);
    }
    if (!S_ISREG(info.st_mode)) {
        return FailedRead(FileReadProblem::notRegular, path, "not a regular file");
    }
    // Non-blocking as well, in case the file was swapped for a FIFO since; the opened file is
    // checked again by ReadOpenFile.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        return FailedRead(path, errno);
    }
    // ReadOpenFile closes `fd` on every return, so it must not be closed here.
    return ReadOpenFile(fd, path, maxBytes);
}

std::optional<std::string> ReadFileText(const std::filesystem::path& path, std::string* error) {
    FileText file = ReadRegularFile(path);
    if (!file.text && error != nullptr) {
        *error = std::move(file.error);
    }
    return std::move(file.text);
}

bool CopyFile(const std::filesystem::path& from, const std::filesystem::path& to,
              std::string* error) {
    // The whole source is held in memory. If reading fails, `to` is not touched and `error` keeps
    // the read's reason. Only the content is copied, not the permissions.
    const std::optional<std::string> contents = ReadFileText(from, error);
    return contents.has_value() && WriteFileAtomic(to, *contents, error);
}

std::optional<std::filesystem::path> KeepAside(const std::filesystem::path& file,
                                               std::string_view suffix, const std::string* contents,
                                               std::string* error) {
    // Far more than any player gathers; it only bounds the search.
    constexpr int kMaxKept = 10000;
    for (int number = 0; number < kMaxKept; ++number) {
        // Rebuilt from `file` each round; otherwise the numbers would pile up, as in ".1.2".
        std::filesystem::path candidate = file;
        candidate += suffix;
        if (number > 0) {
            candidate += "." + std::to_string(number);
        }
        // Each attempt claims the name itself instead of probing for a free one first, so two
        // callers cannot end up with the same name.
        const NewName made = contents != nullptr ? WriteNewFile(candidate, *contents, error)
                                                 : MoveToNewName(file, candidate, error);
        if (made == NewName::made) {
            return candidate;
        }
        if (made == NewName::failed) {
            return std::nullopt;
        }
    }
    // Reached only when the plain suffix and the numbers 1 to 9999 are all taken.
    if (error != nullptr) {
        *error = "cannot keep '" + file.string() + "': " + std::to_string(kMaxKept) +
                 " kept copies exist already";
    }
    return std::nullopt;
}

std::filesystem::path DefaultDataRoot() {
    // An empty variable counts as unset.
    if (const char* root = std::getenv("VEXA_DATA_ROOT"); root && *root)
        return root;
    return VEXA_SOURCE_DATA_DIR;
}

bool RemoveFileIfPresent(const std::filesystem::path& path, std::string* error) {
    struct stat info {};
    // lstat looks at the link itself, so a link to a folder is removed as a link and the folder
    // stays.
    if (::lstat(path.c_str(), &info) != 0 || S_ISDIR(info.st_mode)) {
        return true;
    }
    // ENOENT means the file vanished after the lstat, which is the result wanted.
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
        SetError(error, "cannot remove", path, errno);
        return false;
    }
    return true;
}

} // namespace engine
