/*
 * Builds the list of named buttons, either from a fixed table or from the "buttons" list of a
 * parsed input document. Parse checks the list as a whole, hands its entries one by one to
 * ParseOne and refuses a name that is already taken. The first fault ends the parse with an
 * exception, so a caller gets a full list or none.
 */
#include "engine/input/InputButton.h"

#include <nlohmann/json.hpp>

#include "engine/input/InputJson.h"

namespace engine {

using namespace input_json;

std::vector<InputButton> InputButton::Defaults() {
    // Buttons may share a device: pad A feeds both Fire and Submit, so one press raises both.
    return {
        {"Fire", {Key::Space, Key::Z}, {GamepadButton::A}, {0}},
        {"Charge", {Key::X}, {GamepadButton::RightShoulder}, {1}},
        {"Bomb", {Key::B}, {GamepadButton::X}, {}},
        {"Super", {Key::V}, {GamepadButton::Y}, {}},
        {"Pause", {Key::P}, {GamepadButton::Start}, {}},
        {"Submit", {Key::Return, Key::KeypadEnter}, {GamepadButton::A}, {}},
        {"Cancel", {Key::Escape}, {GamepadButton::B}, {}},
        {"FocusNext", {Key::Tab}, {GamepadButton::RightShoulder}, {}},
        {"FocusPrevious", {}, {GamepadButton::LeftShoulder}, {}},
    };
}

namespace {

InputButton ParseOne(const nlohmann::json& b, std::string_view file, const std::string& base) {
    if (!b.is_object())
        Fail(file, base, "expected an object");
    InputButton button;
    // An unknown field is an error, so a misspelt one is reported. Absent lists stay empty.
    for (auto it = b.begin(); it != b.end(); ++it) {
        const std::string path = base + "/" + it.key();
        if (it.key() == "name")
            button.name = ReadName(it.value(), file, path);
        else if (it.key() == "keys")
            button.keys = ReadKeys(it.value(), file, path);
        else if (it.key() == "gamepadButtons")
            button.gamepadButtons = ReadPadButtons(it.value(), file, path);
        else if (it.key() == "mouseButtons")
            button.mouseButtons = ReadMouseButtons(it.value(), file, path);
        else
            Fail(file, path, "unknown field");
    }
    // ReadName refuses an empty string, so an empty name here means the field was absent.
    if (button.name.empty())
        Fail(file, base + "/name", "missing");
    return button;
}

} // namespace

std::vector<InputButton> InputButton::Parse(const nlohmann::json& json, std::string_view file) {
    if (!json.is_object())
        Fail(file, "/", "expected an object");
    const auto list = json.find("buttons");
    if (list == json.end())
        return {};
    if (!list->is_array())
        Fail(file, "/buttons", "expected a list of buttons");
    // InputSystem::SetButtons cuts a longer list without a message, so the limit is reported here.
    if (list->size() > static_cast<std::size_t>(kMaxButtons))
        Fail(file, "/buttons", "at most " + std::to_string(kMaxButtons) + " buttons");
    std::vector<InputButton> buttons;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const std::string base = "/buttons/" + std::to_string(i);
        InputButton button = ParseOne((*list)[i], file, base);
        // InputSystem::FindButton returns the first match, so a second entry of the same name
        // could not be found by name.
        for (const InputButton& other : buttons)
            if (other.name == button.name)
                Fail(file, base + "/name", "duplicate button '" + button.name + "'");
        buttons.push_back(std::move(button));
    }
    return buttons;
}

} // namespace engine
