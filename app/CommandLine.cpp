/*
 * Turns the arguments into an AppOptions through one table, in which each option checks and stores
 * its own value. ParseCommandLine splits an argument into name and value, looks the name up and
 * lets the entry write into the options. The first error text ends the parse, so a caller gets
 * either the options or a message. An option given twice keeps its last value. Checks that need
 * the game's data, such as whether a scene exists, are left to the run.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <map>

namespace Vexa {

namespace {

// The whole text has to be a number: from_chars skips no leading space and takes no plus sign, and
// stopping early counts as failure. After "12x" this returns false although `out` already holds
// 12, so callers parse into a local first.
template <class T> bool ParseNumber(std::string_view text, T& out) {
    if (text.empty())
        return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// `takesValue` decides whether the parser may consume the next argument; an entry without a value
// has `apply` called with an empty view.
struct OptionSpec {
    bool takesValue;
    // Returns an error text, empty on success.
    std::function<std::string(AppOptions&, std::string_view)> apply;
};

std::string Expected(std::string_view name, std::string_view what, std::string_view text) {
    return std::string(name) + " expects " + std::string(what) + ", not '" + std::string(text) +
           "'";
}

// Whole numbers from `lowest` up.
template <class T>
std::string WholeNumber(std::string_view name, std::string_view text, std::optional<T>& out,
                        T lowest, std::string_view what) {
    // `out` stays as it was when the text is refused. For an unsigned T with `lowest` 0 the
    // comparison refuses nothing; "-1" already fails in from_chars, which takes no minus sign for
    // unsigned types.
    T value{};
    if (!ParseNumber(text, value) || value < lowest)
        return Expected(name, what, text);
    out = value;
    return {};
}

// A time limit: NaN or infinity would never be reached and a run would not end.
std::string PositiveSeconds(std::string_view name, std::string_view text,
                            std::optional<double>& out) {
    double value = 0;
    // from_chars reads "inf" and "nan" as valid doubles, so parsing alone does not keep them out.
    if (!ParseNumber(text, value) || !std::isfinite(value) || value <= 0)
        return Expected(name, "a positive number", text);
    out = value;
    return {};
}

// WIDTHxHEIGHT in pixels, each side from 16 to 8192 (a bigger screen would not fit in memory
// for the software renderer's screenshots).
std::string WindowSize(std::string_view text, std::optional<std::pair<int, int>>& out) {
    constexpr int kMin = 16;
    constexpr int kMax = 8192;
    // The first 'x' splits the text: "540x960" gives 540 and 960, while "540x960x2" leaves "960x2"
    // for the height, which is no whole number.
    const auto x = text.find('x');
    int width = 0;
    int height = 0;
    // The npos test has to come first. Without an 'x', `x + 1` wraps round to 0 and both
    // substrings are the full text, so "540" would pass as 540x540.
    if (x == std::string_view::npos || !ParseNumber(text.substr(0, x), width) ||
        !ParseNumber(text.substr(x + 1), height) || width < kMin || width > kMax || height < kMin ||
        height > kMax)
        return Expected("--window-size", "WIDTHxHEIGHT, each from 16 to 8192", text);
    out = std::pair{width, height};
    return {};
}

// Built on the first call and kept for the whole run. The transparent std::less<> lets find take a
// string_view without making a string of it.
const std::map<std::string, OptionSpec, std::less<>>& Options() {
    static const std::map<std::string, OptionSpec, std::less<>> options = {
        {"--headless",
         {false,
          [](AppOptions& o, std::string_view) {
              o.headless = true;
              return std::string();
          }}},
        {"--data-dir",
         {true,
          [](AppOptions& o, std::string_view v) {
              o.dataDir = std::filesystem::path(v);
              return std::string();
          }}},
        {"--cloud-dir",
         {true,
          [](AppOptions& o, std::string_view v) {
              o.cloudDir = std::filesystem::path(v);
              return std::string();
          }}},
        {"--frames",
         {true,
          [](AppOptions& o, std::string_view v) {
              return WholeNumber<std::int64_t>("--frames", v, o.frames, 1,
                                               "a positive whole number");
          }}},
        {"--seconds",
         {true, [](AppOptions& o,
                   std::string_view v) { return PositiveSeconds("--seconds", v, o.seconds); }}},
        {"--level",
         {true,
          [](AppOptions& o, std::string_view v) {
              o.level = std::string(v);
              return std::string();
          }}},
        {"--difficulty",
         {true,
          [](AppOptions& o, std::string_view v) {
              return WholeNumber<int>("--difficulty", v, o.difficulty, 0, "a whole number from 0");
          }}},
        {"--seed",
         {true,
          [](AppOptions& o, std::string_view v) {
              return WholeNumber<std::uint64_t>("--seed", v, o.seed, 0, "a whole number");
          }}},
        {"--scene",
         {true,
          [](AppOptions& o, std::string_view v) {
              // Any text passes here; RunApp compares it with the scenes of the data store and
              // refuses an unknown one.
              o.scene = std::string(v);
              return std::string();
          }}},
        {"--screenshot",
         {true,
          [](AppOptions& o, std::string_view v) {
              o.screenshot = std::filesystem::path(v);
              return std::string();
          }}},
        {"--window-size",
         {true, [](AppOptions& o, std::string_view v) { return WindowSize(v, o.windowSize); }}},
        {"--log-level",
         {true,
          [](AppOptions& o, std::string_view v) {
              // The match is exact, so "Info" is refused.
              if (v == "info")
                  o.logLevel = engine::LogLevel::Info;
              else if (v == "warning")
                  o.logLevel = engine::LogLevel::Warning;
              else if (v == "error")
                  o.logLevel = engine::LogLevel::Error;
              else
                  return Expected("--log-level", "info, warning or error", v);
              return std::string();
          }}},
        {"--summary",
         {false,
          [](AppOptions& o, std::string_view) {
              o.summary = true;
              return std::string();
          }}},
        {"--autoplay",
         {false,
          [](AppOptions& o, std::string_view) {
              o.autoplay = true;
              return std::string();
          }}},
        {"--exit-after-level",
         {false,
          [](AppOptions& o, std::string_view) {
              o.exitAfterLevel = true;
              return std::string();
          }}},
        {"--help",
         {false,
          [](AppOptions& o, std::string_view) {
              o.help = true;
              return std::string();
          }}},
    };
    return options;
}

} // namespace

ParsedCommandLine ParseCommandLine(std::span<const char* const> args) {
    AppOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        std::string_view inlineValue;
        bool hasInline = false;
        // Only the first '=' splits, so a value may hold more of them: "--data-dir=a=b" gives
        // "--data-dir" and "a=b". Without the two dashes nothing is split, and "-h=1" ends as an
        // unknown option.
        if (auto eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
            inlineValue = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
            hasInline = true;
        }
        if (arg == "-h")
            arg = "--help";
        // `arg` and the values are views into the caller's arguments. The entries copy what they
        // keep, so the result does not depend on those arguments afterwards.
        auto it = Options().find(arg);
        if (it == Options().end())
            return {std::nullopt, "unknown option '" + std::string(arg) + "'"};
        std::string_view value;
        if (it->second.takesValue) {
            if (hasInline) {
                value = inlineValue;
            } else if (i + 1 < args.size()) {
                // Stepping `i` keeps the loop from looking the value up as an option. When no
                // argument is left, `value` stays empty and gets the same error as "--level=".
                value = args[++i];
            }
            // An empty value would name no folder, file or level.
            if (value.empty())
                return {std::nullopt, std::string(arg) + " needs a value"};
        } else if (hasInline) {
            // `hasInline` is tested rather than the text, so "--headless=" is refused as well as
            // "--headless=1".
            return {std::nullopt, std::string(arg) + " takes no value"};
        }
        if (std::string error = it->second.apply(options, value); !error.empty())
            return {std::nullopt, error};
    }
    // Checked after the loop, so that the two options may come in either order.
    if (options.difficulty && !options.level)
        return {std::nullopt, "--difficulty needs --level"};
    // Help is a flag like the others, so a wrong option beside it still gives an error instead of
    // the help text.
    return {options, {}};
}

// Written by hand, not made from the table: a new option or a changed default has to be entered
// here too. The text ends in a newline, and RunCommandLine prints it as it is.
std::string UsageText() {
    return R"(Usage: vexa [options]
  --headless           no window and no audio device (same loop, null backends)
  --data-dir DIR       persistent folder for saves and vexa.log
                       (default $XDG_DATA_HOME/vexa, else ~/.local/share/vexa)
  --cloud-dir DIR      folder of the cloud saves, leaderboards and achievements;
                       installs given the same folder share them (default: the
                       "folder" of cloud.json in the data folder, else DIR/cloud)
  --frames N           stop after N frames (a positive whole number)
  --seconds S          stop after S seconds of game time (a positive number)
  --level ID           start straight in a level (its id or scene name)
  --difficulty D       difficulty of that level, counted from 0 (default 0)
  --seed N             seed of the game's random numbers
  --scene NAME         start in the named scene instead of the boot scene
  --screenshot FILE    write the last frame to FILE (PNG)
  --window-size WxH    window (or headless screen) size in pixels (default 540x960)
  --log-level LEVEL    lowest level the console shows: info, warning or error
                       (default warning; vexa.log takes every line from info up)
  --summary            print one JSON line at exit
  --autoplay           a bot flies the fighter through the input a player uses;
                       without --level it plays the menu's open levels in turn
  --exit-after-level   end the run once a level's results page (won or lost) has
                       finished counting, so --screenshot shows that page
  -h, --help           this text
)";
}

} // namespace Vexa
