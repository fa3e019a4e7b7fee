#pragma once

#include <filesystem>
#include <string>

namespace engine::test {

// The test programs never reach a player's data folder. CTest runs them with HOME and
// XDG_DATA_HOME inside a throw-away folder that VEXA_TEST_SANDBOX names (tests/CMakeLists.txt),
// and a test that resolves the default data folder at all fails: each test gives the game a
// temporary folder of its own.

// Why the environment is not safe to run tests in; empty when it is.
std::string SandboxProblem();
bool InsideSandbox(const std::filesystem::path& path);

// From here on, resolving the default data folder fails the test that does it.
void GuardDefaultDataFolder();

// While one lives, the default folder may be resolved (tests of the resolution rule itself),
// as long as it lies inside the sandbox.
class DefaultFolderProbe {
public:
    DefaultFolderProbe();
    ~DefaultFolderProbe();
    DefaultFolderProbe(const DefaultFolderProbe&) = delete;
    DefaultFolderProbe& operator=(const DefaultFolderProbe&) = delete;
};

} // namespace engine::test
