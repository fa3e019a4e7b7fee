#pragma once

#include <filesystem>
#include <string>

#include "app/CommandLine.h"

namespace engine::test {

struct ProgramRun {
    int status = 0;
    std::string out; // what it printed to stdout
    std::string err; // and to stderr
};

// Runs the `vexa` program in this process as `options` say, headless, with `dataDir` as its
// persistent folder. Its log goes to the sinks the test added, not to the test's output; the log
// level and the save folder it set are put back afterwards.
ProgramRun RunProgram(Vexa::AppOptions options, const std::filesystem::path& dataDir);

} // namespace engine::test
