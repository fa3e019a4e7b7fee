#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine::test {

// A data folder of one test, removed afterwards: empty, or a copy of another one (the game's
// data) for the test to change.
class TempDataRoot {
public:
    TempDataRoot();
    explicit TempDataRoot(const std::filesystem::path& copyOf);
    ~TempDataRoot();
    TempDataRoot(const TempDataRoot&) = delete;
    TempDataRoot& operator=(const TempDataRoot&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // `file` is relative to the folder; missing folders are made.
    void Write(std::string_view file, std::string_view text) const;
    // "" when there is no such file.
    std::string Read(std::string_view file) const;

private:
    std::filesystem::path path_;
};

} // namespace engine::test
