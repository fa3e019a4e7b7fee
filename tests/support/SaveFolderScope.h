#pragma once

#include <filesystem>
#include <optional>

namespace Vexa::test {

// Points the save and settings files at a test's own folder while it lives, then back to what was
// set before. Declare it before the TestWorld whose folder it uses: objects that save as they go
// away (the game manager does) still find that folder while the world is destroyed.
class SaveFolderScope {
public:
    SaveFolderScope();
    explicit SaveFolderScope(std::filesystem::path folder);
    ~SaveFolderScope();
    SaveFolderScope(const SaveFolderScope&) = delete;
    SaveFolderScope& operator=(const SaveFolderScope&) = delete;

    void Use(std::filesystem::path folder);

private:
    std::optional<std::filesystem::path> previous_;
};

} // namespace Vexa::test
