#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "engine/log/Log.h"

namespace Vexa {

// What the `vexa` program was asked to do.
struct AppOptions {
    bool headless = false;
    std::optional<std::filesystem::path> dataDir;
    // The cloud saves' folder, which several installs may share.
    std::optional<std::filesystem::path> cloudDir;
    std::optional<std::int64_t> frames;
    std::optional<double> seconds;
    std::optional<std::string> level;
    // Checked against the level's difficulties once the game has read its levels.
    std::optional<int> difficulty;
    std::optional<std::uint64_t> seed;
    std::optional<std::string> scene;
    std::optional<std::filesystem::path> screenshot;
    // The window's (or the headless screen's) size in pixels, width then height.
    std::optional<std::pair<int, int>> windowSize;
    // Lowest level the console shows; the log file in the data folder takes every line from
    // information up.
    engine::LogLevel logLevel = engine::LogLevel::Warning;
    bool summary = false;
    // A bot flies the fighter through the input layer.
    bool autoplay = false;
    // End the run once a level's results page has finished its animation.
    bool exitAfterLevel = false;
    bool help = false;
};

// Callers test options: when it is set, error is empty.
struct ParsedCommandLine {
    std::optional<AppOptions> options; // absent on error
    std::string error;                 // one line, without the program name
};

// The returned options own their strings and paths, so args need not outlive the call.
ParsedCommandLine ParseCommandLine(std::span<const char* const> args);
std::string UsageText();

} // namespace Vexa
