/*
 * Plants things that a loader of save files must cope with, and checks afterwards whether they are
 * still there. Both functions switch over the same kinds, so what one creates the other has to
 * recognise.
 */
#include "tests/support/UnusableFiles.h"

#include <fstream>
#include <stdexcept>
#include <system_error>

#include <sys/stat.h>

namespace engine::test {

namespace {
// 16 * 1048576 + 1 = 16777217 bytes, one more than the cap.
constexpr std::uintmax_t kOversizedBytes = (std::uintmax_t{16} << 20) + 1;
}

void PlantUnusableFile(const std::filesystem::path& path, UnusableFile kind) {
    switch (kind) {
    case UnusableFile::fifo:
        if (::mkfifo(path.c_str(), 0644) != 0)
            throw std::system_error(errno, std::system_category(), "mkfifo " + path.string());
        return;
    case UnusableFile::linkToDevZero:
        std::filesystem::create_symlink("/dev/zero", path);
        return;
    case UnusableFile::folder:
        std::filesystem::create_directory(path);
        // The content keeps the folder from being deleted by a plain remove, and IsUnusableFile
        // looks for it.
        std::ofstream(path / "inside") << "x";
        return;
    case UnusableFile::oversized:
        std::ofstream(path) << "{";
        // Growing the file by resizing writes no data, so the test stays quick.
        std::filesystem::resize_file(path, kOversizedBytes);
        return;
    }
    throw std::logic_error("unknown kind of unusable file");
}

bool IsUnusableFile(const std::filesystem::path& path, UnusableFile kind) {
    std::error_code code;
    // A missing path gives a type that matches none of the cases, so the answer is false without
    // an exception.
    const std::filesystem::file_status status = std::filesystem::symlink_status(path, code);
    switch (kind) {
    case UnusableFile::fifo:
        return status.type() == std::filesystem::file_type::fifo;
    case UnusableFile::linkToDevZero:
        return status.type() == std::filesystem::file_type::symlink &&
               std::filesystem::read_symlink(path, code) == "/dev/zero";
    case UnusableFile::folder:
        return status.type() == std::filesystem::file_type::directory &&
               std::filesystem::exists(path / "inside", code);
    case UnusableFile::oversized:
        return status.type() == std::filesystem::file_type::regular &&
               std::filesystem::file_size(path, code) == kOversizedBytes;
    }
    return false;
}

} // namespace engine::test
