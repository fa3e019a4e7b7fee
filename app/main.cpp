/*
 * Strips the program's name, if argv has one, and returns RunCommandLine's status.
 */
#include <span>

#include "app/App.h"

int main(int argc, char** argv) {
    const std::span<const char* const> args(argv + 1,
                                            static_cast<std::size_t>(argc > 0 ? argc - 1 : 0));
    return Vexa::RunCommandLine(args);
}
