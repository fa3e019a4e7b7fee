/*
 * Calls the program's entry function directly and collects its status and both output streams,
 * wrapping the run in changes to global log and save state that are undone in turn.
 */
#include "tests/support/ProgramRun.h"

#include <gtest/gtest.h>

#include "app/App.h"
#include "engine/log/Log.h"
#include "tests/support/SaveFolderScope.h"

namespace engine::test {

ProgramRun RunProgram(Vexa::AppOptions options, const std::filesystem::path& dataDir) {
    options.headless = true;
    options.dataDir = dataDir;
    // The program points the save files at its folder; they go back afterwards.
    const Vexa::test::SaveFolderScope saveFolder;
    const LogLevel savedLevel = Log::minimumLevel();
    // Detached before the capture begins, so log lines do not mix into run.err.
    Log::RemoveSink(Log::stderrSink());
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    ProgramRun run;
    run.status = Vexa::RunApp(options);
    run.out = testing::internal::GetCapturedStdout();
    run.err = testing::internal::GetCapturedStderr();
    Log::AddSink(Log::stderrSink());
    Log::SetMinimumLevel(savedLevel);
    return run;
}

} // namespace engine::test
