#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>

#include "engine/input/Key.h"
#include "engine/log/EnumNames.h"

namespace engine {

enum class InputEventType {
    Key,          // code: Key; down
    MouseMove,    // position
    MouseButton,  // code: button index; down
    FingerDown,   // finger: the source's finger number; position
    FingerMove,   // finger; position
    FingerUp,     // finger; position
    FingerCancel, // finger; position
    PadButton,    // code: GamepadButton; down
    PadAxis,      // code: GamepadAxis; value
    PadConnected, // down: connected or gone
    Axis,         // axis: name; value (a virtual stick on a named axis, for bots and replays)
    ScreenSize,   // position: width and height in pixels
    Button,       // axis: the button's name; down (a script holding a named button)
};
ENGINE_ENUM_NAMES(InputEventType, Key, MouseMove, MouseButton, FingerDown, FingerMove, FingerUp,
                  FingerCancel, PadButton, PadAxis, PadConnected, Axis, ScreenSize, Button);

// One raw happening reported by an input source. Sources, replays and recordings all speak
// this form, so a recorded run plays back through the same path as live input.
struct InputEvent {
    InputEventType type = InputEventType::Key;
    int code = 0;
    bool down = false;
    std::int64_t finger = 0;
    glm::vec2 position{0, 0};
    float value = 0;
    std::string axis;

    static InputEvent KeyEvent(Key key, bool down);
    static InputEvent Mouse(glm::vec2 position);
    static InputEvent MouseButtonEvent(int button, bool down);
    static InputEvent Finger(InputEventType type, std::int64_t finger, glm::vec2 position);
    static InputEvent PadButtonEvent(GamepadButton button, bool down);
    static InputEvent PadAxisEvent(GamepadAxis axis, float value);
    static InputEvent PadConnectedEvent(bool connected);
    static InputEvent AxisEvent(std::string name, float value);
    static InputEvent Screen(glm::vec2 size);
    static InputEvent NamedButton(std::string name, bool down);
};

// One line of a replay: {"frame": 12, "type": "Key", "key": "Space", "down": true}.
// Fields by type: Key (key, down), MouseMove (position), MouseButton (button, down),
// Finger* (finger, position), PadButton (button name, down), PadAxis (axis name, value),
// PadConnected (down), Axis (axis, value), ScreenSize (position: [width, height]),
// Button (button: the name, down).
std::string ToJsonLine(std::int64_t frame, const InputEvent& event);
// Throws DataError naming `source`, the line number and the field at fault.
void ParseJsonLine(std::string_view line, std::string_view source, int lineNumber,
                   std::int64_t& frame, InputEvent& event);

} // namespace engine
