#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "fuzz/FuzzTarget.h"
#include "game/persistence/StoredJson.h"

namespace Vexa::fuzz {

// Fills a fresh Record from `text` through `fill(text, record)`, as the game reads its file.
// The documented failures (text that is not JSON, a value of the wrong form) end the input.
// What was read must then be written so that it reads back the same: the game saves what it
// loaded, and a text that reads back differently is a save that fails its check or loses data.
template <class Record, class Fill> void CheckStoredRoundTrip(std::string_view text, Fill fill) {
    Record record;
    try {
        fill(text, record);
    } catch (const StoredJsonError&) {
        return;
    } catch (const nlohmann::json::exception&) {
        return;
    }
    const std::string written = ToStoredText(record);
    Record again;
    try {
        fill(written, again);
    } catch (const std::exception& e) {
        throw FuzzFinding("the written text does not read back (" + std::string(e.what()) +
                          "): " + written);
    }
    if (const std::string rewritten = ToStoredText(again); rewritten != written)
        throw FuzzFinding("the written text reads back differently:\n" + written + "\n" +
                          rewritten);
}

} // namespace Vexa::fuzz
