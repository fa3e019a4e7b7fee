// The showcase scene in a real SDL window, set up exactly as the program does it.

#include <gtest/gtest.h>

#include <set>

#include "app/Services.h"
#include "engine/core/World.h"
#include "engine/data/DataStore.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSystem.h"
#include "tests/support/TestWorld.h"

namespace engine::test {

namespace {
// Screen y counts up from the bottom while image rows count down from the top, hence the flip: in
// a 960-row frame, screen y 0 reads row 959. The main camera is dereferenced unchecked, so callers
// must make sure it exists first.
Color PixelAtWorld(const Image& frame, glm::vec3 world) {
    const glm::vec3 screen = Camera::main()->WorldToScreenPoint(world);
    return frame.GetPixel(static_cast<int>(screen.x),
                          frame.height() - 1 - static_cast<int>(screen.y));
}
} // namespace

TEST(ShowcaseWindow, DrawsItsSpritesTextAndEffects) {
    TestWorld tw;
    const Vexa::InstalledServices services =
        Vexa::InstallServices(tw.world(), {}, TestWorld::DataRoot());
    ASSERT_TRUE(services.windowed) << "this test runs under xvfb-run";
    // The project is loaded while the store is still held here; ownership then moves to the world,
    // which needs it as scene source before LoadScene.
    auto store = std::make_unique<DataStore>(tw.world(), TestWorld::DataRoot());
    store->LoadProject();
    tw->SetSceneSource(std::move(store));
    tw->LoadScene("showcase");
    tw.Frames(30);
    ASSERT_NE(Camera::main(), nullptr);

    const Image frame = services.render->CaptureFrame();
    ASSERT_FALSE(frame.empty());
    std::set<std::uint32_t> colours;
    // Every third pixel on both axes is enough for a colour count, at about a ninth of the reads.
    for (int y = 0; y < frame.height(); y += 3)
        for (int x = 0; x < frame.width(); x += 3) {
            const Color c = frame.GetPixel(x, y);
            // Packs the channels as 0xRRGGBB, so pure red becomes 0xFF0000; alpha is ignored.
            colours.insert(static_cast<std::uint32_t>(c.r * 255) << 16 |
                           static_cast<std::uint32_t>(c.g * 255) << 8 |
                           static_cast<std::uint32_t>(c.b * 255));
        }
    EXPECT_GT(colours.size(), 200u) << "sprites, text, particles and gradients, not a blank frame";

    const Color background = PixelAtWorld(frame, {3.5f, -3.5f, 0});
    EXPECT_LT(background.r + background.g + background.b, 0.4f) << "the dark background";
    const Color fighter = PixelAtWorld(frame, {0, -4.4f, 0});
    EXPECT_GT(fighter.r + fighter.g + fighter.b, 1.2f) << "the light hull of the fighter";
    // Comparing red with green, not summing, makes a white or grey pixel fail however bright.
    const Color drone = PixelAtWorld(frame, {-2.6f, 0.0f, 0}); // its red body, off the centre light
    EXPECT_GT(drone.r, drone.g + 0.25f) << "a red drone";
}

} // namespace engine::test
