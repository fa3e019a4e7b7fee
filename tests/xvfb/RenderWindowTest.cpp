// The SDL window backend on a real (virtual) X display: a small scene drawn into the window
// and its screenshot, letterboxing on resize, the close button, and the headless fallback.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <string>

#include <SDL.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldText.h"
#include "engine/render/sdl/SdlRenderBackend.h"
#include "tests/support/ColorNear.h"
#include "tests/support/TestWorld.h"

namespace engine::test {

namespace {

// The tests use it both as the camera's clear colour and as the colour expected where no sprite
// lies.
const Color kBackground{0.1f, 0.1f, 0.2f, 1.0f};

// SDL keeps process-wide state (its D-Bus connection among it) until SDL_Quit.
class SdlEnvironment final : public ::testing::Environment {
public:
    void TearDown() override { SDL_Quit(); }
};
// Registering in a namespace-scope initializer gets this done before the tests start. GoogleTest
// takes ownership of the environment and runs its TearDown after the last test.
const auto* const kSdlEnvironment = ::testing::AddGlobalTestEnvironment(new SdlEnvironment);

// Each test gets a fresh fixture, and so its own world. Open() must come first, because system_ is
// null until then and Sdl() reads it.
class RenderWindow : public ::testing::Test {
protected:
    RenderSystem& Open(int width = 270, int height = 480) {
        RenderConfig config;
        config.width = width;
        config.height = height;
        config.title = "Vexa render test";
        system_ = static_cast<RenderSystem*>(tw->AddSystem(CreateRenderSystem(tw.world(), config)));
        return *system_;
    }
    // The cast throws std::bad_cast when the backend is another one, so the tests check that the
    // backend's name is "sdl" before they call this.
    SdlRenderBackend& Sdl() { return dynamic_cast<SdlRenderBackend&>(system_->backend()); }

    Camera& AddCamera() {
        GameObject* object = tw->CreateGameObject("Main Camera");
        object->SetTag("MainCamera");
        // Ten units back along z from the z = 0 plane on which AddSprite places its objects.
        object->transform().SetPosition({0, 0, -10});
        auto* camera = object->AddComponent<Camera>();
        camera->backgroundColor = kBackground;
        return *camera;
    }
    SpriteRenderer& AddSprite(const std::string& file, glm::vec2 at, float scale = 1) {
        GameObject* object = tw->CreateGameObject(file);
        object->transform().SetPosition({at, 0});
        object->transform().SetLocalScale({scale, scale, 1});
        auto* sprite = object->AddComponent<SpriteRenderer>();
        sprite->sprite = Sprite(file);
        return *sprite;
    }

    TestWorld tw;
    RenderSystem* system_ = nullptr;
};

// Places sprites at known world points, saves a screenshot, loads it back from disk and samples it
// at those same points. Saving, loading and the camera's projection are therefore all checked
// along with the drawing.
TEST_F(RenderWindow, DrawsASceneThatTheScreenshotShows) {
    Open();
    ASSERT_EQ(system_->backend().name(), "sdl") << "run under xvfb-run";
    RecordProperty("driver", std::string(Sdl().driverName()));
    EXPECT_EQ(system_->screenSize(), glm::ivec2(270, 480));
    Camera& camera = AddCamera();
    AddSprite("sprites/test/red_square.svg", {-1.5f, 2}, 1.5f);
    AddSprite("sprites/test/blue_square.svg", {1.5f, 2}, 1.5f);
    AddSprite("sprites/test/green_circle.svg", {0, -2}, 2);
    AddSprite("sprites/test/red_square.svg", {1.5f, -1}).material().SetFloat("Flashing", 1);
    SpriteRenderer& faded = AddSprite("sprites/test/white_square.svg", {-1.5f, -1});
    faded.material().SetFloat("opacity", 0.5f);
    AddSprite("sprites/ships/fighter.svg", {0, 0.5f});
    auto* caption = tw->CreateGameObject("Caption")->AddComponent<WorldText>();
    caption->text = "Vexa 你好 게임";
    caption->fontSize = 40;
    caption->transform().SetPosition({0, 4, 0});
    tw.Frames(3);

    const auto file = tw.persistentFolder() / "window.png";
    std::string error;
    ASSERT_TRUE(system_->SaveScreenshot(file, &error)) << error;
    const auto shot = Image::Load(file, &error);
    ASSERT_TRUE(shot) << error;
    ASSERT_EQ(shot->width(), 270);
    ASSERT_EQ(shot->height(), 480);

    const auto at = [&](glm::vec2 world) {
        // Screen y counts up from the bottom while image rows count down from the top, hence the
        // flip: in an image 480 high, screen y 0 reads row 479 and screen y 479 reads row 0.
        const glm::vec3 s = camera.WorldToScreenPoint({world, 0});
        return shot->GetPixel(static_cast<int>(s.x), shot->height() - 1 - static_cast<int>(s.y));
    };
    EXPECT_TRUE(ColorNear(at({-1.5f, 2}), Color::red));
    EXPECT_TRUE(ColorNear(at({1.5f, 2}), Color::blue));
    EXPECT_TRUE(ColorNear(at({0, -2}), Color::green));
    // The sprite file is the red square, so white here can only come from the Flashing value set
    // on its material.
    EXPECT_TRUE(ColorNear(at({1.5f, -1}), Color::white)) << "flashing";
    // Half white over the background: red and green come to (0.1 + 1) / 2 = 0.55 and blue to (0.2
    // + 1) / 2 = 0.6.
    EXPECT_TRUE(ColorNear(at({-1.5f, -1}), Color::Lerp(kBackground, Color::white, 0.5f)))
        << "opacity";
    // No sprite is placed here, so the camera's clear colour must show.
    EXPECT_TRUE(ColorNear(at({2.5f, -4}), kBackground));
    // The ship's hull, a light grey.
    EXPECT_TRUE(ColorNear(at({0, 0.5f - 0.1f}), {0.851f, 0.886f, 0.925f, 1}));

    std::set<std::uint32_t> colours;
    int text = 0;
    for (int y = 0; y < shot->height(); ++y)
        for (int x = 0; x < shot->width(); ++x) {
            const std::uint8_t* p = shot->row(y) + x * 4;
            // The first three of a pixel's four bytes are packed into one 24-bit key, so pixels
            // that differ in alpha alone count as one colour.
            colours.insert(p[0] << 16 | p[1] << 8 | p[2]);
            // The caption, white on the background, near the top.
            if (y < 70 && p[0] > 200 && p[1] > 200 && p[2] > 200)
                ++text;
        }
    EXPECT_GT(colours.size(), 20u) << "not a blank frame";
    EXPECT_GT(text, 100) << "the caption is drawn";
}

// Widens the window well beyond the play area's shape, then checks the size of the play area, the
// bar beside it, the mapping of window points and the size of a captured frame.
TEST_F(RenderWindow, TheWindowLetterboxesThePlayArea) {
    Open();
    ASSERT_EQ(system_->backend().name(), "sdl");
    SDL_SetWindowSize(Sdl().sdlWindow(), 800, 600);
    // The new size reaches the render system only as frames run, and the window system may take a
    // while to apply it. The loop allows 50 rounds of 20 ms, about a second, and the assertion
    // after it catches a timeout.
    for (int i = 0; i < 50 && system_->screenSize().y != 600; ++i) {
        SDL_Delay(20);
        tw.Frame();
    }
    // The play area keeps the 270 to 480 shape it was opened with: 600 * 270 / 480 = 337.5, which
    // rounds up to 338.
    ASSERT_EQ(system_->screenSize(), glm::ivec2(338, 600));
    EXPECT_EQ(Sdl().letterbox().x, (800 - 338) / 2);
    // Window points to screen points: the window's centre is the play area's centre.
    const glm::vec2 centre = system_->WindowToScreen({400, 300});
    // The bar on the left is 231 wide, so window x 400 lies 400 - 231 = 169 into the play area.
    EXPECT_NEAR(centre.x, 169, 1);
    EXPECT_NEAR(centre.y, 300, 1);
    // Window y runs down and screen y runs up, so the window's bottom edge, 600, maps to 0.
    EXPECT_NEAR(system_->WindowToScreen({231, 600}).y, 0, 1);

    Camera& camera = AddCamera();
    camera.backgroundColor = Color::red;
    tw.Frame();
    const Image frame = system_->CaptureFrame();
    // The frame holds the play area alone, without the bars; otherwise it would be 800 wide.
    EXPECT_EQ(frame.width(), 338);
    EXPECT_TRUE(ColorNear(frame.GetPixel(5, 5), Color::red));
}

TEST_F(RenderWindow, TheCloseButtonStopsTheProgramWithoutTakingTheEvent) {
    Open();
    ASSERT_EQ(system_->backend().name(), "sdl");
    tw.Frame();
    // Drops what opening the window has queued, so that the quit event found at the end can only
    // be the one pushed below.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    EXPECT_FALSE(tw->quitRequested());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&quit), 1);
    // No frame runs between the push and this check, so the request has to be noticed without
    // waiting for a tick.
    EXPECT_TRUE(tw->quitRequested());
    SDL_Event seen{};
    // SDL_PEEKEVENT copies the event and leaves it in the queue; a result of 1 means it was still
    // there.
    EXPECT_EQ(SDL_PeepEvents(&seen, 1, SDL_PEEKEVENT, SDL_QUIT, SDL_QUIT), 1)
        << "left for the input service";
}

// Points SDL at a display that does not exist and pins it to the x11 driver, so that it cannot
// fall back on another video driver and open a window after all.
TEST(RenderWindowFallback, WithoutADisplayTheRunIsHeadless) {
    // Copied into a string before the variable changes, because setenv may invalidate the pointer
    // that getenv returned.
    const std::string display = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
    ::setenv("DISPLAY", ":9999", 1);
    ::setenv("SDL_VIDEODRIVER", "x11", 1);
    {
        // The inner scope ends the system and the world before the environment is put back.
        TestWorld tw;
        auto system = CreateRenderSystem(tw.world(), RenderConfig{});
        EXPECT_EQ(system->backend().name(), "null");
        EXPECT_TRUE(
            tw.log().Contains(LogLevel::Warning, "no display available; rendering headless"));
        // Without a window the screen still has a size, 540 by 960 for a default RenderConfig, so
        // code that depends on it keeps working.
        EXPECT_EQ(system->screenSize(), glm::ivec2(540, 960));
    }
    ::setenv("DISPLAY", display.c_str(), 1);
    ::unsetenv("SDL_VIDEODRIVER");
}

} // namespace

} // namespace engine::test
