/*
 * Cuts one text into named data files and keeps those whose path is allowed. A single pass over
 * the lines closes the current section at each marker and once more at the end. The returned texts
 * are views into the input, which must outlive them.
 */
#include "fuzz/DataArchive.h"

#include <array>

#include "engine/data/DataDocument.h"

namespace Vexa::fuzz {

namespace {

constexpr std::size_t kMaxPathLength = 160;

// Plain characters only, ".json" at the end, inside the data root.
bool IsPlainPath(std::string_view path) {
    if (path.size() > kMaxPathLength || !path.ends_with(".json"))
        return false;
    for (char c : path) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.' || c == '/';
        if (!plain)
            return false;
    }
    // Dots and slashes pass the character test, so a path such as "scenes/../x.json" is left for
    // IsDataPath to judge.
    return engine::IsDataPath(path);
}

} // namespace

bool IsArchiveDataFile(std::string_view path) {
    // Project files must match one of these names exactly, as no prefix below covers "project/".
    constexpr std::array<std::string_view, 3> kProject = {
        "project/layers.json", "project/tags.json", "project/scenes.json"};
    for (std::string_view file : kProject)
        if (path == file)
            return true;
    if (!IsPlainPath(path))
        return false;
    return path.starts_with("scenes/") || path.starts_with("templates/") ||
           path.starts_with("assets/");
}

std::vector<DataFile> SplitDataArchive(std::string_view input) {
    std::vector<DataFile> files;
    std::string path(kDefaultDataFile);
    std::size_t textStart = 0;
    const auto close = [&](std::size_t end) {
        if (IsArchiveDataFile(path))
            files.push_back({path, input.substr(textStart, end - textStart)});
    };
    for (std::size_t line = 0; line < input.size();) {
        std::size_t next = input.find('\n', line);
        // The newline belongs to its line; a last line without one ends at the input's size, which
        // also ends the loop.
        next = next == std::string_view::npos ? input.size() : next + 1;
        if (input.substr(line).starts_with(kDataFileMarker)) {
            // Text before the first marker is a file only when there is some.
            if (line > 0)
                close(line);
            std::string_view name =
                input.substr(line + kDataFileMarker.size(), next - line - kDataFileMarker.size());
            // Strips the line ending, "\r\n" included, which would otherwise fail the path check.
            while (!name.empty() && (name.back() == '\n' || name.back() == '\r'))
                name.remove_suffix(1);
            path = std::string(name);
            // For "=== scenes/a.json\n{}" the text starts at 18, and the final close stores "{}".
            textStart = next;
        }
        line = next;
    }
    // Also runs for empty input, which offers the default file with an empty text.
    close(input.size());
    return files;
}

} // namespace Vexa::fuzz
