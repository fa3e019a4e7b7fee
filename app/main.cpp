/*
 * Parses the arguments and returns 2 with a message for bad usage, 0 after printing the help, and
 * otherwise the status of RunApp.
 */
#include <iostream>
#include <span>

#include "app/App.h"
#include "app/CommandLine.h"

int main(int argc, char** argv) {
    const std::span<const char* const> args(argv + 1, static_cast<std::size_t>(argc > 0 ? argc - 1 : 0));
    const Vexa::ParsedCommandLine parsed = Vexa::ParseCommandLine(args);
    if (!parsed.options) {
        std::cerr << "vexa: " << parsed.error << " (see --help)" << std::endl;
        return 2;
    }
    if (parsed.options->help) {
        std::cout << Vexa::UsageText();
        return 0;
    }
    return Vexa::RunApp(*parsed.options);
}
