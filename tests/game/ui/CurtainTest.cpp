// The loading curtain: its callbacks, once each and in order, with the game's curtain and
// with one that has no animation to play.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/data/DataStore.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/LoadScreen.h"
#include "tests/support/TestWorld.h"
#include "tests/support/UiSystems.h"

namespace Vexa::test {
namespace {

// The parameter picks the curtain: true loads the game's own from the project data, false builds a
// bare LoadScreen without an animator. Each TEST_P below runs on both, so the callback rules must
// hold whether the events come from an animation or from the next frame.
class Curtain : public ::testing::TestWithParam<bool> {
protected:
    Curtain() {
        engine::test::InstallUiSystems(tw, {1080, 1920});
        store_ =
            std::make_unique<engine::DataStore>(tw.world(), engine::test::TestWorld::DataRoot());
        store_->LoadProject();
        if (GetParam()) {
            tw->Instantiate(*store_->Template("ui/loading_screen"));
        } else {
            // No animator: the curtain reaches its events on the next frame.
            engine::GameObject* bare = tw->CreateGameObject("Bare");
            bare->AddComponent<LoadScreen>();
        }
    }

    // Frames until `done`, at most `seconds` of real time.
    bool RunUntil(const std::function<bool()>& done, double seconds = 2) {
        // Frames are counted at 60 a second, so the default of 2 seconds allows 120. The condition
        // is tested before each frame, so one that already holds costs no frame.
        for (int i = 0; i < seconds * 60 && !done(); ++i)
            tw.Frame();
        // Asked once more, so that a condition met by the very last frame still counts.
        return done();
    }

    engine::test::TestWorld tw;
    std::unique_ptr<engine::DataStore> store_;
};

TEST_P(Curtain, ClosesThenOpensCallingEachCallbackOnceInOrder) {
    LoadScreen* curtain = LoadScreen::instance;
    ASSERT_NE(curtain, nullptr);
    EXPECT_FALSE(curtain->isShown());
    std::vector<std::string> calls;
    LoadScreen::PlayClose();
    // As the callers do: close first, then say what follows; the callback sets the next one.
    curtain->OnCloseAnimFinished = [&] {
        calls.push_back("closed");
        // The callback replaces itself while it is running. LoadScreen therefore has to take the
        // callback out of its slot before calling it: clearing the slot afterwards would lose
        // "closed again", and calling it in place would destroy the closure whose captures the
        // next lines still use.
        curtain->OnCloseAnimFinished = [&] { calls.push_back("closed again"); };
        // The opening callback is set only after PlayOpen(), so PlayOpen() must not finish the
        // opening before it returns.
        LoadScreen::PlayOpen();
        curtain->OnOpenAnimFinished = [&] { calls.push_back("opened"); };
    };
    EXPECT_TRUE(curtain->isShown());
    ASSERT_TRUE(RunUntil([&] { return calls.size() >= 2; }));
    EXPECT_EQ(calls, (std::vector<std::string>{"closed", "opened"}));
    EXPECT_FALSE(curtain->isShown());
    EXPECT_EQ(curtain->OnOpenAnimFinished, nullptr);
    // The closing slot was filled again during the first close and must wait there for the next
    // one, whereas the opening slot is empty once its callback has run.
    ASSERT_NE(curtain->OnCloseAnimFinished, nullptr) << "the one registered by the callback";

    // The animation's later frames and a repeated event call nothing already called.
    tw.Frames(60);
    // These two events belong to the opening, whose slot is already empty. The waiting "closed
    // again" must not be set off by them either, so the count stays at two.
    curtain->DoorOpened();
    curtain->OpenAnimFinished();
    EXPECT_EQ(calls.size(), 2u);

    LoadScreen::PlayClose();
    // The second close uses the callback left by the first, and nothing refills the slot this
    // time, so it ends up empty.
    ASSERT_TRUE(RunUntil([&] { return calls.size() == 3; }));
    EXPECT_EQ(calls.back(), "closed again");
    EXPECT_EQ(curtain->OnCloseAnimFinished, nullptr);
    EXPECT_TRUE(curtain->isShown());
}

TEST_P(Curtain, KeepsRunningWhileTheGameIsPaused) {
    // Scaled time stands still at zero, so the curtain can finish only if it runs on unscaled
    // time. RunUntil counts frames and is not held up by the pause.
    tw->time().timeScale = 0;
    bool closed = false;
    LoadScreen::PlayClose();
    LoadScreen::instance->OnCloseAnimFinished = [&] { closed = true; };
    EXPECT_TRUE(RunUntil([&] { return closed; }));
}

// The game's curtain: two doors that grow from the sides until they meet, and shrink back.
TEST(GameCurtain, ItsDoorsShutAndOpen) {
    engine::test::TestWorld tw;
    engine::test::InstallUiSystems(tw, {1080, 1920});
    engine::DataStore store(tw.world(), engine::test::TestWorld::DataRoot());
    store.LoadProject();
    engine::GameObject* curtain = tw->Instantiate(*store.Template("ui/loading_screen"));
    std::vector<engine::GameObject*> doors;
    for (const char* name : {"LeftDoor", "RightDoor"})
        doors.push_back(&curtain->transform().Find(name)->gameObject());
    // A door that is switched off counts as width 0, so a hidden door and one shrunk to nothing
    // compare as equal.
    const auto doorWidths = [&] {
        std::vector<float> widths;
        for (engine::GameObject* door : doors)
            widths.push_back(door->activeSelf() ? door->transform().localScale().x : 0.0f);
        return widths;
    };
    EXPECT_EQ(doorWidths(), (std::vector<float>{0, 0}));
    LoadScreen::PlayClose();
    tw.Frames(6); // 0.1 s
    // A tenth of a second in, the door must be partly grown. The wide bounds prove movement
    // without fixing the curve of the animation.
    EXPECT_GT(doorWidths()[0], 0.05f);
    EXPECT_LT(doorWidths()[0], 0.95f);
    // Together with the first 6 frames this makes 0.6 s, enough for the doors to come to rest at
    // exactly full width.
    tw.Frames(30);
    EXPECT_EQ(doorWidths(), (std::vector<float>{1, 1}));
    LoadScreen::PlayOpen();
    tw.Frames(30);
    EXPECT_EQ(doorWidths(), (std::vector<float>{0, 0}));
    EXPECT_FALSE(LoadScreen::instance->isShown());
}

// While it shows, the curtain takes every pointer: nothing below it can be pressed.
TEST(GameCurtain, WhileItShowsNothingBelowTakesAPress) {
    engine::test::TestWorld tw;
    engine::InputSystem& input = engine::test::InstallUiSystems(tw, {1080, 1920});
    engine::DataStore store(tw.world(), engine::test::TestWorld::DataRoot());
    store.LoadProject();
    tw->Instantiate(*store.Template("ui/loading_screen"));
    // The button gets its own canvas, separate from the curtain's, so the test covers input being
    // blocked across screens.
    engine::GameObject* screen = tw->CreateGameObject("Screen");
    screen->AddComponent<engine::ui::RectTransform>();
    screen->AddComponent<engine::ui::Canvas>();
    engine::GameObject* below = tw->CreateGameObject("Below");
    below->transform().SetParent(&screen->transform());
    auto* rect = below->AddComponent<engine::ui::RectTransform>();
    rect->SetSizeDelta({400, 400});
    below->AddComponent<engine::ui::Image>();
    int clicks = 0;
    below->AddComponent<engine::ui::Button>()->onClick.AddListener([&] { ++clicks; });
    const auto tap = [&] {
        // The centre of the 1080 by 1920 screen, where the button lies.
        const glm::vec2 middle(540, 960);
        // Touch and release fall in separate frames, so the input system sees a press and then a
        // release, which together make a click.
        input.scripted()->TouchBegin(1, middle);
        tw.Frame();
        input.scripted()->TouchEnd(1, middle);
        tw.Frame();
    };
    tw.Frame();
    tap();
    // The first tap proves that the button can be reached while the curtain exists but is not
    // showing. Without it, the unchanged count further down would prove nothing.
    EXPECT_EQ(clicks, 1);
    LoadScreen::PlayClose();
    tw.Frames(30);
    tap();
    EXPECT_EQ(clicks, 1) << "the shut curtain took the press";
    LoadScreen::PlayOpen();
    tw.Frames(30);
    // A third tap gets through again, so opening must also give the pointer back.
    tap();
    EXPECT_EQ(clicks, 2);
}

// Bool() supplies false and true, which appear in the test names as WithoutAnimator and Game.
INSTANTIATE_TEST_SUITE_P(Curtains, Curtain, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Game" : "WithoutAnimator"; });

} // namespace
} // namespace Vexa::test
