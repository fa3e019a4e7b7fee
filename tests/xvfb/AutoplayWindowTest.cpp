// The autopilot in a real SDL window: the devices give way to its script, and it flies and
// fires the fighter as it does headless.

#include <gtest/gtest.h>

#include "app/Services.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "game/bot/AutoPilot.h"
#include "game/level/LevelStatistics.h"
#include "tests/support/LevelStart.h"
#include "tests/support/SaveFolderScope.h"
#include "tests/support/TestWorld.h"

namespace Vexa::test {
namespace {

TEST(AutoplayWindow, ThePilotFliesAndFiresInAWindow) {
    SaveFolderScope saveFolder;
    engine::test::TestWorld tw;
    saveFolder.Use(tw.persistentFolder());
    const InstalledServices services =
        InstallServices(tw.world(), {}, engine::test::TestWorld::DataRoot());
    ASSERT_TRUE(services.windowed) << "this test runs under xvfb-run";
    ASSERT_TRUE(BootAndStartLevel(tw.world(), "level1"));
    AutoPilot& pilot = AutoPilot::Install(tw.world(), BotTuning{});
    ASSERT_NE(engine::InputSystem::For(&tw.world())->scripted(), nullptr);

    const engine::GameObject* fighter = nullptr;
    for (int i = 0; i < 300 && !fighter; ++i) {
        tw.Frame();
        fighter = tw->FindWithTag("Player");
    }
    ASSERT_NE(fighter, nullptr) << "the fighter is spawned";
    float leftmost = fighter->transform().position().x;
    float rightmost = leftmost;
    // Twenty seconds: the first scouts come and fire.
    for (int i = 0; i < 1200; ++i) {
        tw.Frame();
        fighter = tw->FindWithTag("Player");
        ASSERT_NE(fighter, nullptr) << "frame " << i;
        leftmost = std::min(leftmost, fighter->transform().position().x);
        rightmost = std::max(rightmost, fighter->transform().position().x);
    }
    EXPECT_TRUE(pilot.command().fire);
    EXPECT_GT(rightmost - leftmost, 1.0f) << "the fighter went after its targets";
    EXPECT_GT(LevelStatistics::Instance().shotsFired, 0);
}

} // namespace
} // namespace Vexa::test
