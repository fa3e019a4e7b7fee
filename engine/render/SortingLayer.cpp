/*
 * Holds the process-wide list of layer names, where a name's position is its id, and a version
 * that rises with each replacement. LoadFile checks a whole JSON file before passing the names to
 * SetNames, so a rejected file leaves both list and version untouched.
 */
#include "engine/render/SortingLayer.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/core/FileSystem.h"
#include "engine/log/Log.h"

namespace engine {

namespace {

struct Table {
    std::vector<std::string> names = SortingLayer::DefaultNames();
    // Starts above 0, the value renderers use for an id not yet resolved.
    std::uint32_t version = 1;
};

// Built on first call, so code running during static initialisation can use the table too.
Table& State() {
    static Table table;
    return table;
}

} // namespace

std::vector<std::string> SortingLayer::DefaultNames() {
    return {"Default", "Background", "Enemies", "Player", "Bullets", "Effects", "UI"};
}

const std::vector<std::string>& SortingLayer::names() {
    return State().names;
}

// An empty list becomes just "Default", so id 0 exists. References from names() or IDToName must
// not be kept across this call.
void SortingLayer::SetNames(std::vector<std::string> names) {
    Table& table = State();
    if (names.empty())
        names.push_back("Default");
    table.names = std::move(names);
    ++table.version;
}

// A linear search; in the default table "Player" gives 3.
int SortingLayer::NameToID(std::string_view name) {
    const auto& list = names();
    const auto it = std::find(list.begin(), list.end(), name);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

const std::string& SortingLayer::IDToName(int id) {
    static const std::string none;
    const auto& list = names();
    return id >= 0 && id < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(id)]
                                                         : none;
}

std::uint32_t SortingLayer::version() {
    return State().version;
}

bool SortingLayer::LoadFile(const std::filesystem::path& path) {
    std::error_code ec;
    // The error_code overload does not throw, and a failed check counts as a missing file.
    if (!std::filesystem::exists(path, ec))
        return false;
    std::string error;
    const auto text = ReadFileText(path, &error);
    const auto fail = [&](std::string_view why) {
        Log::Error("Cannot read sorting layers from '{0}': {1}", path.string(), why);
        return false;
    };
    if (!text)
        return fail(error);
    // With exceptions turned off, bad JSON comes back as a discarded value, tested next.
    const nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
    if (doc.is_discarded())
        return fail("not valid JSON");
    const nlohmann::json* list = &doc;
    if (doc.is_object()) {
        const auto it = doc.find("layers");
        if (it == doc.end())
            return fail("expected an array of names or {\"layers\": [...]}");
        list = &*it;
    }
    if (!list->is_array() || list->empty())
        return fail("expected a non-empty array of names");
    std::vector<std::string> names;
    // Duplicates are refused because NameToID finds only the first match, leaving the second id
    // out of reach by name.
    std::set<std::string, std::less<>> seen;
    for (const auto& item : *list) {
        if (!item.is_string() || item.get_ref<const std::string&>().empty())
            return fail("every layer name must be a non-empty string");
        const auto& name = item.get_ref<const std::string&>();
        if (!seen.insert(name).second)
            return fail("layer '" + name + "' is listed twice");
        names.push_back(name);
    }
    // Renderers with an unknown layer name fall back to id 0, so that slot has to be "Default".
    if (names.front() != "Default")
        return fail("the first layer must be \"Default\"");
    SetNames(std::move(names));
    return true;
}

} // namespace engine
