/*
 * Carries the program's options as plain data from the parser to main and RunApp; an empty
 * optional means "not given", which keeps an explicit zero apart from no value.
 */
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include "engine/log/Log.h"

namespace Vexa {

// What the `vexa` program was asked to do.
struct AppOptions {
    bool headless = false;
    std::optional<std::filesystem::path> dataDir;
    std::optional<std::int64_t> frames;
    std::optional<double> seconds;
    std::optional<std::string> level;
    std::optional<int> difficulty;
    bool autoplay = false;
    std::optional<std::uint64_t> seed;
    std::optional<std::string> scene;
    std::optional<std::filesystem::path> screenshot;
    std::optional<std::filesystem::path> record;
    std::optional<std::filesystem::path> replay;
    engine::LogLevel logLevel = engine::LogLevel::Info;
    bool summary = false;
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
