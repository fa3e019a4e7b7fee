#pragma once

#include <string_view>

#include <glm/vec2.hpp>

#include "engine/input/Key.h"
#include "engine/input/Touch.h"

namespace engine {

class InputSystem;

// Static access to the input of the current world. Without an input system every query reads
// as nothing pressed. Inside a physics step the answers are the step's (see InputSystem).
class Input {
public:
    static InputSystem* system();

    static bool GetKey(Key key);
    static bool GetKeyDown(Key key);
    static bool GetKeyUp(Key key);
    static bool anyKey();
    static bool anyKeyDown();

    static float GetAxis(std::string_view name);
    static float GetAxisRaw(std::string_view name);

    // Named buttons of data/project/input.json ("Fire", "Bomb", ...).
    static bool GetButton(std::string_view name);
    static bool GetButtonDown(std::string_view name);
    static bool GetButtonUp(std::string_view name);

    static glm::vec2 mousePosition();
    // 0 left, 1 right, 2 middle.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);

    static int touchCount();
    static Touch GetTouch(int index);
    static bool multiTouchEnabled();
    static void SetMultiTouchEnabled(bool enabled);

    static bool GetBackKeyDown();

    static bool gamepadConnected();
    static bool GetGamepadButton(GamepadButton button);
    static bool GetGamepadButtonDown(GamepadButton button);
    static bool GetGamepadButtonUp(GamepadButton button);
    static float GetGamepadAxis(GamepadAxis axis);
    // Motor strengths in [0, 1].
    static void Rumble(float low, float high, int milliseconds);

    static glm::vec2 screenSize();
};

} // namespace engine
