// A headless run asked for a screenshot draws off screen: the same scene, set up as the program
// does it, gives the picture a window shows.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include <SDL.h>

#include "app/App.h"
#include "app/Services.h"
#include "engine/core/World.h"
#include "engine/data/DataStore.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/sdl/SdlRenderBackend.h"
#include "game/core/LevelDirectStart.h"
#include "tests/support/ColorNear.h"
#include "tests/support/SaveFolderScope.h"
#include "tests/support/TestWorld.h"

namespace Vexa::test {
namespace {

using engine::Color;
using engine::Image;
using engine::test::TestWorld;

struct SceneCase {
    const char* name;
    // Plays the scene in a world whose services are installed.
    std::function<void(TestWorld&)> play;
};

void LoadScene(TestWorld& tw, const char* scene) {
    auto store = std::make_unique<engine::DataStore>(tw.world(), TestWorld::DataRoot());
    store->LoadProject();
    tw->SetSceneSource(std::move(store));
    tw->LoadScene(scene);
}

const SceneCase kScenes[] = {
    {"showcase: sprites, text in several scripts, particles, a trail, a line",
     [](TestWorld& tw) {
         LoadScene(tw, "showcase");
         tw.Frames(30);
     }},
    {"level 1, five seconds in",
     [](TestWorld& tw) {
         LoadScene(tw, "Boot");
         LevelDirectStart start("level1", 0);
         for (int i = 0; i < 600 && start.Poll() != LevelDirectStart::State::Started; ++i)
             tw.Frame();
         ASSERT_EQ(start.state(), LevelDirectStart::State::Started);
         tw.Frames(300);
     }},
};

// The last frame of `scene` played with these services.
struct Drawn {
    Image frame;
    bool windowed = false;
    std::string driver; // empty unless the SDL backend drew it
};

Drawn Draw(const ServiceOptions& options, const SceneCase& scene) {
    // Before the world: its objects may save as they go away.
    Vexa::test::SaveFolderScope saveFolder;
    TestWorld tw;
    saveFolder.Use(tw.persistentFolder());
    const InstalledServices services = InstallServices(tw.world(), options, TestWorld::DataRoot());
    scene.play(tw);
    Drawn drawn{services.render->CaptureFrame(), services.windowed, {}};
    if (const auto* sdl = dynamic_cast<engine::SdlRenderBackend*>(&services.render->backend()))
        drawn.driver = sdl->driverName();
    return drawn;
}

// A window drawn with the SDL render driver `driver` ("": SDL's choice).
Drawn DrawInWindow(const char* driver, const SceneCase& scene) {
    if (*driver)
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, driver);
    Drawn drawn = Draw({}, scene);
    SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
    return drawn;
}

// Share of pixels more than a tenth apart in some channel; `worst` gets the largest difference.
double ShareApart(const Image& a, const Image& b, float* worst) {
    int apart = 0;
    *worst = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const Color p = a.GetPixel(x, y), q = b.GetPixel(x, y);
            *worst =
                std::max({*worst, std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
            apart += !engine::test::ColorNear(q, p, 0.1f);
        }
    return static_cast<double>(apart) / (a.width() * a.height());
}

// Share of pixels that are not the background's near-black.
double LitShare(const Image& frame) {
    int lit = 0;
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x) {
            const Color c = frame.GetPixel(x, y);
            lit += c.r + c.g + c.b > 0.6f;
        }
    return static_cast<double>(lit) / (frame.width() * frame.height());
}

TEST(OffscreenFrame, MatchesTheWindowsFrame) {
    struct WindowCase {
        const char* driver;
        // Share of pixels allowed to be apart by more than a tenth in some channel.
        double apart;
    };
    // The window's own software renderer runs the very same code: the pictures are equal. A
    // GPU driver (here Mesa's, through OpenGL) samples and fills edges its own way; the level's
    // turned bullets add edges of every angle.
    const WindowCase windows[] = {{"software", 0.0}, {"", 0.008}};
    for (const SceneCase& scene : kScenes) {
        SCOPED_TRACE(scene.name);
        const Drawn offscreen = Draw({.headless = true, .offscreen = true}, scene);
        EXPECT_FALSE(offscreen.windowed);
        EXPECT_EQ(offscreen.driver, "software") << "drawn by the SDL backend, not the null one";
        for (const WindowCase& w : windows) {
            const Drawn window = DrawInWindow(w.driver, scene);
            SCOPED_TRACE("window drawn by " + window.driver);
            ASSERT_TRUE(window.windowed) << "this test runs under xvfb-run";
            ASSERT_EQ(offscreen.frame.width(), window.frame.width());
            ASSERT_EQ(offscreen.frame.height(), window.frame.height());
            EXPECT_GT(LitShare(window.frame), 0.005) << "something to compare";
            float worst = 0;
            const double share = ShareApart(window.frame, offscreen.frame, &worst);
            RecordProperty(std::string(scene.name) + ", " + window.driver, std::to_string(share));
            EXPECT_LE(share, w.apart) << "pixels more than 0.1 apart; the worst by " << worst;
        }
    }
}

TEST(OffscreenFrame, TheProgramsHeadlessScreenshotIsTheWindowsFrame) {
    const SceneCase& showcase = kScenes[0];
    const Drawn window = DrawInWindow("", showcase);
    ASSERT_TRUE(window.windowed) << "this test runs under xvfb-run";

    // The program points the save files at its folder; they go back afterwards.
    const Vexa::test::SaveFolderScope saveFolder;
    TestWorld folders; // only for its temporary folder
    AppOptions options;
    options.headless = true;
    options.dataDir = folders.persistentFolder() / "player";
    options.scene = "showcase";
    options.frames = 30;
    options.seed = 1234; // a test world's
    options.screenshot = folders.persistentFolder() / "shot.png";
    options.logLevel = engine::LogLevel::Warning;
    testing::internal::CaptureStdout();
    const int status = RunApp(options);
    testing::internal::GetCapturedStdout();
    engine::Log::SetMinimumLevel(engine::LogLevel::Info);
    ASSERT_EQ(status, 0);

    std::string error;
    const auto shot = Image::Load(*options.screenshot, &error);
    ASSERT_TRUE(shot) << error;
    ASSERT_EQ(shot->width(), window.frame.width());
    ASSERT_EQ(shot->height(), window.frame.height());
    float worst = 0;
    EXPECT_LE(ShareApart(window.frame, *shot, &worst), 0.005) << "the worst by " << worst;
}

} // namespace
} // namespace Vexa::test
