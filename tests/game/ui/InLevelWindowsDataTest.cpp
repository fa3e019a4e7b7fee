// The game's own in-level windows, read from data/: every part their components drive is bound.

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/ui/ContinuePage.h"
#include "game/ui/InLevelUI.h"
#include "game/ui/PausePage.h"
#include "game/ui/ResurrectionCountUI.h"
#include "game/ui/WindowManager.h"
#include "tests/support/LevelStart.h"
#include "tests/support/SaveFolderScope.h"
#include "tests/support/TestWorld.h"

namespace Vexa::test {
namespace {

// Starts a real level and opens each window from the shipped data. A part that is not assigned in
// the data shows up here as an empty reference.
TEST(InLevelWindowsData, TheWindowsOfALevelAreBoundToTheirParts) {
    SaveFolderScope saveFolder;
    engine::test::TestWorld tw;
    saveFolder.Use(tw.persistentFolder());
    ASSERT_TRUE(BootAndStartLevel(tw.world(), "level1"));
    // Two seconds of play bring the level far enough for its overlay window to be open.
    tw.Frames(20, 0.1);
    WindowManager& windows = *GameManager::Instance->windowManager;

    engine::GameObject* overlayWindow = windows.FindWindow("InLevelUI");
    ASSERT_NE(overlayWindow, nullptr);
    const auto* overlay = overlayWindow->GetComponent<InLevelUI>();
    ASSERT_NE(overlay, nullptr);
    // Asserted, not just expected, because the next line goes through the reference.
    ASSERT_TRUE(overlay->pauseButton);
    EXPECT_TRUE(overlay->pauseButton->gameObject().activeInHierarchy());

    // The result is asserted first, since the following line uses the window it finds without
    // checking for null.
    ASSERT_TRUE(PausePage::Open());
    const auto* pause = windows.FindWindow("PausePage")->GetComponent<PausePage>();
    // Each reference is reduced to whether it is set, so texts and images can share one list.
    // EXPECT carries on after a failure, so several unset parts are reported in one run.
    for (bool bound :
         {bool(pause->txtBasicScore), bool(pause->txtEnemyDestroy), bool(pause->txtWingmanSaved),
          bool(pause->txtBossCore), bool(pause->imgEnemyDestroyProgress),
          bool(pause->imgUntouchedProgress), bool(pause->imgAllWingmanProgress),
          bool(pause->imgAllBossCoreProgress), bool(pause->imgUntouched), bool(pause->imgTouched)})
        EXPECT_TRUE(bound);
    PausePage::Close();

    // Opened directly by name, without a death in the level, since only the bindings matter here
    // and not the flow.
    const auto* page = windows.OpenWindow("ContinuePage")->GetComponent<ContinuePage>();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->root && page->countDown && page->resurrectionGoldCost && page->score);
    // Kept apart from the line above because the Button is looked up through this reference: the
    // page needs both the object and a Button on it.
    ASSERT_TRUE(page->btnResurrectionUseGold);
    EXPECT_NE(page->btnResurrectionUseGold->GetComponent<engine::ui::Button>(), nullptr);
    windows.CloseWindow("ContinuePage");

    const auto* countdown =
        windows.OpenWindow("ResurrectionCountDown")->GetComponent<ResurrectionCountUI>();
    ASSERT_NE(countdown, nullptr);
    // The countdown has a single part to bind, the text that shows the number.
    EXPECT_TRUE(countdown->coutndownText);
}

} // namespace
} // namespace Vexa::test
