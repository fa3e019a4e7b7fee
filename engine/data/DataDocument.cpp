/*
 * Turns a data file into a JSON document, reporting failures through the LoadContext so that they
 * name the file. ReadDataDocument checks that the file is a regular one, reads its text and hands
 * it to ParseDataDocument, where a PointerTracker follows the parser's events to bound nesting and
 * to know the JSON pointer of the value at hand. IsDataPath and DataFileProblem are separate
 * checks on a path's form and on what the disk holds.
 */
#include "engine/data/DataDocument.h"

#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/FileSystem.h"
#include "engine/data/LoadContext.h"

namespace engine {

namespace {

using Json = nlohmann::json;

// Follows the parser through the document so that a failure inside it can name the value it
// met (the parser itself knows only line and column) and so that nesting is bounded before any
// loader recurses into it.
class PointerTracker {
public:
    explicit PointerTracker(const LoadContext& ctx) : ctx_(ctx) {}

    bool OnEvent(Json::parse_event_t event, const Json& parsed) {
        switch (event) {
        case Json::parse_event_t::object_start:
        case Json::parse_event_t::array_start:
            // Tested before the push, so 128 open levels pass and the next one fails, and
            // Pointer() names the container that would be too deep.
            if (levels_.size() >= kMaxDataNesting)
                ctx_.FailAt(Pointer(),
                            "nested deeper than " + std::to_string(kMaxDataNesting) + " levels");
            levels_.push_back({event == Json::parse_event_t::array_start, 0, false, {}});
            break;
        case Json::parse_event_t::key:
            levels_.back().hasKey = true;
            levels_.back().key = parsed.get_ref<const std::string&>();
            break;
        case Json::parse_event_t::object_end:
        case Json::parse_event_t::array_end:
            // A closed container is itself an element of the array around it, so the pop comes
            // before the count. In [[1], 2] the end of the inner array moves the outer index from
            // 0 to 1, and a failure at the 2 is reported as /1.
            levels_.pop_back();
            NextElement();
            break;
        case Json::parse_event_t::value:
            NextElement();
            break;
        }
        // True tells the parser to keep the value; false would drop it from the document.
        return true;
    }

    // Where the value being read sits.
    std::string Pointer() const {
        std::string out;
        for (const Level& level : levels_) {
            if (level.array) {
                out += '/';
                // An object that has not met a key yet adds no token, so the pointer then names
                // the object itself.
                out += std::to_string(level.index);
            } else if (level.hasKey) {
                out += '/';
                out += EscapePointerToken(level.key);
            }
        }
        return out;
    }

private:
    struct Level {
        bool array;
        std::size_t index;
        bool hasKey;
        std::string key;
    };

    // The index is that of the next element to come. In [1, 1e400] the 1 moves it to 1, and the
    // number that fails raises no event, so the pointer is /1.
    void NextElement() {
        if (!levels_.empty() && levels_.back().array)
            ++levels_.back().index;
    }

    const LoadContext& ctx_;
    std::vector<Level> levels_;
};

// The library's message without its "[json.exception.parse_error.101] " tag.
std::string WithoutTag(const nlohmann::json::exception& e) {
    std::string_view what = e.what();
    if (const auto end = what.find("] "); what.starts_with('[') && end != what.npos)
        what.remove_prefix(end + 2);
    return std::string(what);
}

} // namespace

bool IsDataPath(std::string_view path) {
    if (path.empty() || path.find('\\') != std::string_view::npos)
        return false;
    // Checks the parts between slashes one by one. A leading, doubled or trailing slash yields an
    // empty part, so "/a", "a//b" and "a/" are refused while "a/b" passes.
    for (std::size_t start = 0;;) {
        const std::size_t slash = path.find('/', start);
        const std::string_view part = path.substr(start, slash - start);
        if (part.empty() || part == "." || part == "..")
            return false;
        if (slash == std::string_view::npos)
            return true;
        start = slash + 1;
    }
}

std::optional<std::string> DataFileProblem(const std::filesystem::path& file) {
    std::error_code code;
    const std::filesystem::file_status status = std::filesystem::status(file, code);
    // Tested before the error code, since a missing file may set that too and would then be
    // reported with the system's text.
    if (status.type() == std::filesystem::file_type::not_found)
        return std::string(kFileNotFound);
    if (code)
        return code.message();
    if (status.type() != std::filesystem::file_type::regular)
        return "not a regular file";
    return std::nullopt;
}

Json ParseDataDocument(std::string_view text, const LoadContext& ctx) {
    PointerTracker tracker(ctx);
    try {
        return Json::parse(text, [&tracker](int, Json::parse_event_t event, Json& parsed) {
            return tracker.OnEvent(event, parsed);
        });
    } catch (const Json::parse_error& e) {
        // Line and column place a syntax error better than the last complete value.
        ctx.Fail("invalid JSON: " + WithoutTag(e));
    } catch (const Json::exception& e) {
        // Must follow the parse_error handler, as this base class would catch syntax errors too.
        // It takes the rest, such as numbers out of range, whose messages need the tracker's
        // pointer for a place.
        ctx.FailAt(tracker.Pointer(), WithoutTag(e));
    }
}

Json ReadDataDocument(const std::filesystem::path& root, const LoadContext& ctx) {
    const std::filesystem::path full = root / ctx.file();
    if (const std::optional<std::string> problem = DataFileProblem(full))
        ctx.Fail(*problem == kFileNotFound ? "file not found" : *problem);
    const std::optional<std::string> text = ReadFileText(full);
    if (!text)
        ctx.Fail("cannot be read");
    return ParseDataDocument(*text, ctx);
}

} // namespace engine
