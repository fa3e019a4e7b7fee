#pragma once

#include <filesystem>

namespace engine::test {

// What may sit in a save file's place without being a readable file of a sane size.
enum class UnusableFile {
    fifo,          // opening it for reading would wait for a writer forever
    linkToDevZero, // endless
    folder,
    oversized, // a sparse file just over the 16 MB cap
};

struct UnusableFileCase {
    UnusableFile kind;
    const char* name;
};

inline constexpr UnusableFileCase kUnusableFiles[] = {
    {UnusableFile::fifo, "a FIFO"},
    {UnusableFile::linkToDevZero, "a link to /dev/zero"},
    {UnusableFile::folder, "a folder"},
    {UnusableFile::oversized, "a file over the size cap"},
};

// Puts one at `path`, which must be free.
void PlantUnusableFile(const std::filesystem::path& path, UnusableFile kind);
// Whether `path` holds that kind of thing (a link is not followed).
bool IsUnusableFile(const std::filesystem::path& path, UnusableFile kind);

} // namespace engine::test
