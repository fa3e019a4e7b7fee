#pragma once

#include <SDL.h>

namespace engine::test {

// A virtual SDL game controller with every button and axis in SDL's own order: SDL maps it as
// a real pad, so the game-controller layer and hot-plugging are exercised. Unplugged when it
// goes.
class VirtualPad {
public:
    VirtualPad() {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "Vexa test pad";
        index_ = SDL_JoystickAttachVirtualEx(&desc);
        if (index_ >= 0)
            joystick_ = SDL_JoystickOpen(index_);
    }
    ~VirtualPad() { Unplug(); }
    bool ok() const { return joystick_ != nullptr; }

    void Button(SDL_GameControllerButton b, bool down) {
        SDL_JoystickSetVirtualButton(joystick_, b, down ? 1 : 0);
    }
    void Axis(SDL_GameControllerAxis a, Sint16 value) {
        SDL_JoystickSetVirtualAxis(joystick_, a, value);
    }
    void Unplug() {
        if (!joystick_)
            return;
        const SDL_JoystickID id = SDL_JoystickInstanceID(joystick_);
        SDL_JoystickClose(joystick_);
        joystick_ = nullptr;
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == id)
                SDL_JoystickDetachVirtual(i);
    }

private:
    int index_ = -1;
    SDL_Joystick* joystick_ = nullptr;
};

} // namespace engine::test
