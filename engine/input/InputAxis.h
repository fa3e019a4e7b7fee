#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/input/Key.h"

namespace engine {

// A named axis: keys and gamepad buttons (the d-pad) pull it to -1 or 1, a gamepad axis drives
// it directly.
struct InputAxis {
    std::string name;
    std::vector<Key> negative;
    std::vector<Key> positive;
    std::vector<GamepadButton> gamepadNegative;
    std::vector<GamepadButton> gamepadPositive;
    std::optional<GamepadAxis> gamepadAxis;
    // Flips the gamepad reading (sticks report y down; "Vertical" is up-positive).
    bool invert = false;
    // Stick readings below this magnitude count as 0; the rest is rescaled to [0, 1].
    float deadZone = 0.2f;
    // Units per second towards the keys' target, and back towards 0 once they are released.
    // 0 or less jumps at once.
    float sensitivity = 3;
    float gravity = 3;
    // Pressing the opposite direction starts from 0 instead of gliding through it.
    bool snap = true;

    // "Horizontal" (arrows, A/D, d-pad, left stick x) and "Vertical" (arrows, W/S, d-pad,
    // left stick y); "UiHorizontal" and "UiVertical" the same without the letter keys.
    static std::vector<InputAxis> Defaults();
    // The form of data/project/input.json: {"axes": [{"name": ..., "negative": [key names],
    // "positive": [...], "gamepadNegative": [gamepad button names], "gamepadPositive": [...],
    // "gamepadAxis": "LeftX", "invert": false, "deadZone": 0.2,
    // "sensitivity": 3, "gravity": 3, "snap": true}, ...]}. Throws DataError naming `file`
    // and the JSON path.
    static std::vector<InputAxis> Parse(const nlohmann::json& json, std::string_view file);
    // Reads and parses `file`; errors name it as `shownAs`.
    static std::vector<InputAxis> Load(const std::filesystem::path& file, std::string_view shownAs);
};

} // namespace engine
