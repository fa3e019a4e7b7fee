// The test programs' entry: refuses to run outside the sandbox that keeps tests away from a
// player's data folder.

#include <cstdio>

#include <gtest/gtest.h>

#include "tests/support/DataFolderGuard.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // Listing runs no test (CTest lists before it sets the tests' environment).
    if (!GTEST_FLAG_GET(list_tests)) {
        if (const std::string problem = engine::test::SandboxProblem(); !problem.empty()) {
            std::fprintf(stderr,
                         "refusing to run tests that could reach a player's data folder: %s.\n"
                         "Run them through ctest, or set VEXA_TEST_SANDBOX to a throw-away "
                         "folder and HOME and XDG_DATA_HOME to folders inside it.\n",
                         problem.c_str());
            return 2;
        }
    }
    engine::test::GuardDefaultDataFolder();
    return RUN_ALL_TESTS();
}
