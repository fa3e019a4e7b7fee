// The UI showcase on a real (virtual) display: the window draws with its colours where its
// layout puts them, a click on the advert button opens the simulated advert over it, and its
// close button closes it.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/DataStore.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/AdvertPanel.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSavedGamePresenter.h"
#include "tests/support/ColorNear.h"
#include "tests/support/TestWorld.h"

namespace engine::test {

namespace {

using namespace engine::ui;

// Turns 0xRRGGBB into an opaque colour with channels from 0 to 1: 0x3d5a80 has the bytes 61, 90
// and 128, giving about 0.24, 0.35 and 0.50.
Color Hex(unsigned rgb) {
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f,
            static_cast<float>((rgb >> 8) & 0xFF) / 255.0f, static_cast<float>(rgb & 0xFF) / 255.0f,
            1.0f};
}

// Puts together a world with rendering, input, platform and UI systems and loads the UI showcase
// into it. Tests find elements by path, turn them into screen points with ScreenPoint(), and then
// either read pixels there or touch them with Tap().
class UiShowcase : public ::testing::Test {
protected:
    UiShowcase() {
        RenderConfig config;
        config.width = 540;
        config.height = 960;
        config.title = "Vexa UI showcase test";
        render_ = static_cast<RenderSystem*>(tw->AddSystem(CreateRenderSystem(tw.world(), config)));
        input_ = &CreateInputSystem(tw.world(), true);
        CreatePlatformSystem(tw.world(), false, tw.persistentFolder());
        InstallDesktopPresenters(tw.world());
        CreateUiSystem(tw.world());
        auto store = std::make_unique<DataStore>(tw.world(), TestWorld::DataRoot());
        // The store loads its project before it is handed over as the scene source, and LoadScene
        // needs that source in place to find the scene by name.
        store->LoadProject();
        tw->SetSceneSource(std::move(store));
        tw->LoadScene("ui-showcase");
        // The camera comes with the scene, so it can be looked up only after the load.
        camera_ = tw->Find("Main Camera")->GetComponent<Camera>();
    }

    // The screen point in the middle of an element, or at its middle height `fromLeft` pixels
    // right of its left edge (left of it when negative).
    glm::vec2 ScreenPoint(std::string_view path, std::optional<float> fromLeft = std::nullopt) {
        const auto corners = tw->Find(path)->GetComponent<RectTransform>()->GetWorldCorners();
        // Corners 0 and 2 are diagonal opposites, enough to give both the edges and the middle.
        const glm::vec2 lo(camera_->WorldToScreenPoint(corners[0]));
        const glm::vec2 hi(camera_->WorldToScreenPoint(corners[2]));
        // For an element spanning x 40 to 500, no offset gives 270, an offset of 10 gives 50, and
        // -10 gives 30, which is outside it.
        return {fromLeft ? lo.x + *fromLeft : (lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f};
    }
    static Color Pixel(const engine::Image& frame, glm::vec2 screen) {
        // Screen points have y going up and image rows go down, so the row is counted back from
        // the last one.
        return frame.GetPixel(static_cast<int>(screen.x),
                              frame.height() - 1 - static_cast<int>(screen.y));
    }
    // Press and release fall in separate frames, so the UI sees the touch held in one frame and
    // let go in the next. Both use touch id 1 and the same point, which makes it a tap and not a
    // drag.
    void Tap(glm::vec2 at) {
        input_->scripted()->TouchBegin(1, at);
        tw.Frame();
        input_->scripted()->TouchEnd(1, at);
        tw.Frame();
    }

    // Declared before the pointers, so it is ready when the constructor body fills them in. They
    // own nothing and are good only as long as this world.
    TestWorld tw;
    RenderSystem* render_;
    InputSystem* input_;
    Camera* camera_;
};

// Samples spots whose colours are known from the layout, mostly close to an element's left edge,
// then counts light pixels to show that the title's text is there too.
TEST_F(UiShowcase, TheWindowDrawsWhereItsLayoutPutsIt) {
    ASSERT_EQ(render_->backend().name(), "sdl") << "run under xvfb-run";
    tw.Frames(3);
    const engine::Image frame = render_->CaptureFrame();
    ASSERT_EQ(frame.width(), 540);
    // A pixel near the frame's top left corner, outside the window's panel.
    EXPECT_TRUE(ColorNear(frame.GetPixel(5, 5), Hex(0x0a0f1c))) << "the camera's background";
    EXPECT_TRUE(
        ColorNear(Pixel(frame, ScreenPoint("ShowcaseWindow/Window/Header", 10)), Hex(0x3d5a80)))
        << "the header bar";
    EXPECT_TRUE(
        ColorNear(Pixel(frame, ScreenPoint("ShowcaseWindow/Window/Strip", 20)), Hex(0x132037)))
        << "the strip's background";
    EXPECT_TRUE(
        ColorNear(Pixel(frame, ScreenPoint("ShowcaseWindow/Window/Header", -10)), Hex(0x1c2740)))
        << "the window's panel, left of the header";
    EXPECT_TRUE(
        ColorNear(Pixel(frame, ScreenPoint("ShowcaseWindow/Window/Grid/Cell1")), Hex(0x1b4965)))
        << "the grid's first cell";

    // The title's letters: light pixels inside the header bar.
    const glm::vec2 lo = ScreenPoint("ShowcaseWindow/Window/Header", 0);
    // The scan starts at the header's left edge and stops the same distance from the frame's right
    // edge, which fits a header centred across the frame: with lo.x at 40 it covers x 40 to 499.
    // It takes 31 rows around the header's middle height.
    int light = 0;
    for (int x = static_cast<int>(lo.x); x < frame.width() - static_cast<int>(lo.x); ++x)
        for (int dy = -15; dy <= 15; ++dy) {
            const Color c = Pixel(frame, {static_cast<float>(x), lo.y + static_cast<float>(dy)});
            // The condition adds 1 for a pixel with all three channels above 0.8 and 0 otherwise.
            light += c.r > 0.8f && c.g > 0.8f && c.b > 0.8f;
        }
    EXPECT_GT(light, 200) << "the title is drawn";
}

// Follows the advert from the tap that opens it to the tap that closes it early, and checks the
// backdrop, the title and the status line the window shows afterwards.
TEST_F(UiShowcase, TheAdvertButtonOpensTheSimulatedAdvertOverTheWindow) {
    ASSERT_EQ(render_->backend().name(), "sdl") << "run under xvfb-run";
    tw.Frames(2);
    // The spot is worked out once and read before and after, so a change in its colour comes from
    // what is drawn over it.
    const glm::vec2 header = ScreenPoint("ShowcaseWindow/Window/Header", 10);
    const Color before = Pixel(render_->CaptureFrame(), header);
    Tap(ScreenPoint("ShowcaseWindow/Window/Buttons/Advert"));
    AdvertPanel* advert = nullptr;
    // The simulated advert loads on a thread of its own, in real time.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The limit uses the real clock because world time moves only when the test runs a frame. The
    // assignment inside the condition keeps the panel once it is found.
    while (!(advert = tw->FindObjectOfType<AdvertPanel>()) &&
           std::chrono::steady_clock::now() < deadline) {
        // The sleep gives the loading thread real time, and the frame after it lets the world act
        // on what has finished.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        tw.Frame();
    }
    ASSERT_NE(advert, nullptr) << "the advert panel opened";
    tw.Frames(2);
    const Color after = Pixel(render_->CaptureFrame(), header);
    // At most a quarter of the brightness may remain: a header of 0x3d5a80 sums to about 1.09, so
    // the limit is about 0.27.
    EXPECT_LT(after.r + after.g + after.b, 0.25f * (before.r + before.g + before.b))
        << "the backdrop darkens the window";
    EXPECT_EQ(advert->titleText->text, "Rewarded advert");

    const auto corners = advert->closeButton->GetComponent<RectTransform>()->GetWorldCorners();
    // The average of two opposite corners is the button's centre. ScreenPoint() would not do here,
    // since it sends corners through the camera and these are already in screen pixels.
    Tap((glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f); // an overlay: world is screen
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    Text* status = tw->Find("ShowcaseWindow/Window/Counters/Status")->GetComponent<Text>();
    // The Text is looked up once, but its content is read again each round, as the message changes
    // only after the closing has been handled in some later frame.
    while (status->text != "Advert closed early: no reward" &&
           std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        tw.Frame();
    }
    // The loop also ends on a timeout, so the message is checked again here.
    EXPECT_EQ(status->text, "Advert closed early: no reward");
    EXPECT_EQ(tw->FindObjectOfType<AdvertPanel>(), nullptr);
}

} // namespace

} // namespace engine::test
