#include "engine/input/InputAxis.h"

#include <nlohmann/json.hpp>

#include "engine/core/DataError.h"
#include "engine/core/FileSystem.h"

namespace engine {

std::vector<InputAxis> InputAxis::Defaults() {
    InputAxis horizontal;
    horizontal.name = "Horizontal";
    horizontal.negative = {Key::LeftArrow, Key::A};
    horizontal.positive = {Key::RightArrow, Key::D};
    horizontal.gamepadAxis = GamepadAxis::LeftX;
    InputAxis vertical;
    vertical.name = "Vertical";
    vertical.negative = {Key::DownArrow, Key::S};
    vertical.positive = {Key::UpArrow, Key::W};
    vertical.gamepadAxis = GamepadAxis::LeftY;
    vertical.invert = true;
    return {horizontal, vertical};
}

namespace {

[[noreturn]] void Fail(std::string_view file, const std::string& path, const std::string& what) {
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

std::vector<Key> ReadKeys(const nlohmann::json& v, std::string_view file, const std::string& path) {
    if (!v.is_array())
        Fail(file, path, "expected a list of key names");
    std::vector<Key> keys;
    for (std::size_t i = 0; i < v.size(); ++i) {
        const std::string at = path + "/" + std::to_string(i);
        if (!v[i].is_string())
            Fail(file, at, "expected a key name");
        auto key = EnumFromName<Key>(v[i].get<std::string>());
        if (!key || *key == Key::None || *key == Key::Count)
            Fail(file, at, "unknown key '" + v[i].get<std::string>() + "'");
        keys.push_back(*key);
    }
    return keys;
}

} // namespace

std::vector<InputAxis> InputAxis::Parse(const nlohmann::json& json, std::string_view file) {
    if (!json.is_object())
        Fail(file, "/", "expected an object");
    for (auto it = json.begin(); it != json.end(); ++it)
        if (it.key() != "axes")
            Fail(file, "/" + it.key(), "unknown field");
    auto axesIt = json.find("axes");
    if (axesIt == json.end())
        Fail(file, "/axes", "missing");
    if (!axesIt->is_array())
        Fail(file, "/axes", "expected a list of axes");
    std::vector<InputAxis> axes;
    for (std::size_t i = 0; i < axesIt->size(); ++i) {
        const nlohmann::json& a = (*axesIt)[i];
        const std::string base = "/axes/" + std::to_string(i);
        if (!a.is_object())
            Fail(file, base, "expected an object");
        InputAxis axis;
        for (auto it = a.begin(); it != a.end(); ++it) {
            const std::string& key = it.key();
            const std::string path = base + "/" + key;
            const nlohmann::json& v = it.value();
            if (key == "name") {
                if (!v.is_string() || v.get<std::string>().empty())
                    Fail(file, path, "expected a non-empty string");
                axis.name = v.get<std::string>();
            } else if (key == "negative") {
                axis.negative = ReadKeys(v, file, path);
            } else if (key == "positive") {
                axis.positive = ReadKeys(v, file, path);
            } else if (key == "gamepadAxis") {
                if (v.is_null()) {
                    axis.gamepadAxis.reset();
                    continue;
                }
                auto pad =
                    v.is_string() ? EnumFromName<GamepadAxis>(v.get<std::string>()) : std::nullopt;
                if (!pad || *pad == GamepadAxis::Count)
                    Fail(file, path, "expected a gamepad axis name (LeftX, LeftY, ...)");
                axis.gamepadAxis = *pad;
            } else if (key == "invert") {
                axis.invert = ReadBool(v, file, path);
            } else if (key == "deadZone") {
                axis.deadZone = ReadFloat(v, file, path);
                if (axis.deadZone < 0 || axis.deadZone >= 1)
                    Fail(file, path, "expected a value in [0, 1)");
            } else if (key == "sensitivity") {
                axis.sensitivity = ReadFloat(v, file, path);
            } else if (key == "gravity") {
                axis.gravity = ReadFloat(v, file, path);
            } else if (key == "snap") {
                axis.snap = ReadBool(v, file, path);
            } else {
                Fail(file, path, "unknown field");
            }
        }
        if (axis.name.empty())
            Fail(file, base + "/name", "missing");
        for (const auto& other : axes)
            if (other.name == axis.name)
                Fail(file, base + "/name", "duplicate axis '" + axis.name + "'");
        axes.push_back(std::move(axis));
    }
    return axes;
}

std::vector<InputAxis> InputAxis::Load(const std::filesystem::path& file,
                                       std::string_view shownAs) {
    std::string error;
    const auto text = ReadFileText(file, &error);
    if (!text)
        throw DataError(std::string(shownAs) + ": cannot be read");
    const nlohmann::json json = nlohmann::json::parse(*text, nullptr, false);
    if (json.is_discarded())
        throw DataError(std::string(shownAs) + ": invalid JSON");
    return Parse(json, shownAs);
}

} // namespace engine
