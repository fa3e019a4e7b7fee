// The UI showcase driven from the keyboard in a real (virtual) window: xdotool types arrow keys
// and Enter into the window on the private X server, the keys come through SDL and the input
// layer, the focus ring shows around the focused button and Enter presses it. The frame with the
// ring is saved as ui_focus_ring.png in the test sandbox, for a person to look at.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/data/DataStore.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/sdl/SdlRenderBackend.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiNavigator.h"
#include "tests/support/TestWorld.h"
#include "tests/support/UiSystems.h"

// Last: the X11 headers it pulls in define macros (None, Status, ...) that clash with our names.
#include <SDL_syswm.h>

namespace engine::test {

namespace {

using namespace engine::ui;

bool Xdo(const std::string& arguments) {
    return std::system(("xdotool " + arguments + " >/dev/null 2>&1").c_str()) == 0;
}

class UiFocusWindow : public ::testing::Test {
protected:
    void SetUp() override {
        RenderConfig config;
        config.width = 540;
        config.height = 960;
        config.title = "Vexa UI focus test";
        render_ = static_cast<RenderSystem*>(tw->AddSystem(CreateRenderSystem(tw.world(), config)));
        ASSERT_EQ(render_->backend().name(), "sdl") << "run under xvfb-run";
        if (!Xdo("version"))
            GTEST_SKIP() << "xdotool is missing (scripts/setup installs it)";
        CreateInputSystem(tw.world(), false, TestWorld::DataRoot());
        LoadUiShowcase(tw);
        camera_ = tw->Find("Main Camera")->GetComponent<Camera>();

        auto* backend = dynamic_cast<SdlRenderBackend*>(&render_->backend());
        ASSERT_NE(backend, nullptr);
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        ASSERT_EQ(SDL_GetWindowWMInfo(backend->sdlWindow(), &info), SDL_TRUE) << SDL_GetError();
        window_ = std::to_string(static_cast<unsigned long>(info.info.x11.window));
        ASSERT_TRUE(Xdo("windowfocus --sync " + window_));
        tw.Frames(5);
    }

    // One key typed into the window, and frames for it to arrive and be let go.
    void Key(const std::string& name) {
        ASSERT_TRUE(Xdo("key " + name));
        tw.Frames(4);
    }
    std::string Focused() const {
        Button* b = UiNavigator::For(&const_cast<TestWorld&>(tw).world())->focused();
        return b ? b->gameObject().name() : "";
    }
    // A pixel at the element's middle height, `outside` screen pixels left of its left edge
    // (right of its right edge when negative).
    Color Beside(const engine::Image& frame, std::string_view path, float outside) {
        const auto corners = tw->Find(path)->GetComponent<RectTransform>()->GetWorldCorners();
        const glm::vec2 lo(camera_->WorldToScreenPoint(corners[0]));
        const glm::vec2 hi(camera_->WorldToScreenPoint(corners[2]));
        const float x = outside > 0 ? lo.x - outside : hi.x - outside;
        return frame.GetPixel(static_cast<int>(x),
                              frame.height() - 1 - static_cast<int>((lo.y + hi.y) * 0.5f));
    }

    TestWorld tw;
    RenderSystem* render_ = nullptr;
    Camera* camera_ = nullptr;
    std::string window_;
};

bool Yellow(const Color& c) {
    return c.r > 0.75f && c.g > 0.6f && c.b < 0.45f;
}

TEST_F(UiFocusWindow, ArrowKeysMoveTheRingAndEnterPressesTheFocusedButton) {
    const std::string click = "ShowcaseWindow/Window/Buttons/Click";
    const engine::Image before = render_->CaptureFrame();
    // The ring's bright stroke lies 3 to 9 canvas units outside the button, at 0.75 pixels per
    // unit or more on this screen.
    EXPECT_FALSE(Yellow(Beside(before, click, 4))) << "no ring before a key";

    Key("Right");
    EXPECT_EQ(Focused(), "Click") << "the first key shows the focus on the top-left button";
    for (const char* key : {"Right", "Right", "Right", "Left"})
        Key(key);
    EXPECT_EQ(Focused(), "Advert") << "the disabled button is skipped; the last Right stays";
    Key("Left");
    ASSERT_EQ(Focused(), "Click");

    const engine::Image frame = render_->CaptureFrame();
    const std::filesystem::path shot =
        std::filesystem::path(std::getenv("VEXA_TEST_SANDBOX") ? std::getenv("VEXA_TEST_SANDBOX")
                                                               : ".") /
        "ui_focus_ring.png";
    std::string error;
    EXPECT_TRUE(frame.SavePng(shot, &error)) << error;
    EXPECT_TRUE(Yellow(Beside(frame, click, 4))) << "the ring left of the focused button";
    EXPECT_TRUE(Yellow(Beside(frame, click, -4))) << "and right of it";
    EXPECT_FALSE(Yellow(Beside(frame, "ShowcaseWindow/Window/Buttons/SavedGames", -4)))
        << "and none around the others";

    Text* counter = tw->Find("ShowcaseWindow/Window/Counters/Counter")->GetComponent<Text>();
    Key("Return");
    EXPECT_EQ(counter->text, "Clicked 1×");
    Key("KP_Enter");
    EXPECT_EQ(counter->text, "Clicked 2×") << "the keypad's Enter presses too";
}

} // namespace

} // namespace engine::test
