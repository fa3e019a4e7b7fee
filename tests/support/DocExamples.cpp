/*
 * Reads fenced blocks out of Markdown and puts JSON examples into a temporary data folder.
 * FencedBlocks walks the lines once, remembering the latest heading, and ReadFence splits each
 * opening fence into language, file and pointer. ApplyExample later uses that file and pointer to
 * choose between writing the text whole and merging it into a document already in the folder.
 */
#include "tests/support/DocExamples.h"

#include <fstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "tests/support/TempDataRoot.h"

namespace engine::test {

namespace {

std::string Trimmed(const std::string& text) {
    // Stripping '\r' keeps headings and fence words the same for files with Windows line endings.
    const auto begin = text.find_first_not_of(" \t\r");
    if (begin == std::string::npos)
        return {};
    return text.substr(begin, text.find_last_not_of(" \t\r") - begin + 1);
}

// "```json templates/a.json#/children": the language, then "<file>" or "<file>#<pointer>".
void ReadFence(const std::string& fence, DocBlock& out) {
    const std::string info = Trimmed(fence.substr(3));
    const auto space = info.find(' ');
    // Without a space the position is npos, so substr takes the whole text: "sh" gives the
    // language "sh" and leaves file and pointer empty.
    out.language = info.substr(0, space);
    if (space == std::string::npos)
        return;
    const std::string target = Trimmed(info.substr(space));
    const auto hash = target.find('#');
    out.file = target.substr(0, hash);
    if (hash != std::string::npos)
        out.pointer = target.substr(hash + 1);
}

// The ordered JSON type keeps members in the order they were written, so a merged file retains its
// layout of keys. The parser's message is prefixed with `what` to tell which text failed.
nlohmann::ordered_json Parse(const std::string& text, const std::string& what) {
    try {
        return nlohmann::ordered_json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        throw std::runtime_error(what + ": " + e.what());
    }
}

} // namespace

std::string DocBlock::Where() const {
    return doc + ":" + std::to_string(line) + " (" + section + ")";
}

std::vector<DocBlock> FencedBlocks(const std::filesystem::path& markdown) {
    std::ifstream in(markdown);
    if (!in)
        throw std::runtime_error("cannot read " + markdown.string());
    std::vector<DocBlock> out;
    std::string section;
    bool inBlock = false;
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        // The same marker opens and closes a block, so the flag simply flips. It is tested at
        // column one; an indented fence is not recognised.
        if (line.starts_with("```")) {
            inBlock = !inBlock;
            if (inBlock) {
                DocBlock& block = out.emplace_back();
                block.doc = markdown.string();
                block.line = number;
                block.section = section;
                ReadFence(line, block);
            }
        } else if (inBlock) {
            // Comes before the heading check, so a shell comment starting with '#' inside a block
            // is kept as text and does not change the section.
            out.back().text += line + "\n";
        } else if (line.starts_with("#")) {
            section = Trimmed(line.substr(line.find_first_not_of('#')));
        }
    }
    return out;
}

void ApplyExample(const TempDataRoot& root, const DocBlock& block) {
    if (block.pointer.empty()) {
        root.Write(block.file, block.text);
        return;
    }
    const nlohmann::ordered_json fragment = Parse(block.text, block.Where());
    nlohmann::ordered_json doc = Parse(root.Read(block.file), block.file);
    const nlohmann::ordered_json::json_pointer at(block.pointer);
    // Must precede the access below: operator[] on a non-const document would create the missing
    // place as null instead of reporting it.
    if (!doc.contains(at))
        throw std::runtime_error(block.Where() + ": " + block.file + " has nothing at " +
                                 block.pointer);
    nlohmann::ordered_json& target = doc[at];
    // Members are set one level deep: a key that already exists has its value replaced whole, not
    // merged. Arrays grow at the end, so [a, b] with the fragment [c] becomes [a, b, c].
    if (target.is_object() && fragment.is_object())
        for (const auto& [key, value] : fragment.items())
            target[key] = value;
    else if (target.is_array() && fragment.is_array())
        target.insert(target.end(), fragment.begin(), fragment.end());
    else
        throw std::runtime_error(block.Where() + ": the fragment and " + block.file +
                                 block.pointer + " are not both objects or both arrays");
    root.Write(block.file, doc.dump(2));
}

} // namespace engine::test
