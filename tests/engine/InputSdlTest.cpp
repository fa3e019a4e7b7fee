// The SDL input source, fed synthetic events through SDL's own queue (no window needed).

#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/input/InputSystem.h"
#include "engine/input/SdlInputSource.h"
#include "tests/support/TestWorld.h"

namespace engine::test {

TEST(InputSdl, ScancodesMapToKeys) {
    // SDL numbers the digit keys 1 to 9 and then 0, so 0 needs care of its own, and both ends of
    // that run are listed. The back key of mobile devices acts as Escape, and a key without a
    // counterpart gives None.
    const std::pair<int, Key> cases[] = {
        {SDL_SCANCODE_A, Key::A},
        {SDL_SCANCODE_Z, Key::Z},
        {SDL_SCANCODE_1, Key::Alpha1},
        {SDL_SCANCODE_9, Key::Alpha9},
        {SDL_SCANCODE_0, Key::Alpha0},
        {SDL_SCANCODE_F1, Key::F1},
        {SDL_SCANCODE_F12, Key::F12},
        {SDL_SCANCODE_UP, Key::UpArrow},
        {SDL_SCANCODE_LEFT, Key::LeftArrow},
        {SDL_SCANCODE_AC_BACK, Key::Escape},
        {SDL_SCANCODE_KP_ENTER, Key::KeypadEnter},
        {SDL_SCANCODE_RCTRL, Key::RightControl},
        {SDL_SCANCODE_CAPSLOCK, Key::None},
    };
    for (const auto& [scancode, key] : cases)
        EXPECT_EQ(KeyFromScancode(scancode), key) << SDL_GetScancodeName(SDL_Scancode(scancode));
}

TEST(InputSdl, QueueEventsBecomeInputAndQuitEndsTheLoop) {
    auto source = SdlInputSource::Create();
    if (!source)
        GTEST_SKIP() << "SDL events cannot start here";
    TestWorld tw;
    auto* input = static_cast<InputSystem*>(
        tw->AddSystem(std::make_unique<InputSystem>(tw.world(), std::move(source))));
    // Events that SDL queued while starting are thrown away, so the frames below see just the
    // events pushed here.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);

    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = SDL_SCANCODE_SPACE;
    // SDL copies the event into its queue, so e can be changed and pushed again further down.
    SDL_PushEvent(&e);
    tw.Frame();
    EXPECT_TRUE(input->GetKeyDown(Key::Space));

    e.key.repeat = 1; // held keys repeat: not a new press
    SDL_PushEvent(&e);
    SDL_Event touchMouse{};
    touchMouse.type = SDL_MOUSEBUTTONDOWN;
    touchMouse.button.button = SDL_BUTTON_LEFT;
    touchMouse.button.which = SDL_TOUCH_MOUSEID; // SDL's copy of a finger
    SDL_PushEvent(&touchMouse);
    tw.Frame();
    EXPECT_FALSE(input->GetKeyDown(Key::Space));
    // No key release was pushed, so Space still counts as held although it is no longer newly
    // pressed.
    EXPECT_TRUE(input->GetKey(Key::Space));
    EXPECT_FALSE(input->GetMouseButton(0));

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    // Pushing the event merely queues it; the request appears once a frame has read the queue.
    EXPECT_FALSE(tw->quitRequested());
    tw.Frame();
    EXPECT_TRUE(tw->quitRequested());
}

} // namespace engine::test
