/*
 * Supplies the built-in input axes and reads axis lists from JSON. Load passes the parsed document
 * to Parse, which checks it strictly and reports the first problem with its path in the document.
 * Parse starts from an empty list and never merges in Defaults, so a file has to list each axis it
 * wants.
 */
#include "engine/input/InputAxis.h"

#include <nlohmann/json.hpp>

#include "engine/core/DataError.h"
#include "engine/core/FileSystem.h"
#include "engine/input/InputJson.h"

namespace engine {

// The two menu axes start as copies of the movement axes, so a change to the gamepad bindings or
// to invert above the copies reaches them too.
std::vector<InputAxis> InputAxis::Defaults() {
    InputAxis horizontal;
    horizontal.name = "Horizontal";
    horizontal.negative = {Key::LeftArrow, Key::A};
    horizontal.positive = {Key::RightArrow, Key::D};
    horizontal.gamepadNegative = {GamepadButton::DpadLeft};
    horizontal.gamepadPositive = {GamepadButton::DpadRight};
    horizontal.gamepadAxis = GamepadAxis::LeftX;
    InputAxis vertical;
    vertical.name = "Vertical";
    vertical.negative = {Key::DownArrow, Key::S};
    vertical.positive = {Key::UpArrow, Key::W};
    vertical.gamepadNegative = {GamepadButton::DpadDown};
    vertical.gamepadPositive = {GamepadButton::DpadUp};
    vertical.gamepadAxis = GamepadAxis::LeftY;
    vertical.invert = true;
    // Menus move focus with these: no letter keys, which a menu may want for itself.
    InputAxis uiHorizontal = horizontal;
    // The key lists are replaced as a whole, which drops A and D; the D-pad, the stick and the
    // other settings stay as copied.
    uiHorizontal.name = "UiHorizontal";
    uiHorizontal.negative = {Key::LeftArrow};
    uiHorizontal.positive = {Key::RightArrow};
    InputAxis uiVertical = vertical;
    uiVertical.name = "UiVertical";
    uiVertical.negative = {Key::DownArrow};
    uiVertical.positive = {Key::UpArrow};
    return {horizontal, vertical, uiHorizontal, uiVertical};
}

using namespace input_json;

std::vector<InputAxis> InputAxis::Parse(const nlohmann::json& json, std::string_view file) {
    if (!json.is_object())
        Fail(file, "/", "expected an object");
    // Unknown keys are rejected so that a misspelling such as "axis" is reported. "buttons" is let
    // through but not read here.
    for (auto it = json.begin(); it != json.end(); ++it)
        if (it.key() != "axes" && it.key() != "buttons")
            Fail(file, "/" + it.key(), "unknown field");
    auto axesIt = json.find("axes");
    // The list is required, but it may be empty, which yields no axes.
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
        // A new object for each entry: a field the entry leaves out keeps the default of
        // InputAxis, not the value of the entry before.
        InputAxis axis;
        for (auto it = a.begin(); it != a.end(); ++it) {
            const std::string& key = it.key();
            const std::string path = base + "/" + key;
            const nlohmann::json& v = it.value();
            if (key == "name") {
                axis.name = ReadName(v, file, path);
            } else if (key == "negative") {
                axis.negative = ReadKeys(v, file, path);
            } else if (key == "positive") {
                axis.positive = ReadKeys(v, file, path);
            } else if (key == "gamepadNegative") {
                axis.gamepadNegative = ReadPadButtons(v, file, path);
            } else if (key == "gamepadPositive") {
                axis.gamepadPositive = ReadPadButtons(v, file, path);
            } else if (key == "gamepadAxis") {
                // An explicit null means no gamepad axis, the same as clearing the optional;
                // continue moves on to the next field.
                if (v.is_null()) {
                    axis.gamepadAxis.reset();
                    continue;
                }
                // A value that isn't a string becomes nullopt, so it shares the error below with
                // unknown names.
                auto pad =
                    v.is_string() ? EnumFromName<GamepadAxis>(v.get<std::string>()) : std::nullopt;
                // Count is an enumerator too, so its name could be matched; it is refused as it is
                // not an axis.
                if (!pad || *pad == GamepadAxis::Count)
                    Fail(file, path, "expected a gamepad axis name (LeftX, LeftY, ...)");
                axis.gamepadAxis = *pad;
            } else if (key == "invert") {
                axis.invert = ReadBool(v, file, path);
            } else if (key == "deadZone") {
                axis.deadZone = ReadFloat(v, file, path);
                // 0 is allowed and turns up as no dead zone; 1 is refused because it would cover
                // the full range of a stick.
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
        // Checked after the loop because fields may come in any order and "name" may be absent
        // altogether.
        if (axis.name.empty())
            Fail(file, base + "/name", "missing");
        // Only earlier entries are in the list, so the error lands on the repeat: if entries 0 and
        // 2 share a name, it names "/axes/2/name". The comparison is exact, so names differing in
        // case are distinct.
        for (const auto& other : axes)
            if (other.name == axis.name)
                Fail(file, base + "/name", "duplicate axis '" + axis.name + "'");
        axes.push_back(std::move(axis));
    }
    return axes;
}

// The document is loaded from file, while shownAs is the name that errors from Parse display.
std::vector<InputAxis> InputAxis::Load(const std::filesystem::path& file,
                                       std::string_view shownAs) {
    return Parse(LoadDocument(file, shownAs), shownAs);
}

} // namespace engine
