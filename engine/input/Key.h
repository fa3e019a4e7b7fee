#pragma once

#include "engine/log/EnumNames.h"

namespace engine {

// Keyboard keys the game can ask about, independent of the backend's codes. Data (axis
// definitions, replays) names them by these enumerator names.
// clang-format off
enum class Key {
    None,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    UpArrow, DownArrow, LeftArrow, RightArrow,
    Space, Escape, Return, Backspace, Tab,
    LeftShift, RightShift, LeftControl, RightControl,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    // Appended: key codes are kept by recordings.
    KeypadEnter,
    Count
};
// clang-format on
ENGINE_ENUM_NAMES(Key, None, A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X,
                  Y, Z, Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8,
                  Alpha9, UpArrow, DownArrow, LeftArrow, RightArrow, Space, Escape, Return,
                  Backspace, Tab, LeftShift, RightShift, LeftControl, RightControl, F1, F2, F3, F4,
                  F5, F6, F7, F8, F9, F10, F11, F12, KeypadEnter);

// Buttons of a gamepad in the common dual-stick layout (A is the bottom face button).
// clang-format off
enum class GamepadButton {
    A, B, X, Y, Back, Guide, Start, LeftStick, RightStick, LeftShoulder, RightShoulder,
    DpadUp, DpadDown, DpadLeft, DpadRight,
    Count
};
// clang-format on
ENGINE_ENUM_NAMES(GamepadButton, A, B, X, Y, Back, Guide, Start, LeftStick, RightStick,
                  LeftShoulder, RightShoulder, DpadUp, DpadDown, DpadLeft, DpadRight);

// Stick axes run from -1 to 1 with y positive downwards (as the devices report it); triggers
// run from 0 to 1.
enum class GamepadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };
ENGINE_ENUM_NAMES(GamepadAxis, LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger);

inline constexpr int kKeyCount = static_cast<int>(Key::Count);
inline constexpr int kGamepadButtonCount = static_cast<int>(GamepadButton::Count);
inline constexpr int kGamepadAxisCount = static_cast<int>(GamepadAxis::Count);
// Left, right, middle and two extra buttons.
inline constexpr int kMouseButtonCount = 5;

} // namespace engine
