#pragma once

// The lines that test probes write as their hooks run (e.g. "<object>.<hook>"), which a test
// takes in order and compares.

#include <string>
#include <utility>
#include <vector>

namespace engine::test {

using Lines = std::vector<std::string>;

inline Lines& Journal() {
    static Lines journal;
    return journal;
}

// The lines written so far; the journal starts empty again.
inline Lines TakeJournal() {
    Lines out = std::move(Journal());
    Journal().clear();
    return out;
}

} // namespace engine::test
