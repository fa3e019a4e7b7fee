// Level 1 in a real SDL window, started as the program's --level does: the camera follows the
// level progress, so the frame shows other objects as the sections scroll by.

#include <gtest/gtest.h>

#include <memory>

#include "app/Services.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSystem.h"
#include "game/core/GameManager.h"
#include "game/level/LevelInfo.h"
#include "tests/support/LevelStart.h"
#include "tests/support/SaveFolderScope.h"
#include "tests/support/TestWorld.h"

namespace Vexa::test {
namespace {

// Share of sampled pixels that are not the level's dark background.
double LitShare(const engine::Image& frame) {
    int lit = 0, all = 0;
    for (int y = 0; y < frame.height(); y += 4)
        for (int x = 0; x < frame.width(); x += 4, ++all) {
            const engine::Color c = frame.GetPixel(x, y);
            if (c.r + c.g + c.b > 0.6f)
                ++lit;
        }
    return all ? static_cast<double>(lit) / all : 0;
}

TEST(LevelWindow, TheViewScrollsWithTheLevelAndShowsItsObjects) {
    // Before the world: its objects may save as they go away.
    SaveFolderScope saveFolder;
    engine::test::TestWorld tw;
    saveFolder.Use(tw.persistentFolder());
    const InstalledServices services =
        InstallServices(tw.world(), {}, engine::test::TestWorld::DataRoot());
    ASSERT_TRUE(services.windowed) << "this test runs under xvfb-run";
    ASSERT_TRUE(BootAndStartLevel(tw.world(), "level1"));
    // Ten seconds into the level, then thirty more, in frames of a tenth of a second.
    tw.Frames(100, 0.1);
    ASSERT_NE(LevelInfo::Find(), nullptr);
    ASSERT_NE(engine::Camera::main(), nullptr);
    const float progressA = LevelInfo::Find()->progress;
    const float cameraA = engine::Camera::main()->transform().position().y;
    const engine::Image frameA = services.render->CaptureFrame();
    tw.Frames(300, 0.1);
    const float progressB = LevelInfo::Find()->progress;
    const float cameraB = engine::Camera::main()->transform().position().y;
    const engine::Image frameB = services.render->CaptureFrame();

    EXPECT_GT(progressB, progressA + 10);
    // The view's centre stays half a playable height above the progress.
    EXPECT_NEAR(cameraB - cameraA, progressB - progressA, 0.5f);
    ASSERT_FALSE(frameA.empty());
    ASSERT_FALSE(frameB.empty());
    EXPECT_GT(LitShare(frameB), 0.005) << "the fighter and the section's objects are drawn";
    int different = 0;
    for (int y = 0; y < frameA.height(); y += 4)
        for (int x = 0; x < frameA.width(); x += 4) {
            const engine::Color a = frameA.GetPixel(x, y);
            const engine::Color b = frameB.GetPixel(x, y);
            if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 0.3f)
                ++different;
        }
    EXPECT_GT(different, 100) << "other objects are in view thirty seconds later";
}

} // namespace
} // namespace Vexa::test
