// A gamepad through SDL itself: a virtual game controller (so SDL's controller mapping turns
// its buttons and sticks into ours) plugged in, pressed, pushed, pulled out and plugged again.

#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>

#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/SdlInputSource.h"
#include "tests/support/TestWorld.h"
#include "tests/support/VirtualPad.h"

namespace engine::test {
namespace {

// Puts an InputSystem with a real SDL source into a test world. Tests change the virtual pad, run
// a frame to let the system take in the change, and then ask the system for its state.
class InputGamepad : public ::testing::Test {
protected:
    void SetUp() override {
        auto sdl = SdlInputSource::Create();
        // Skipping in SetUp also skips the test body, so the tests can use input without checking
        // it for null.
        if (!sdl)
            GTEST_SKIP() << "SDL's controller subsystem cannot start here";
        // The system is handed over to the world through the unique_ptr; input merely points at it
        // and must not outlive tw.
        input = static_cast<InputSystem*>(
            tw->AddSystem(std::make_unique<InputSystem>(tw.world(), std::move(sdl))));
        tw.Frame();
    }

    TestWorld tw;
    InputSystem* input = nullptr;
};

TEST_F(InputGamepad, PadButtonsAndSticksReachTheNamedButtonsAndAxes) {
    VirtualPad pad;
    ASSERT_TRUE(pad.ok()) << SDL_GetError();
    tw.Frame();
    ASSERT_TRUE(input->gamepadConnected()) << "SDL maps the virtual pad as a game controller";

    struct Case {
        SDL_GameControllerButton button;
        const char* named;
    };
    const Case buttons[] = {
        {SDL_CONTROLLER_BUTTON_A, "Fire"},      {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, "Charge"},
        {SDL_CONTROLLER_BUTTON_X, "Bomb"},      {SDL_CONTROLLER_BUTTON_Y, "Super"},
        {SDL_CONTROLLER_BUTTON_START, "Pause"},
    };
    for (const Case& c : buttons) {
        SCOPED_TRACE(c.named);
        // The down and up states belong to the frame in which the change is seen, so press and
        // release get a frame of their own, and the button is up again before the next case.
        pad.Button(c.button, true);
        tw.Frame();
        EXPECT_TRUE(input->GetButtonDown(c.named));
        EXPECT_TRUE(input->GetButton(c.named));
        pad.Button(c.button, false);
        tw.Frame();
        EXPECT_TRUE(input->GetButtonUp(c.named));
        EXPECT_FALSE(input->GetButton(c.named));
    }

    struct Push {
        const char* name;
        SDL_GameControllerAxis axis;
        Sint16 value;
        SDL_GameControllerButton dpad; // SDL_CONTROLLER_BUTTON_INVALID: the stick alone
        float horizontal;
        float vertical;
    };
    // SDL's vertical axis grows downwards, so -32768 is a full push up and must read as +1. A
    // value of 3000 is about 0.09 of full travel and must read as exactly rest. The d-pad rows
    // leave the stick at 0 and must drive the same two axes.
    const Push pushes[] = {
        {"stick right", SDL_CONTROLLER_AXIS_LEFTX, 32767, SDL_CONTROLLER_BUTTON_INVALID, 1, 0},
        {"stick up", SDL_CONTROLLER_AXIS_LEFTY, -32768, SDL_CONTROLLER_BUTTON_INVALID, 0, 1},
        {"stick inside the dead zone", SDL_CONTROLLER_AXIS_LEFTX, 3000,
         SDL_CONTROLLER_BUTTON_INVALID, 0, 0},
        {"d-pad left", SDL_CONTROLLER_AXIS_LEFTX, 0, SDL_CONTROLLER_BUTTON_DPAD_LEFT, -1, 0},
        {"d-pad down", SDL_CONTROLLER_AXIS_LEFTX, 0, SDL_CONTROLLER_BUTTON_DPAD_DOWN, 0, -1},
    };
    for (const Push& p : pushes) {
        SCOPED_TRACE(p.name);
        pad.Axis(p.axis, p.value);
        if (p.dpad != SDL_CONTROLLER_BUTTON_INVALID)
            pad.Button(p.dpad, true);
        tw.Frame();
        EXPECT_NEAR(input->GetAxisRaw("Horizontal"), p.horizontal, 1e-3f);
        EXPECT_NEAR(input->GetAxisRaw("Vertical"), p.vertical, 1e-3f);
        // Stick and d-pad both return to rest and a frame passes, so that a push cannot leak into
        // the next case.
        pad.Axis(p.axis, 0);
        if (p.dpad != SDL_CONTROLLER_BUTTON_INVALID)
            pad.Button(p.dpad, false);
        tw.Frame();
    }
}

TEST_F(InputGamepad, PullingThePadOutLetsGoOfItsButtonsAndPluggingItBackWorks) {
    {
        VirtualPad pad;
        ASSERT_TRUE(pad.ok()) << SDL_GetError();
        tw.Frame();
        pad.Button(SDL_CONTROLLER_BUTTON_A, true);
        pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
        tw.Frame();
        ASSERT_TRUE(input->GetButton("Fire"));
        // The test sends no release for the button or the stick; the system has to let go of them
        // itself when the pad disappears.
        pad.Unplug();
        tw.Frame();
        EXPECT_FALSE(input->gamepadConnected());
        EXPECT_TRUE(input->GetButtonUp("Fire")) << "a pad pulled out while held lets go";
        EXPECT_FALSE(input->GetButton("Fire"));
        EXPECT_EQ(input->GetAxisRaw("Horizontal"), 0);
    }
    VirtualPad again;
    ASSERT_TRUE(again.ok()) << SDL_GetError();
    tw.Frame();
    EXPECT_TRUE(input->gamepadConnected());
    again.Button(SDL_CONTROLLER_BUTTON_A, true);
    tw.Frame();
    // A press counts as new only if Fire was up before, so this also shows that nothing of the
    // first pad's held button remained.
    EXPECT_TRUE(input->GetButtonDown("Fire"));
}

} // namespace
} // namespace engine::test
