#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/input/Key.h"

namespace engine {

// A named button ("Fire", "Bomb", ...): held while any of its keys, gamepad buttons or mouse
// buttons is held, or while a script holds it by name. Game code asks for the name, so the
// devices behind it are data.
struct InputButton {
    // The input system keeps button states beside the keys' own; more do not fit.
    static constexpr int kMaxButtons = 16;

    std::string name;
    std::vector<Key> keys;
    std::vector<GamepadButton> gamepadButtons;
    // 0 left, 1 right, 2 middle.
    std::vector<int> mouseButtons;

    // "Fire" (Space, Z, pad A, left mouse), "Charge" (X, pad right shoulder, right mouse),
    // "Bomb" (B, pad X), "Super" (V, pad Y), "Pause" (P, pad Start; Escape is the back key);
    // for menus "Submit" (Return, keypad Enter, pad A), "Cancel" (Escape, pad B), "FocusNext"
    // (Tab, pad right shoulder) and "FocusPrevious" (pad left shoulder; menus take Shift with
    // FocusNext as it too).
    static std::vector<InputButton> Defaults();
    // The "buttons" list of data/project/input.json: [{"name": "Fire", "keys": ["Space"],
    // "gamepadButtons": ["A"], "mouseButtons": [0]}, ...]; none without the list. Throws
    // DataError naming `file` and the JSON path.
    static std::vector<InputButton> Parse(const nlohmann::json& json, std::string_view file);
};

} // namespace engine
