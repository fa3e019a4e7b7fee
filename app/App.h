#pragma once

#include "app/CommandLine.h"

namespace Vexa {

// Runs the program as the options say; returns the process exit status
// (0 done, 1 bad data or a failure at run time, 2 an option that cannot be honoured).
int RunApp(const AppOptions& options);

} // namespace Vexa
