// The small pieces bound to menu buttons: the logo's way into the intro or the menu, window
// openers and closers, and web links.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/platform/fake/FakePlatform.h"
#include "game/ui/AllUIEvents.h"
#include "game/ui/LoadScreen.h"
#include "game/ui/UICloser.h"
#include "game/ui/UIOpenenr.h"
#include "game/ui/uiOpenUrl.h"
#include "tests/game/GameFlowFixture.h"

namespace Vexa::test {
namespace {

// The three windows are empty objects, enough to see what opens and closes. The Events object
// takes the fixture's level as its intro, so a click on the logo can start a real level.
class MenuEvents : public GameFlowFixture {
protected:
    MenuEvents() {
        for (const char* name : {"Logo", "MainUI", "Shop"}) {
            // The reference points into the vector and is used only before the next emplace_back,
            // which may move the elements. The window list holds the object's own address, which
            // does not change.
            auto& window = extraTemplates_.emplace_back(tw->CreateDetached(name));
            windows().Windows.push_back({window.get(), name});
        }
        events_ = tw->CreateGameObject("Events")->AddComponent<AllUIEvents>();
        events_->introMapDesc = &level;
    }

    // The position of the first log line containing `text`, or -1.
    int LogLine(std::string_view text) const {
        // The const_cast lets this const method reach the log, which it only reads.
        const auto lines = const_cast<MenuEvents*>(this)->tw.log().Lines();
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (lines[i].find(text) != std::string::npos)
                return static_cast<int>(i);
        // Because -1 is below every real position, a missing line also fails a check that it comes
        // after another.
        return -1;
    }

    std::vector<std::unique_ptr<engine::GameObject>> extraTemplates_;
    AllUIEvents* events_ = nullptr;
};

TEST_F(MenuEvents, TheLogoLeadsToTheMenuOnceTheIntroIsFinished) {
    gm().gameData->SetIntroFinished();
    windows().OpenWindow("Logo");
    events_->OnLogoScreenClicked();
    tw.Frame();
    EXPECT_EQ(windows().FindWindow("Logo"), nullptr);
    EXPECT_NE(windows().FindWindow("MainUI"), nullptr);
    // The line belongs to the way into the intro, so its absence shows that the intro was not
    // started as well.
    EXPECT_EQ(LogLine("closed: start loading Intro"), -1);
}

TEST_F(MenuEvents, TheLogoLeadsIntoTheIntroBehindTheCurtain) {
    engine::GameObject* curtainObject = tw->CreateGameObject("Curtain");
    // A LoadScreen without an animator reports that it is shut on the next frame, so a single
    // frame is enough below.
    curtainObject->AddComponent<LoadScreen>();
    // Set to something other than 0, so that the reset by the click can be seen.
    gm().currentLevelDifficulty = 1;
    windows().OpenWindow("Logo");
    events_->OnLogoScreenClicked();
    EXPECT_EQ(gm().currentLevelDifficulty, 0);
    EXPECT_TRUE(LoadScreen::instance->isShown());
    EXPECT_EQ(windows().FindWindow("Logo"), nullptr);
    EXPECT_EQ(LogLine("closed: start loading Intro"), -1) << "not before the curtain is shut";
    tw.Frame();
    const int closed = LogLine("closed: start loading Intro");
    // Checked before the comparison: if this line were missing, closed would be -1 and any later
    // position would pass.
    ASSERT_GE(closed, 0);
    // The level may start only after the curtain has shut, so the order of the log lines is
    // compared and not just their presence.
    EXPECT_GT(LogLine("playLevel:   Level1"), closed);
    EXPECT_EQ(windows().FindWindow("MainUI"), nullptr);
}

TEST_F(MenuEvents, OpenersAndClosersWorkByName) {
    engine::GameObject* buttons = tw->CreateGameObject("Buttons");
    auto* opener = buttons->AddComponent<UIOpenenr>();
    opener->windowName = "Shop";
    auto* closer = buttons->AddComponent<UICloser>();
    closer->windowName = "Shop";
    opener->Open();
    ASSERT_NE(windows().FindWindow("Shop"), nullptr);
    closer->Close();
    // The check comes a frame after Close(), so the closing has had time to take effect.
    tw.Frame();
    EXPECT_EQ(windows().FindWindow("Shop"), nullptr) << "no animator: at once";
}

TEST_F(MenuEvents, ACloserWithAnAnimationClosesWhenItHasPlayed) {
    engine::AnimatorController controller;
    engine::AnimatorLayer layer;
    layer.name = "Base";
    for (const char* name : {"windowsOpen", "windowsClose"}) {
        engine::AnimatorState state;
        state.name = name;
        state.duration = 0.25f;
        layer.states.push_back(state);
    }
    controller.layers.push_back(layer);
    // Called once the layers are complete and before the animator gets the controller. The
    // animator is given a pointer, so the controller must outlive its use.
    controller.Prepare();
    engine::GameObject* shop = windows().OpenWindow("Shop");
    auto* animator = shop->AddComponent<engine::Animator>();
    // Unscaled time keeps the closing animation running although the time scale is set to 0 below,
    // as it is for a window closed in a paused game.
    animator->updateMode = engine::AnimatorUpdateMode::UnscaledTime;
    animator->SetController(&controller);
    auto* closer = shop->AddComponent<UICloser>();
    closer->windowName = "Shop";
    closer->closeWindows = animator;
    tw->time().timeScale = 0;
    closer->Close();
    EXPECT_TRUE(closer->closing());
    // 5 frames are about 0.08 s of the 0.25 s animation, so the window must still be there. The 20
    // that follow bring it to about 0.42 s, past the end.
    tw.Frames(5);
    EXPECT_EQ(windows().FindWindow("Shop"), shop) << "still playing";
    tw.Frames(20);
    EXPECT_EQ(windows().FindWindow("Shop"), nullptr);
}

TEST_F(MenuEvents, LinksOpenOnlyOverTheWeb) {
    engine::FakePlatform platform = engine::InstallFakePlatform(tw.world());
    auto* link = tw->CreateGameObject("Rate")->AddComponent<uiOpenUrl>();
    const struct {
        // Only the http and https addresses may open; other schemes and an empty address must be
        // refused.
        const char* url;
        bool opens;
    } cases[] = {{"https://example.org/vexa", true},
                 {"http://example.org", true},
                 {"file:///etc/passwd", false},
                 {"javascript:alert(1)", false},
                 {"", false}};
    for (const auto& c : cases) {
        link->androidURL = c.url;
        EXPECT_EQ(link->OpenURL(), c.opens) << c.url;
    }
    // The list holds what reached the platform. Comparing all of it shows that refused links were
    // not passed on, which the return values alone would not prove.
    EXPECT_EQ(platform.urlOpener.opened(),
              (std::vector<std::string>{"https://example.org/vexa", "http://example.org"}));
}

} // namespace
} // namespace Vexa::test
