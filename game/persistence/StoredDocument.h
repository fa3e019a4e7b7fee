#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace Vexa {

// Deeper than any stored record goes; a deeper text is refused as broken.
inline constexpr std::size_t kMaxStoredDepth = 64;

// A parsed stored text, complete or as far as it could be read.
struct StoredDocument {
    // Null when nothing at all could be read.
    nlohmann::ordered_json json;
    // What is wrong with the text; nullopt when it is a whole JSON text.
    std::optional<std::string> error;
};

// Parses `text` without throwing. A text that is not JSON (cut short by an interrupted copy, or
// damaged) or that nests deeper than kMaxStoredDepth still gives what was read before the fault:
// every value read completely, and the objects and arrays still open there with their complete
// members. A number running into the end of the text is left out, as its digits may be cut.
StoredDocument ParseStoredText(std::string_view text);

} // namespace Vexa
