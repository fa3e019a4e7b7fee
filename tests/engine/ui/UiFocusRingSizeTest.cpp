// The focus ring drawn by the software renderer on the smallest and the largest phone screens
// the game is laid out for: a frame a few pixels thick around the focused button, in
// proportion on both. The frames are saved as ui_focus_ring_<width>x<height>.png in the test
// sandbox, for a person to look at.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/data/DataStore.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiNavigator.h"
#include "tests/support/TestWorld.h"
#include "tests/support/UiSystems.h"

namespace engine::test {

namespace {

using namespace engine::ui;

bool Yellow(const Color& c) {
    return c.r > 0.75f && c.g > 0.6f && c.b < 0.45f;
}

TEST(UiFocusRingSize, TheRingIsAClearFrameOnSmallAndLargeScreens) {
    struct Case {
        int width, height;
        int minThickness, maxThickness;
    };
    for (const Case c : {Case{360, 640, 3, 8}, Case{1440, 2560, 6, 16}}) {
        TestWorld tw;
        RenderConfig config;
        config.headless = true;
        config.offscreen = true;
        config.width = c.width;
        config.height = c.height;
        config.dataRoot = TestWorld::DataRoot();
        auto* render =
            static_cast<RenderSystem*>(tw->AddSystem(CreateRenderSystem(tw.world(), config)));
        InputSystem& input = CreateInputSystem(tw.world(), true, TestWorld::DataRoot());
        LoadUiShowcase(tw);
        tw.Frames(2);
        input.scripted()->PressKey(Key::Tab);
        tw.Frames(2);
        Button* focused = UiNavigator::For(&tw.world())->focused();
        ASSERT_NE(focused, nullptr);
        const engine::Image frame = render->CaptureFrame();
        ASSERT_EQ(frame.width(), c.width);
        const char* sandbox = std::getenv("VEXA_TEST_SANDBOX");
        const std::string name =
            "ui_focus_ring_" + std::to_string(c.width) + "x" + std::to_string(c.height) + ".png";
        std::string error;
        EXPECT_TRUE(frame.SavePng(std::filesystem::path(sandbox ? sandbox : ".") / name, &error))
            << error;

        // Outwards from the button's left edge at its middle height: the ring's bright stroke.
        const Camera* camera = tw->Find("Main Camera")->GetComponent<Camera>();
        const auto corners = focused->GetComponent<RectTransform>()->GetWorldCorners();
        const glm::vec2 lo(camera->WorldToScreenPoint(corners[0]));
        const glm::vec2 hi(camera->WorldToScreenPoint(corners[2]));
        const int row = frame.height() - 1 - static_cast<int>((lo.y + hi.y) * 0.5f);
        int thickness = 0;
        for (int x = static_cast<int>(lo.x); x >= 0 && x > lo.x - c.width / 20; --x)
            thickness += Yellow(frame.GetPixel(x, row));
        EXPECT_GE(thickness, c.minThickness) << c.width << "x" << c.height;
        EXPECT_LE(thickness, c.maxThickness) << c.width << "x" << c.height;
    }
}

} // namespace
} // namespace engine::test
