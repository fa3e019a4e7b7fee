#pragma once

#include <span>

#include "app/CommandLine.h"

namespace Vexa {

// Runs the program as the options say; returns the process exit status
// (0 done, 1 bad data or a failure at run time, 2 an option that cannot be honoured).
int RunApp(const AppOptions& options);

// The whole program: reads the arguments (without the program's name), then prints the help,
// refuses them in one line with status 2, or runs.
int RunCommandLine(std::span<const char* const> args);

} // namespace Vexa
