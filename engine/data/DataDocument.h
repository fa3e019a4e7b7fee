#pragma once

#include <cstddef>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class LoadContext;

// Data files nest a few levels per object of a hierarchy; far deeper documents are broken or
// hostile, and the loaders walk them recursively.
inline constexpr std::size_t kMaxDataNesting = 128;

// A relative path that stays inside its folder: no empty, "." or ".." part, no backslash.
// Template and asset names (without ".json") and registered scene files are such paths.
bool IsDataPath(std::string_view path);

// Why `file` cannot be read as a data file: nullopt for a regular file, else kFileNotFound,
// "not a regular file" or the system's reason ("File name too long"). Never throws.
inline constexpr std::string_view kFileNotFound = "not found";
std::optional<std::string> DataFileProblem(const std::filesystem::path& file);

// Parses the text of `ctx`'s file. Every failure is a DataError naming the file: a syntax error
// with its line and column, a number beyond the range of a double ("1e400") and nesting deeper
// than kMaxDataNesting with the JSON pointer of the offending value.
nlohmann::json ParseDataDocument(std::string_view text, const LoadContext& ctx);

// Reads and parses `ctx`'s file below `root`; a missing file, one that is not a regular file and
// one that cannot be read fail through `ctx` too.
nlohmann::json ReadDataDocument(const std::filesystem::path& root, const LoadContext& ctx);

} // namespace engine
