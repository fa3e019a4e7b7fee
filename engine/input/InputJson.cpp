/*
 * Loads the input settings document and reads single values out of it, turning whatever does not
 * fit into a DataError. Callers pass the JSON path of the value along with it, and Fail puts file,
 * path and reason into one message. The list readers extend that path with the element's index and
 * stop at the first bad element, so a returned list is complete.
 */
#include "engine/input/InputJson.h"

#include <nlohmann/json.hpp>

#include "engine/core/DataError.h"
#include "engine/core/FileSystem.h"

namespace engine::input_json {

nlohmann::json LoadDocument(const std::filesystem::path& file, std::string_view shownAs) {
    std::string error;
    const auto text = ReadFileText(file, &error);
    if (!text)
        throw DataError(std::string(shownAs) + ": cannot be read");
    nlohmann::json json = nlohmann::json::parse(*text, nullptr, false);
    // An empty file ends up here too. The kind of the root value is not checked, so a file holding
    // just [] passes and is left to the parsers that take the document.
    if (json.is_discarded())
        throw DataError(std::string(shownAs) + ": invalid JSON");
    return json;
}

// Gives messages such as "project/input.json: /buttons/2/name: missing". It does not return, so
// callers carry on after a failed check without an else.
void Fail(std::string_view file, const std::string& path, const std::string& what) {
    throw DataError(std::string(file) + ": " + path + ": " + what);
}

float ReadFloat(const nlohmann::json& v, std::string_view file, const std::string& path) {
    if (!v.is_number())
        Fail(file, path, "expected a number");
    return v.get<float>();
}

bool ReadBool(const nlohmann::json& v, std::string_view file, const std::string& path) {
    if (!v.is_boolean())
        Fail(file, path, "expected true or false");
    return v.get<bool>();
}

std::string ReadName(const nlohmann::json& v, std::string_view file, const std::string& path) {
    if (!v.is_string() || v.get<std::string>().empty())
        Fail(file, path, "expected a non-empty string");
    return v.get<std::string>();
}

namespace {

// A list of enumerator names; `None` and `Count` are no real members.
template <NamedEnum E>
std::vector<E> ReadNames(const nlohmann::json& v, std::string_view file, const std::string& path,
                         std::string_view what) {
    if (!v.is_array())
        Fail(file, path, "expected a list of " + std::string(what) + " names");
    std::vector<E> out;
    for (std::size_t i = 0; i < v.size(); ++i) {
        const std::string at = path + "/" + std::to_string(i);
        if (!v[i].is_string())
            Fail(file, at, "expected a " + std::string(what) + " name");
        const std::string name = v[i].get<std::string>();
        // These two are refused before the lookup, so they get the same "unknown" message as a
        // misspelt name.
        auto value = name == "None" || name == "Count" ? std::nullopt : EnumFromName<E>(name);
        if (!value)
            Fail(file, at, "unknown " + std::string(what) + " '" + name + "'");
        // Order and repeats are kept; an empty list gives an empty result.
        out.push_back(*value);
    }
    return out;
}

} // namespace

std::vector<Key> ReadKeys(const nlohmann::json& v, std::string_view file, const std::string& path) {
    return ReadNames<Key>(v, file, path, "key");
}

std::vector<GamepadButton> ReadPadButtons(const nlohmann::json& v, std::string_view file,
                                          const std::string& path) {
    return ReadNames<GamepadButton>(v, file, path, "gamepad button");
}

std::vector<int> ReadMouseButtons(const nlohmann::json& v, std::string_view file,
                                  const std::string& path) {
    if (!v.is_array())
        Fail(file, path, "expected a list of mouse button numbers");
    std::vector<int> out;
    for (std::size_t i = 0; i < v.size(); ++i) {
        // InputSystem::RefreshButtons uses these numbers as slot indexes without a check of its
        // own, so the range has to hold from here on.
        if (!v[i].is_number_integer() || v[i].get<int>() < 0 ||
            v[i].get<int>() >= kMouseButtonCount)
            Fail(file, path + "/" + std::to_string(i),
                 "expected a mouse button number from 0 to " +
                     std::to_string(kMouseButtonCount - 1));
        out.push_back(v[i].get<int>());
    }
    return out;
}

} // namespace engine::input_json
