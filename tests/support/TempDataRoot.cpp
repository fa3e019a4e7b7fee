/*
 * Gives a test a folder of its own under the system's temporary directory, its name made of the
 * process id and a counter so parallel programs and several roots in one program stay apart.
 */
#include "tests/support/TempDataRoot.h"

#include <atomic>
#include <fstream>
#include <iterator>

#include <unistd.h>

namespace engine::test {

TempDataRoot::TempDataRoot() {
    static std::atomic<int> counter{0};
    path_ = std::filesystem::temp_directory_path() /
            ("vexa-data-root-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // A killed run with the same process id may have left its files here.
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
}

// Once the delegated constructor returns, the destructor runs even if the copy throws, so a
// half-copied folder is still removed.
TempDataRoot::TempDataRoot(const std::filesystem::path& copyOf) : TempDataRoot() {
    std::filesystem::copy(copyOf, path_, std::filesystem::copy_options::recursive);
}

TempDataRoot::~TempDataRoot() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void TempDataRoot::Write(std::string_view file, std::string_view text) const {
    const std::filesystem::path full = path_ / file;
    std::filesystem::create_directories(full.parent_path());
    std::ofstream(full, std::ios::binary) << text;
}

std::string TempDataRoot::Read(std::string_view file) const {
    std::ifstream in(path_ / file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace engine::test
