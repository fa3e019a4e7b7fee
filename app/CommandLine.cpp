/*
 * Turns the argument list into AppOptions through a table that maps each option name to a flag for
 * "takes a value" and a function that stores the value or returns an error text. ParseCommandLine
 * splits and fetches values, looks the name up and calls that function; the first error ends the
 * parse and no options are returned. An option given twice keeps its last value. The table and the
 * usage text are separate lists, so a new option needs an entry in both as well as a field in
 * AppOptions.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <functional>
#include <map>

namespace Vexa {

namespace {

// Succeeds only if the whole text is one number: "12x" stops at the x, so ptr differs from end and
// the result is false. In that case out may already hold 12, which is why callers parse into a
// temporary. Leading spaces and a plus sign are refused too, and the locale plays no part.
template <class T>
bool ParseNumber(std::string_view text, T& out) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// takesValue tells the parser whether to consume a value. Functions of options without one receive
// an empty view and ignore it.
struct OptionSpec {
    bool takesValue;
    // Returns an error text, empty on success.
    std::function<std::string(AppOptions&, std::string_view)> apply;
};

// The number type follows from the target field: "1.5" is accepted for the double behind --seconds
// but refused for the integer behind --frames, where parsing stops at the point. The target is
// assigned only after the checks pass.
template <class T>
std::string Positive(std::string_view name, std::string_view text, std::optional<T>& out,
                     bool allowZero) {
    T value{};
    // With allowZero false, as for --frames, 0 is refused; with it true, as for --difficulty, 0
    // passes and -1 fails. Overflow fails inside ParseNumber and gets the same message.
    if (!ParseNumber(text, value) || value < 0 || (!allowZero && value == 0))
        return std::string(name) + " expects a " + (allowZero ? "non-negative" : "positive") +
               " number, not '" + std::string(text) + "'";
    out = value;
    return {};
}

// Built on the first call and kept for the life of the program. The transparent std::less<> lets
// find take a string_view without making a temporary string.
const std::map<std::string, OptionSpec, std::less<>>& Options() {
    static const std::map<std::string, OptionSpec, std::less<>> options = {
        {"--headless", {false, [](AppOptions& o, std::string_view) {
                            o.headless = true;
                            // These lambdas declare no return type, so success has to be spelled
                            // std::string(); a bare {} could not be deduced.
                            return std::string();
                        }}},
        {"--data-dir", {true, [](AppOptions& o, std::string_view v) {
                            o.dataDir = std::filesystem::path(v);
                            return std::string();
                        }}},
        {"--frames", {true, [](AppOptions& o, std::string_view v) {
                          return Positive("--frames", v, o.frames, false);
                      }}},
        {"--seconds", {true, [](AppOptions& o, std::string_view v) {
                           return Positive("--seconds", v, o.seconds, false);
                       }}},
        {"--level", {true, [](AppOptions& o, std::string_view v) {
                         // Stored unchecked: whether such a level exists is found out only once
                         // the world is running.
                         o.level = std::string(v);
                         return std::string();
                     }}},
        {"--difficulty", {true, [](AppOptions& o, std::string_view v) {
                              return Positive("--difficulty", v, o.difficulty, true);
                          }}},
        {"--autoplay", {false, [](AppOptions& o, std::string_view) {
                            o.autoplay = true;
                            return std::string();
                        }}},
        {"--seed", {true, [](AppOptions& o, std::string_view v) {
                        std::uint64_t seed = 0;
                        // Does not go through Positive because zero is a valid seed and the type
                        // is unsigned. A minus sign or a value above 64 bits makes ParseNumber
                        // fail.
                        if (!ParseNumber(v, seed))
                            return "--seed expects a whole number, not '" + std::string(v) + "'";
                        o.seed = seed;
                        return std::string();
                    }}},
        {"--scene", {true, [](AppOptions& o, std::string_view v) {
                         o.scene = std::string(v);
                         return std::string();
                     }}},
        {"--screenshot", {true, [](AppOptions& o, std::string_view v) {
                              o.screenshot = std::filesystem::path(v);
                              return std::string();
                          }}},
        {"--record", {true, [](AppOptions& o, std::string_view v) {
                          o.record = std::filesystem::path(v);
                          return std::string();
                      }}},
        {"--replay", {true, [](AppOptions& o, std::string_view v) {
                          o.replay = std::filesystem::path(v);
                          return std::string();
                      }}},
        {"--log-level", {true, [](AppOptions& o, std::string_view v) {
                             // The match is exact and case-sensitive, so "Info" is refused.
                             if (v == "info") o.logLevel = engine::LogLevel::Info;
                             else if (v == "warning") o.logLevel = engine::LogLevel::Warning;
                             else if (v == "error") o.logLevel = engine::LogLevel::Error;
                             else
                                 return "--log-level expects info, warning or error, not '" +
                                        std::string(v) + "'";
                             return std::string();
                         }}},
        {"--summary", {false, [](AppOptions& o, std::string_view) {
                           o.summary = true;
                           return std::string();
                       }}},
        {"--help", {false, [](AppOptions& o, std::string_view) {
                        // Only sets a flag and parsing goes on, so an error in a later argument is
                        // reported in place of the help.
                        o.help = true;
                        return std::string();
                    }}},
    };
    return options;
}

} // namespace

// Expects the arguments without the program name.
ParsedCommandLine ParseCommandLine(std::span<const char* const> args) {
    AppOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        std::string_view inlineValue;
        bool hasInline = false;
        // Splits at the first equals sign, so --scene=a=b gives the name --scene and the value
        // a=b. The value must be cut out before arg is shortened to the name.
        if (auto eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
            inlineValue = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
            hasInline = true;
        }
        if (arg == "-h") arg = "--help";
        auto it = Options().find(arg);
        if (it == Options().end()) return {std::nullopt, "unknown option '" + std::string(arg) + "'"};
        std::string_view value;
        if (it->second.takesValue) {
            if (hasInline) {
                value = inlineValue;
            } else if (i + 1 < args.size()) {
                // Advancing i keeps the value from being read as an option in the next round. It
                // is taken even if it begins with a dash, so --frames -5 reaches Positive and gets
                // its message.
                value = args[++i];
            } else {
                return {std::nullopt, std::string(arg) + " needs a value"};
            }
        } else if (hasInline) {
            // Makes --headless=0 an error; ignoring the value would switch on what the user meant
            // to switch off.
            return {std::nullopt, std::string(arg) + " takes no value"};
        }
        if (std::string error = it->second.apply(options, value); !error.empty())
            return {std::nullopt, error};
    }
    // Checked after the loop so that the two options may come in either order.
    if (options.difficulty && !options.level)
        return {std::nullopt, "--difficulty needs --level"};
    return {options, {}};
}

std::string UsageText() {
    return R"(Usage: vexa [options]
  --headless           no window and no audio device (same loop, null backends)
  --data-dir DIR       persistent folder for saves (default $XDG_DATA_HOME/vexa,
                       else ~/.local/share/vexa)
  --frames N           stop after N frames
  --seconds S          stop after S seconds of game time
  --level ID           start straight in a level (its id or scene name)
  --difficulty D       difficulty of that level
  --autoplay           a bot flies and fires
  --seed N             seed of the game's random numbers
  --scene NAME         start in the named scene instead of the boot scene
  --screenshot FILE    write the last frame to FILE (PNG)
  --record FILE        record the input to FILE
  --replay FILE        replay recorded input from FILE
  --log-level LEVEL    info, warning or error (default info)
  --summary            print one JSON line at exit
  --help               this text
)";
}

} // namespace Vexa
