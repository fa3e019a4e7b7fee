/*
 * Drains SDL's event queue and turns it into the engine's input events, opening and closing game
 * controllers as they come and go. Create starts the SDL subsystems before the object exists, and
 * the destructor closes the pads and then stops them. Quit and pause events go straight to the
 * world instead of into the output list. The screen size and mouse position are cached so that
 * only changes are reported, and finger positions are scaled by the cached window size. Buttons,
 * axes and rumble use the first pad in the list; the others wait for their turn.
 */
#include "engine/input/SdlInputSource.h"

#include <SDL.h>
#include <algorithm>

#include "engine/core/World.h"
#include "engine/log/Log.h"

namespace engine {

namespace {

// Start and quit use the same mask because SDL counts references per subsystem, and the two must
// balance.
constexpr Uint32 kSubsystems = SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER;

// The raw range is lopsided: -32768 / 32767 falls just below -1, so the clamp brings it back to
// -1. A raw 16384 gives about 0.5.
float StickValue(Sint16 raw) {
    return std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
}

// SDL numbers the middle button before the right one, so the index can't be had by subtracting. -1
// marks a button the engine has no slot for.
int MouseButtonIndex(Uint8 sdlButton) {
    switch (sdlButton) {
    case SDL_BUTTON_LEFT:
        return 0;
    case SDL_BUTTON_RIGHT:
        return 1;
    case SDL_BUTTON_MIDDLE:
        return 2;
    case SDL_BUTTON_X1:
        return 3;
    case SDL_BUTTON_X2:
        return 4;
    default:
        return -1;
    }
}

} // namespace

// Scancodes name physical key positions, so the keyboard layout has no effect here. The range
// checks rely on both enums listing letters, digits 1 to 9 and F1 to F12 without gaps: the
// scancode for C is 2 past A, which gives Key::C. Reordering Key inside one of these runs would
// break the mapping.
Key KeyFromScancode(int scancode) {
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
        return static_cast<Key>(static_cast<int>(Key::A) + (scancode - SDL_SCANCODE_A));
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9)
        return static_cast<Key>(static_cast<int>(Key::Alpha1) + (scancode - SDL_SCANCODE_1));
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12)
        return static_cast<Key>(static_cast<int>(Key::F1) + (scancode - SDL_SCANCODE_F1));
    switch (scancode) {
    // SDL places 0 after 9 while Key places Alpha0 before Alpha1, so 0 can't join the digit range
    // above.
    case SDL_SCANCODE_0:
        return Key::Alpha0;
    case SDL_SCANCODE_UP:
        return Key::UpArrow;
    case SDL_SCANCODE_DOWN:
        return Key::DownArrow;
    case SDL_SCANCODE_LEFT:
        return Key::LeftArrow;
    case SDL_SCANCODE_RIGHT:
        return Key::RightArrow;
    case SDL_SCANCODE_SPACE:
        return Key::Space;
    case SDL_SCANCODE_ESCAPE:
    // The back button of an Android device arrives as this code and so reads as Escape.
    case SDL_SCANCODE_AC_BACK:
        return Key::Escape;
    case SDL_SCANCODE_RETURN:
        return Key::Return;
    case SDL_SCANCODE_KP_ENTER:
        return Key::KeypadEnter;
    case SDL_SCANCODE_BACKSPACE:
        return Key::Backspace;
    case SDL_SCANCODE_TAB:
        return Key::Tab;
    case SDL_SCANCODE_LSHIFT:
        return Key::LeftShift;
    case SDL_SCANCODE_RSHIFT:
        return Key::RightShift;
    case SDL_SCANCODE_LCTRL:
        return Key::LeftControl;
    case SDL_SCANCODE_RCTRL:
        return Key::RightControl;
    default:
        return Key::None;
    }
}

// Returns null on failure, before any object exists, so the destructor never quits subsystems that
// did not start.
std::unique_ptr<SdlInputSource> SdlInputSource::Create() {
    if (SDL_InitSubSystem(kSubsystems) != 0) {
        Log::Error("Input: SDL could not start its event and controller subsystems: {0}",
                   SDL_GetError());
        return nullptr;
    }
    // Touch screens report fingers; mouse events SDL would derive from them are skipped below.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    return std::unique_ptr<SdlInputSource>(new SdlInputSource());
}

// Controllers are closed first, while the subsystem that owns their handles is still running.
SdlInputSource::~SdlInputSource() {
    for (const Pad& pad : pads_)
        SDL_GameControllerClose(pad.controller);
    SDL_QuitSubSystem(kSubsystems);
}

bool SdlInputSource::IsActivePad(std::int32_t instanceId) const {
    return !pads_.empty() && pads_.front().instanceId == instanceId;
}

// The device index is good only for opening, as it can shift when devices come and go. The
// instance id stays fixed while the device is connected and is what button, axis and removal
// events carry, so that is what gets stored.
void SdlInputSource::AddPad(int deviceIndex, std::vector<InputEvent>& out) {
    if (!SDL_IsGameController(deviceIndex))
        return;
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) {
        Log::Warning("Input: cannot open game controller {0}: {1}", deviceIndex, SDL_GetError());
        return;
    }
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    for (const Pad& pad : pads_)
        if (pad.instanceId == id) {
            SDL_GameControllerClose(controller); // opened twice: the handle is shared
            return;
        }
    pads_.push_back({controller, id});
    Log::Info("Input: game controller connected: {0}", SDL_GameControllerName(controller));
    // A second pad joins the list silently and is announced only if it becomes the first.
    if (pads_.size() == 1)
        out.push_back(InputEvent::PadConnectedEvent(true));
}

// With pads 7 and 9 connected, removing 7 sends a disconnect and then a connect, and 9 is now in
// front. Removing 9 instead sends nothing. An id that was never added is ignored.
void SdlInputSource::RemovePad(std::int32_t instanceId, std::vector<InputEvent>& out) {
    auto it = std::find_if(pads_.begin(), pads_.end(),
                           [instanceId](const Pad& p) { return p.instanceId == instanceId; });
    if (it == pads_.end())
        return;
    // Read before the erase, which invalidates the iterator.
    const bool wasActive = it == pads_.begin();
    SDL_GameControllerClose(it->controller);
    pads_.erase(it);
    Log::Info("Input: game controller disconnected");
    if (!wasActive)
        return;
    // The next pad (if any) takes over from a clean state.
    out.push_back(InputEvent::PadConnectedEvent(false));
    if (!pads_.empty())
        out.push_back(InputEvent::PadConnectedEvent(true));
}

void SdlInputSource::NoteWindow(std::uint32_t windowId) {
    // SDL uses id 0 for no window, so the last known window is kept.
    if (windowId != 0)
        windowId_ = windowId;
}

// Until an event has named a window, or once that window is gone, the focused one stands in. With
// no window at all the cached sizes stay as they are.
void SdlInputSource::ReportScreenSize(std::vector<InputEvent>& out) {
    SDL_Window* window = windowId_ ? SDL_GetWindowFromID(windowId_) : nullptr;
    if (!window)
        window = SDL_GetKeyboardFocus();
    if (!window)
        window = SDL_GetMouseFocus();
    if (!window)
        return;
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    // Stored even when the mapped screen size is unchanged, because finger positions are scaled by
    // the window and not by the mapped size.
    window_ = glm::vec2(static_cast<float>(w), static_cast<float>(h));
    const glm::vec2 size = mapping_.screenSize ? mapping_.screenSize() : window_;
    if (size != screen_) {
        screen_ = size;
        out.push_back(InputEvent::Screen(size));
    }
}

glm::vec2 SdlInputSource::ToScreen(glm::vec2 windowPoint) const {
    return mapping_.windowToScreen ? mapping_.windowToScreen(windowPoint) : windowPoint;
}

// The comparison is made after mapping, so window movement that maps to the same screen point
// sends no event.
void SdlInputSource::MouseAt(glm::vec2 windowPoint, std::vector<InputEvent>& out) {
    const glm::vec2 position = ToScreen(windowPoint);
    if (position == mouse_)
        return;
    mouse_ = position;
    out.push_back(InputEvent::Mouse(position));
}

// The size is reported first, so a change comes ahead of the events placed on that screen.
void SdlInputSource::Poll(World& world, std::vector<InputEvent>& out) {
    ReportScreenSize(out);
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            // The break leaves only the switch, so events still waiting in the queue are delivered
            // in this poll as well.
            world.Quit();
            break;
        // Going to the background (a phone's home key, a minimised window) and coming back.
        case SDL_APP_WILLENTERBACKGROUND:
            world.SendApplicationPause(true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            world.SendApplicationPause(false);
            break;
        case SDL_WINDOWEVENT:
            NoteWindow(e.window.windowID);
            // SDL sends this for resizes made by the user and by the program alike.
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                ReportScreenSize(out);
            else if (e.window.event == SDL_WINDOWEVENT_MINIMIZED)
                world.SendApplicationPause(true);
            else if (e.window.event == SDL_WINDOWEVENT_RESTORED)
                world.SendApplicationPause(false);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            NoteWindow(e.key.windowID);
            // Auto-repeat is dropped, so a held key gives a single press.
            if (e.key.repeat)
                break;
            const Key key = KeyFromScancode(e.key.keysym.scancode);
            if (key != Key::None)
                out.push_back(InputEvent::KeyEvent(key, e.type == SDL_KEYDOWN));
            break;
        }
        case SDL_MOUSEMOTION:
            NoteWindow(e.motion.windowID);
            if (e.motion.which == SDL_TOUCH_MOUSEID)
                break;
            MouseAt({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)}, out);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            NoteWindow(e.button.windowID);
            if (e.button.which == SDL_TOUCH_MOUSEID)
                break;
            const int button = MouseButtonIndex(e.button.button);
            if (button < 0)
                break;
            // The move goes out before the button, so a click is placed where it happened even
            // without a motion event before it.
            MouseAt({static_cast<float>(e.button.x), static_cast<float>(e.button.y)}, out);
            out.push_back(InputEvent::MouseButtonEvent(button, e.type == SDL_MOUSEBUTTONDOWN));
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Fingers that SDL makes up from the mouse are skipped, since the mouse events already
            // report them.
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID)
                break;
            NoteWindow(e.tfinger.windowID);
            // Finger coordinates are fractions of the window, so its size must be current before
            // scaling, and the window must be noted before it is measured. At 800 by 600, the
            // point (0.5, 0.25) becomes (400, 150) before mapping.
            ReportScreenSize(out);
            const glm::vec2 position = ToScreen({e.tfinger.x * window_.x, e.tfinger.y * window_.y});
            const InputEventType type = e.type == SDL_FINGERDOWN     ? InputEventType::FingerDown
                                        : e.type == SDL_FINGERMOTION ? InputEventType::FingerMove
                                                                     : InputEventType::FingerUp;
            out.push_back(InputEvent::Finger(type, e.tfinger.fingerId, position));
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            // `which` is a device index here but an instance id in the removal event below.
            AddPad(e.cdevice.which, out);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            RemovePad(e.cdevice.which, out);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            // Buttons past our last one, such as paddles, are dropped; the cast would otherwise
            // give a value with no enumerator.
            if (!IsActivePad(e.cbutton.which) || e.cbutton.button >= kGamepadButtonCount)
                break;
            // Our button order is SDL's for the buttons both know.
            out.push_back(InputEvent::PadButtonEvent(static_cast<GamepadButton>(e.cbutton.button),
                                                     e.type == SDL_CONTROLLERBUTTONDOWN));
            break;
        case SDL_CONTROLLERAXISMOTION:
            if (!IsActivePad(e.caxis.which) || e.caxis.axis >= kGamepadAxisCount)
                break;
            out.push_back(InputEvent::PadAxisEvent(static_cast<GamepadAxis>(e.caxis.axis),
                                                   StickValue(e.caxis.value)));
            break;
        default:
            break;
        }
    }
}

// Strengths from 0 to 1 map to SDL's 16-bit range, rounding down: 0.5 becomes 32767. Without a pad
// the request is dropped.
void SdlInputSource::Rumble(float low, float high, int milliseconds) {
    if (pads_.empty())
        return;
    SDL_GameControllerRumble(pads_.front().controller, static_cast<Uint16>(low * 0xFFFF),
                             static_cast<Uint16>(high * 0xFFFF), static_cast<Uint32>(milliseconds));
}

} // namespace engine
