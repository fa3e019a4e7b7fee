// Opening and closing windows by name, and what the back key does with them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/AllUIEvents.h"
#include "tests/game/GameFlowFixture.h"
#include "tests/support/UiSystems.h"

namespace Vexa::test {
namespace {

// Drives the window manager through opening, closing and back presses, using bare windows
// registered as templates next to those of the base fixture. Tests open windows by name, act, and
// compare the names left in the manager's slots. Closing is followed by a frame before the result
// is read, except where the freed slot itself is under test. Back navigation is table-driven: a
// row gives the windows, the number of presses and the expected slots.
class WindowNavigation : public GameFlowFixture {
protected:
    WindowNavigation() {
        for (const char* name : {"MainUI", "UpgradeUI", "PausePage", "Shop", "Hangar", "Mail"}) {
            auto& window = extraTemplates_.emplace_back(tw->CreateDetached(name));
            window->AddComponent<engine::ui::RectTransform>();
            window->AddComponent<engine::ui::Canvas>();
            // The manager's list gets a plain pointer; ownership stays with `extraTemplates_`,
            // which must therefore keep the template for the whole test.
            windows().Windows.push_back({window.get(), name});
        }
    }

    // The names of the open windows, in slot order.
    std::vector<std::string> Open() const {
        std::vector<std::string> names;
        // Slot order can differ from opening order, because a reopened window may take a slot
        // freed in the middle.
        for (const auto* entry : GameManager::Instance->windowManager->OpenedWindows.Entries())
            names.push_back(entry->name);
        return names;
    }
    // A failed ASSERT leaves only this helper, not the test that called it, so the test carries on
    // with fewer windows open.
    void OpenAll(const std::vector<std::string>& names) {
        for (const std::string& name : names)
            ASSERT_NE(windows().OpenWindow(name), nullptr) << name;
    }

    std::vector<std::unique_ptr<engine::GameObject>> extraTemplates_;
};

TEST_F(WindowNavigation, OpensByNameClosesByNameAndReportsUnknownNames) {
    engine::GameObject* shop = windows().OpenWindow("Shop");
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(windows().FindWindow("Shop"), shop);
    // An empty name and an unknown one both give null; the log check below covers the unknown one.
    EXPECT_EQ(windows().OpenWindow(""), nullptr);
    EXPECT_EQ(windows().OpenWindow("Nowhere"), nullptr);
    EXPECT_TRUE(tw.log().Contains(engine::LogLevel::Error, "can not find window :Nowhere"));
    // Closing a name that was never opened must do nothing, leaving Shop to be closed by the next
    // call.
    windows().CloseWindow("Nowhere");
    windows().CloseWindow("Shop");
    tw.Frame();
    EXPECT_EQ(windows().FindWindow("Shop"), nullptr);
    EXPECT_TRUE(Open().empty());
}

TEST_F(WindowNavigation, TheSameWindowTwiceKeepsBothOnScreenAndTracksTheSecond) {
    engine::GameObject* first = windows().OpenWindow("Shop");
    engine::GameObject* second = windows().OpenWindow("Shop");
    ASSERT_NE(first, second);
    // The name now leads to the second copy, and the slots hold one Shop entry rather than two.
    EXPECT_EQ(windows().FindWindow("Shop"), second);
    EXPECT_EQ(Open(), (std::vector<std::string>{"Shop"}));
    windows().CloseWindow("Shop");
    tw.Frame();
    const engine::Ref<engine::GameObject> kept(first);
    EXPECT_TRUE(kept) << "the forgotten copy stays on screen";
    EXPECT_TRUE(kept->activeSelf());
    EXPECT_EQ(windows().FindWindow("Shop"), nullptr);
}

TEST_F(WindowNavigation, AWindowDrawsWithTheCurrentCamera) {
    engine::GameObject* cameraObject = tw->CreateGameObject("Camera");
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    // Set before opening, since the window's canvas is expected to have this object's Camera
    // component as soon as OpenWindow returns.
    gm().currentCamera = cameraObject;
    engine::GameObject* shop = windows().OpenWindow("Shop");
    EXPECT_EQ(shop->GetComponent<engine::ui::Canvas>()->worldCamera.get(), camera);
}

// One row of the back-key table: windows to open, windows to close and open again, the number of
// presses, and the slots expected afterwards.
struct BackCase {
    const char* name;
    std::vector<std::string> opened;
    // Names closed after opening, before the back presses (to free slots).
    std::vector<std::string> closedThenReopened;
    int presses;
    std::vector<std::string> expected;
    // Hides MainUI before the presses, so that the check can tell whether going back showed it
    // again.
    bool hideMainUI = false;
    // Compared only if MainUI is still open at the end; the InLevelUI rows leave it at its
    // default.
    bool mainUIShown = true;
};
// GoogleTest finds this by argument-dependent lookup and prints the row's name instead of its raw
// bytes.
void PrintTo(const BackCase& c, std::ostream* os) {
    *os << c.name;
}

class BackNavigation : public WindowNavigation, public ::testing::WithParamInterface<BackCase> {};

TEST_P(BackNavigation, ClosesTheLastSlotOrPausesTheLevel) {
    const BackCase& c = GetParam();
    OpenAll(c.opened);
    for (const std::string& name : c.closedThenReopened)
        windows().CloseWindow(name);
    // No frame runs between closing and reopening, so CloseWindow itself has to free the slot for
    // Shop to return between MainUI and Hangar.
    OpenAll(c.closedThenReopened);
    if (c.hideMainUI)
        windows().FindWindow("MainUI")->SetActive(false);
    // A frame after each press lets that close or pause settle before the next: in a level, three
    // presses open PausePage, close it and open it again.
    for (int i = 0; i < c.presses; ++i) {
        windows().ClickBack();
        tw.Frame();
    }
    EXPECT_EQ(Open(), c.expected);
    if (engine::GameObject* mainUI = windows().FindWindow("MainUI"))
        EXPECT_EQ(mainUI->activeSelf(), c.mainUIShown);
}

// The nested rows differ in when MainUI returns: with Shop still open after one press it stays
// hidden, and the second press, which leaves MainUI alone, shows it.
INSTANTIATE_TEST_SUITE_P(
    Cases, BackNavigation,
    ::testing::Values(
        BackCase{"NothingOpen", {}, {}, 1, {}},
        BackCase{"OneMenuStays", {"MainUI"}, {}, 1, {"MainUI"}},
        BackCase{"UpgradeClosesAndMainUIShowsAgain",
                 {"MainUI", "UpgradeUI"},
                 {},
                 1,
                 {"MainUI"},
                 true,
                 true},
        BackCase{"NestedClosesTheTopOnly",
                 {"MainUI", "Shop", "Hangar"},
                 {},
                 1,
                 {"MainUI", "Shop"},
                 true,
                 false},
        BackCase{"NestedTwice", {"MainUI", "Shop", "Hangar"}, {}, 2, {"MainUI"}, true, true},
        // Shop, opened again, takes the slot it freed: Hangar stays in the last slot.
        BackCase{"AReopenedWindowTakesTheFreedSlot",
                 {"MainUI", "Shop", "Hangar"},
                 {"Shop"},
                 1,
                 {"MainUI", "Shop"}},
        BackCase{"InALevelBackPauses", {"InLevelUI"}, {}, 1, {"InLevelUI", "PausePage"}},
        BackCase{"ASecondBackClosesThePause", {"InLevelUI"}, {}, 2, {"InLevelUI"}},
        BackCase{"AThirdBackPausesAgain", {"InLevelUI"}, {}, 3, {"InLevelUI", "PausePage"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowNavigation, BackDoesNothingInTheTutorialOrTheIntroScene) {
    // With InLevelUI alone a back press would normally open PausePage, so unchanged slots show
    // that the tutorial flag blocked it.
    OpenAll({"InLevelUI"});
    gm().IsInTutorial = true;
    windows().ClickBack();
    EXPECT_EQ(Open(), (std::vector<std::string>{"InLevelUI"}));

    // Cleared so that the active scene alone accounts for the second refusal. Shop is opened to
    // give the back press something it would otherwise close.
    gm().IsInTutorial = false;
    tw->SetActiveScene(tw->CreateScene("IntroMaster"));
    OpenAll({"Shop"});
    windows().ClickBack();
    EXPECT_EQ(Open(), (std::vector<std::string>{"InLevelUI", "Shop"}));
}

TEST_F(WindowNavigation, TheBackKeyIsReadEveryFrame) {
    engine::InputSystem& input = engine::test::InstallUiSystems(tw, {1080, 1920});
    OpenAll({"MainUI", "Shop"});
    input.scripted()->PressKey(engine::Key::Escape);
    // The release is scheduled two frames ahead, and the three frames below cover both press and
    // release. ClickBack is not called here, so Shop can close only through the key.
    input.scripted()->ReleaseKey(engine::Key::Escape, tw->time().frameCount + 2);
    tw.Frames(3);
    EXPECT_EQ(Open(), (std::vector<std::string>{"MainUI"}));
}

TEST_F(WindowNavigation, TheUpgradeButtonsHideAndShowTheMainMenu) {
    auto* events = tw->CreateGameObject("Menu")->AddComponent<AllUIEvents>();
    OpenAll({"MainUI"});
    // MainUI is hidden, not closed: FindWindow still returns it while it is inactive, and it keeps
    // its slot.
    events->OnUpgradeClicked();
    EXPECT_FALSE(windows().FindWindow("MainUI")->activeSelf());
    EXPECT_NE(windows().FindWindow("UpgradeUI"), nullptr);
    events->OnCloseUPgradeScreen();
    // Lets the closing of UpgradeUI finish before the slots are compared.
    tw.Frame();
    EXPECT_TRUE(windows().FindWindow("MainUI")->activeSelf());
    EXPECT_EQ(Open(), (std::vector<std::string>{"MainUI"}));
}

} // namespace
} // namespace Vexa::test
