/*
 * Checks whether paths lie inside the folder an environment variable names, and fails the running
 * test when the default data folder is resolved without permission. GuardDefaultDataFolder
 * installs OnDefaultPath as the watch, which consults a counter that living DefaultFolderProbe
 * objects hold above zero. SandboxProblem applies the same containment check to the environment
 * itself.
 */
#include "tests/support/DataFolderGuard.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <optional>
#include <system_error>

#include <gtest/gtest.h>

#include "engine/core/FileSystem.h"

namespace engine::test {

namespace {

constexpr const char* kSandboxVariable = "VEXA_TEST_SANDBOX";

// A count rather than a flag, so probes may overlap: when one of two ends, the count is still 1
// and the other keeps its permission.
std::atomic<int> probes{0};

std::optional<std::filesystem::path> Variable(const char* name) {
    const char* value = std::getenv(name);
    // A variable that is set but empty counts as unset.
    if (value == nullptr || *value == '\0')
        return std::nullopt;
    return std::filesystem::path(value);
}

// Resolves links and dots of the existing part, so "sandbox/../elsewhere" is not inside.
std::filesystem::path Resolved(const std::filesystem::path& path) {
    std::error_code ignored;
    return std::filesystem::weakly_canonical(std::filesystem::absolute(path), ignored);
}

void OnDefaultPath(const std::filesystem::path& resolved) {
    if (probes.load() > 0 && InsideSandbox(resolved))
        return;
    ADD_FAILURE() << "the default data folder " << resolved
                  << " was resolved: a test gives the game a temporary folder of its own "
                     "(TestWorld::persistentFolder() with SaveFolderScope, or --data-dir)";
}

} // namespace

bool InsideSandbox(const std::filesystem::path& path) {
    const std::optional<std::filesystem::path> sandbox = Variable(kSandboxVariable);
    if (!sandbox || !sandbox->is_absolute())
        return false;
    const std::filesystem::path root = Resolved(*sandbox);
    const std::filesystem::path inner = Resolved(path);
    // Compares whole path components, not characters: with the root /tmp/box, /tmp/box/home is
    // inside but /tmp/boxer is not. The root itself counts as inside.
    const auto [rootEnd, innerEnd] =
        std::mismatch(root.begin(), root.end(), inner.begin(), inner.end());
    return rootEnd == root.end();
}

std::string SandboxProblem() {
    const std::optional<std::filesystem::path> sandbox = Variable(kSandboxVariable);
    if (!sandbox || !sandbox->is_absolute())
        return std::string(kSandboxVariable) + " does not name an absolute folder";
    for (const char* name : {"HOME", "XDG_DATA_HOME"}) {
        const std::optional<std::filesystem::path> value = Variable(name);
        // Relative values are refused before InsideSandbox sees them, because it would resolve
        // them against the current directory.
        if (!value || !value->is_absolute() || !InsideSandbox(*value))
            return std::string(name) + " does not point into " + sandbox->string();
    }
    return {};
}

void GuardDefaultDataFolder() {
    PersistentFolder::SetDefaultPathWatch(&OnDefaultPath);
}

DefaultFolderProbe::DefaultFolderProbe() {
    ++probes;
}

DefaultFolderProbe::~DefaultFolderProbe() {
    --probes;
}

} // namespace engine::test
