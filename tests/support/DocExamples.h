#pragma once

// The fenced blocks of the Markdown docs. A JSON example is fenced as ```json <file> (a whole data
// file, relative to the data root) or ```json <file>#<pointer> (a fragment that goes into that
// file at the JSON pointer), so a test can put it where it belongs and load it through the real
// loader.

#include <filesystem>
#include <string>
#include <vector>

namespace engine::test {

class TempDataRoot;

struct DocBlock {
    std::string doc;      // the Markdown file, as given
    int line = 0;         // of the opening fence, from 1
    std::string section;  // the nearest heading above it
    std::string language; // the fence's first word ("json", "sh"); may be empty
    std::string file;     // the data file a JSON example belongs to; empty when it names none
    std::string pointer;  // empty for a whole file
    std::string text;

    // "data/README.md:120 (Levels)", for failure messages.
    std::string Where() const;
};

// Every fenced block of `markdown`, in order.
std::vector<DocBlock> FencedBlocks(const std::filesystem::path& markdown);

// Puts the JSON example `block` into `root`: writes the whole file, or merges the fragment into
// the file at its pointer (an object's members are set, an array's elements appended). Throws
// std::runtime_error on text that is not JSON or a pointer that does not fit the file.
void ApplyExample(const TempDataRoot& root, const DocBlock& block);

} // namespace engine::test
