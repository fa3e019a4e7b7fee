// Tab bars: where the tabs sit and which page shows.

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/TabButton.h"
#include "game/ui/Tabs.h"
#include "tests/support/TestWorld.h"

namespace Vexa::test {
namespace {

// Checks tab layout at three levels: the plain anchor arithmetic, a bar whose three tabs each own
// a page, and TabButton objects chained through `prev`. The bar fixture builds its objects and
// runs one frame before a test reads anchors or clicks. Pages are judged by each panel's own
// active flag, in tab order. The button chain is laid out by direct Arrange calls, with no frame
// run.
TEST(TabAnchors, EachOfNTabsTakesItsShareOfTheWidth) {
    const struct {
        // `i` counts from 1, so a tab spans (i - 1) / n to i / n: 4 of 5 gives 0.6 to 0.8.
        int i, n;
        float left, right;
    } cases[] = {{1, 1, 0, 1},
                 {1, 2, 0, 0.5f},
                 {2, 2, 0.5f, 1},
                 {1, 3, 0, 1 / 3.0f},
                 {2, 3, 1 / 3.0f, 2 / 3.0f},
                 {3, 3, 2 / 3.0f, 1},
                 {4, 5, 0.6f, 0.8f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.i << " of " << c.n);
        const auto [min, max] = Tabs::TabAnchors(c.i, c.n);
        EXPECT_FLOAT_EQ(min.x, c.left);
        EXPECT_FLOAT_EQ(max.x, c.right);
        EXPECT_FLOAT_EQ(min.y, 0);
        EXPECT_FLOAT_EQ(max.y, 1);
    }
}

class TabBar : public ::testing::Test {
protected:
    TabBar() {
        engine::GameObject* bar = tw->CreateGameObject("Bar");
        bar->AddComponent<engine::ui::RectTransform>();
        tabs_ = bar->AddComponent<Tabs>();
        for (int i = 0; i < 3; ++i) {
            engine::GameObject* tab = tw->CreateGameObject("Tab");
            tab->transform().SetParent(&bar->transform());
            auto* rect = tab->AddComponent<engine::ui::RectTransform>();
            // Starts with a nonzero size, so that finding (0, 0) later proves the bar cleared it
            // and the anchors alone set the width.
            rect->SetSizeDelta({50, 20});
            tab->AddComponent<engine::ui::Button>();
            engine::GameObject* panel = tw->CreateGameObject("Panel");
            tabs_->tabs.push_back({tab, panel});
        }
        // The tabs were listed after the component was added; this frame lets the bar handle them
        // before a test looks.
        tw.Frame();
    }

    std::vector<bool> Shown() const {
        std::vector<bool> shown;
        for (const TabDesc& desc : tabs_->tabs)
            shown.push_back(desc.panel->activeSelf());
        return shown;
    }

    engine::test::TestWorld tw;
    Tabs* tabs_ = nullptr;
};

TEST_F(TabBar, TabsShareTheBarAndAClickShowsItsPageOnly) {
    for (int i = 0; i < 3; ++i) {
        auto* rect = tabs_->tabs[i].tab->GetComponent<engine::ui::RectTransform>();
        EXPECT_FLOAT_EQ(rect->anchorMin().x, i / 3.0f);
        EXPECT_FLOAT_EQ(rect->anchorMax().x, (i + 1) / 3.0f);
        EXPECT_EQ(rect->sizeDelta(), glm::vec2(0, 0));
    }
    // Two routes must switch pages alike: the button's press and a direct call with the tab
    // object. The second also has to hide the page the first one showed.
    tabs_->tabs[1].tab->GetComponent<engine::ui::Button>()->Press();
    EXPECT_EQ(Shown(), (std::vector<bool>{false, true, false}));
    tabs_->OnTabClicked(tabs_->tabs[2].tab.get());
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false, true}));
}

TEST(TabButtons, EachSitsAfterTheOneBeforeAndGrows) {
    engine::test::TestWorld tw;
    std::vector<TabButton*> buttons;
    for (int i = 0; i < 3; ++i) {
        engine::GameObject* tab = tw->CreateGameObject("Tab");
        tab->AddComponent<engine::ui::RectTransform>();
        TabButton* button = tab->AddComponent<TabButton>();
        button->defaultAnchorWidth = 0.25f;
        button->prev = i ? buttons.back() : nullptr;
        buttons.push_back(button);
    }
    // Growth adds to the default width: the middle button becomes 0.25 + 0.25 = 0.5 wide and
    // pushes the third to start at 0.75. A property name the button doesn't animate is refused
    // with false.
    ASSERT_TRUE(buttons[1]->SetAnimatedFloat("grow", 0.25f));
    EXPECT_FALSE(buttons[1]->SetAnimatedFloat("color.a", 1));
    // Runs front to back, so each button's predecessor is already placed when its own turn comes.
    for (TabButton* button : buttons)
        button->Arrange();
    const float expected[][2] = {{0, 0.25f}, {0.25f, 0.75f}, {0.75f, 1}};
    for (int i = 0; i < 3; ++i) {
        auto* rect = buttons[i]->GetComponent<engine::ui::RectTransform>();
        EXPECT_FLOAT_EQ(rect->anchorMin().x, expected[i][0]);
        EXPECT_FLOAT_EQ(rect->anchorMax().x, expected[i][1]);
    }
}

} // namespace
} // namespace Vexa::test
