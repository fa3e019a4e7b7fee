// The fighter steered in a real window as a person would: xdotool presses keys and drags the
// mouse in the game's window on the private X server, and the events come through SDL, the
// input layer and the desktop controller.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/Services.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/sdl/SdlRenderBackend.h"
#include "game/combat/FighterBase.h"
#include "game/combat/Player.h"
#include "game/control/ControllerDesktop.h"
#include "game/core/GameManager.h"
#include "tests/support/LevelStart.h"
#include "tests/support/SaveFolderScope.h"
#include "tests/support/TestWorld.h"
#include "tests/support/VirtualPad.h"

// Last: the X11 headers it pulls in define macros (None, Status, ...) that clash with our names.
#include <SDL_syswm.h>

namespace Vexa::test {
namespace {

// Runs xdotool with fixed arguments (and the window's number); true when it succeeded.
bool Xdo(const std::string& arguments) {
    // The call returns when xdotool has ended, but the game sees the input in the frames run
    // afterwards. One string may chain several xdotool commands.
    return std::system(("xdotool " + arguments + " >/dev/null 2>&1").c_str()) == 0;
}

// Each test gets a fresh world with level 1 running and the game's window focused. Input is sent
// from outside with Xdo, frames are then run so the game can take it in, and the fighter's
// position or the controller's state is compared.
class ControlsWindow : public ::testing::Test {
protected:
    void SetUp() override {
        // Saves are redirected before the services and the level start.
        saveFolder.Use(tw.persistentFolder());
        services = InstallServices(tw.world(), {}, engine::test::TestWorld::DataRoot());
        ASSERT_TRUE(services.windowed) << "this test runs under xvfb-run";
        if (!Xdo("version"))
            GTEST_SKIP() << "xdotool is missing (scripts/setup installs it)";
        ASSERT_TRUE(BootAndStartLevel(tw.world(), "level1"));
        tw.Frames(20);
        // Each lookup falls back to null, so a fighter that has not appeared fails the assertion
        // below instead of crashing.
        Player* player = GameManager::Instance ? GameManager::Instance->GetPlayer(0) : nullptr;
        fighter = player ? player->GetFighter() : nullptr;
        ASSERT_NE(fighter, nullptr);
        controller = dynamic_cast<ControllerDesktop*>(fighter->GetController());
        ASSERT_NE(controller, nullptr) << "a desktop build steers with the desktop controller";

        auto* backend = dynamic_cast<engine::SdlRenderBackend*>(&services.render->backend());
        ASSERT_NE(backend, nullptr);
        SDL_SysWMinfo info;
        // SDL reads the version from the struct to know its layout, so it must be filled in before
        // the query.
        SDL_VERSION(&info.version);
        ASSERT_EQ(SDL_GetWindowWMInfo(backend->sdlWindow(), &info), SDL_TRUE) << SDL_GetError();
        // The window information is a union; its x11 member may be read only for this subsystem.
        ASSERT_EQ(info.subsystem, SDL_SYSWM_X11);
        window = std::to_string(static_cast<unsigned long>(info.info.x11.window));
        // Key presses are sent without a window number and so go to whichever window has the
        // focus; --sync waits until it is this one.
        ASSERT_TRUE(Xdo("windowfocus --sync " + window));
        SDL_GetWindowSize(backend->sdlWindow(), &width, &height);
        tw.Frames(5);
    }

    float FighterX() { return fighter->GetAnchor()->transform().position().x; }

    // Before the world: its objects may save as they go away.
    SaveFolderScope saveFolder;
    // The world owns the fighter and its controller, so the plain pointers below are valid only
    // while it lives.
    engine::test::TestWorld tw;
    InstalledServices services;
    FighterBase* fighter = nullptr;
    ControllerDesktop* controller = nullptr;
    std::string window;
    int width = 0, height = 0;
};

TEST_F(ControlsWindow, ArrowKeysSteerAndSpaceFires) {
    const float start = FighterX();
    ASSERT_TRUE(Xdo("keydown Right"));
    // A key stays down between the two xdotool calls, so 30 frames of 1/60 second hold it for half
    // a second of game time.
    tw.Frames(30);
    ASSERT_TRUE(Xdo("keyup Right"));
    // The release has to be read before the position is taken as the start of the move to the
    // left.
    tw.Frames(5);
    const float right = FighterX();
    EXPECT_GT(right, start + 0.5f) << "half a second of the right arrow";
    ASSERT_TRUE(Xdo("keydown Left"));
    // Half as long as the push to the right, hence the smaller distance asked for, measured from
    // where that push ended.
    tw.Frames(15);
    ASSERT_TRUE(Xdo("keyup Left"));
    tw.Frames(5);
    EXPECT_LT(FighterX(), right - 0.3f);

    EXPECT_FALSE(controller->Firing());
    ASSERT_TRUE(Xdo("keydown space"));
    tw.Frames(5);
    EXPECT_TRUE(controller->Firing()) << "space held fires";
    // Space is still held here, so this checks that charging wins over firing.
    ASSERT_TRUE(Xdo("keydown x"));
    tw.Frames(5);
    EXPECT_FALSE(controller->Firing()) << "X held charges instead";
    EXPECT_TRUE(controller->Charging());
    ASSERT_TRUE(Xdo("keyup x keyup space"));
    tw.Frames(5);
    EXPECT_FALSE(controller->Firing());
    EXPECT_FALSE(controller->Charging());
}

TEST_F(ControlsWindow, ALeftButtonDragMovesTheFighterWithThePointerAndFires) {
    const int x = width / 2, y = height / 2;
    // Puts the pointer at the centre before the press, so the drag starts from a known place with
    // room on both sides.
    ASSERT_TRUE(
        Xdo("mousemove --window " + window + " " + std::to_string(x) + " " + std::to_string(y)));
    tw.Frames(3);
    const float start = FighterX();
    ASSERT_TRUE(Xdo("mousedown 1"));
    tw.Frames(3);
    EXPECT_TRUE(controller->Firing()) << "the left button fires";
    EXPECT_NEAR(FighterX(), start, 0.05f) << "pressing does not move it";
    // In a window 1000 pixels wide the pointer goes from 500 to 700 with the button still down.
    ASSERT_TRUE(Xdo("mousemove --window " + window + " " + std::to_string(x + width / 5) + " " +
                    std::to_string(y)));
    // Leaves the fighter two thirds of a second to follow the pointer.
    tw.Frames(40);
    const float dragged = FighterX();
    EXPECT_GT(dragged, start + 0.5f) << "a fifth of the window to the right";
    ASSERT_TRUE(Xdo("mouseup 1"));
    tw.Frames(3);
    EXPECT_FALSE(controller->Firing());
    // Takes the pointer back to the centre; if this counted as a drag, the fighter would return
    // with it.
    ASSERT_TRUE(
        Xdo("mousemove --window " + window + " " + std::to_string(x) + " " + std::to_string(y)));
    tw.Frames(20);
    EXPECT_NEAR(FighterX(), dragged, 0.05f) << "a pointer moved without the button is not a drag";
}

TEST_F(ControlsWindow, AGamepadPluggedInWhilePlayingSteersAndFires) {
    // Created after SetUp has started the level, so the game meets the pad as a newly connected
    // device; the frames below let it be noticed before any input is set.
    engine::test::VirtualPad pad;
    ASSERT_TRUE(pad.ok()) << SDL_GetError();
    tw.Frames(3);
    const float start = FighterX();
    // The lowest value of a signed 16-bit axis, the stick fully to the left.
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, -32768);
    pad.Button(SDL_CONTROLLER_BUTTON_A, true);
    tw.Frames(20);
    EXPECT_LT(FighterX(), start - 0.5f) << "the left stick pushed left";
    EXPECT_TRUE(controller->Firing()) << "A held fires";
    // A is still down at this point, and no release is sent for it. The destructor's own call to
    // Unplug then finds nothing left to close.
    pad.Unplug();
    tw.Frames(3);
    EXPECT_FALSE(controller->Firing()) << "a pad pulled out lets go of its buttons";
}

} // namespace
} // namespace Vexa::test
