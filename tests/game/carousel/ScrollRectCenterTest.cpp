// The centring list: the content positions that centre each child in horizontal, vertical and
// grid lists, the set-up errors, centring the nearest child after a drag with the scaling and
// fading, and jumping to a child.

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/carousel/ScrollRectCenter.h"
#include "tests/support/TestWorld.h"
#include "tests/support/UiSystems.h"

namespace Vexa::test {
namespace {

using engine::GameObject;
using engine::ui::RectTransform;

// Builds a small canvas of known geometry, runs ScrollRectCenter on it and compares the content
// offsets with numbers that can be worked out by hand. Make assembles the view, the content strip
// and its children, lays them out and leaves the strip in the fixture, where Position reads its
// offset along the scrolling axis. Each test calls Init itself after Make, because the centring
// positions and the set-up errors come from that call. Movement over time is checked by running
// frames of the test world, while the chosen index is also checked straight after the call that
// picks it.
enum class Layout { row, column, grid, none };

class CentringList : public ::testing::Test {
protected:
    CentringList() {
        engine::test::InstallUiSystems(tw, glm::ivec2(1080, 1920));
        canvas = tw->CreateGameObject("Canvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<engine::ui::Canvas>();
    }

    // A 600 x 600 view over four 200 x 200 children 20 apart (grid: 150 cells, 10 apart).
    ScrollRectCenter& Make(ScrollDir dir, Layout layout, bool withScrollView = true) {
        GameObject* view = Child(*canvas, "View");
        view->GetComponent<RectTransform>()->SetSizeDelta({600, 600});
        GameObject* strip = Child(*view, "Content");
        auto* stripRect = strip->GetComponent<RectTransform>();
        const bool horizontal = dir == ScrollDir::Horizontal;
        // The strip hangs from the edge where scrolling starts, left or top, and has its pivot
        // there, so its anchored position is the distance between its own starting edge and the
        // view's. Up is positive, which is why the column's positions have the opposite signs to
        // the row's.
        stripRect->SetAnchorMin(horizontal ? glm::vec2(0, 0) : glm::vec2(0, 1));
        stripRect->SetAnchorMax(horizontal ? glm::vec2(0, 1) : glm::vec2(1, 1));
        stripRect->SetPivot(horizontal ? glm::vec2(0, 0.5f) : glm::vec2(0.5f, 1));
        stripRect->SetSizeDelta(horizontal ? glm::vec2(900, 0) : glm::vec2(0, 900));
        if (layout == Layout::row || layout == Layout::column) {
            // The two layout classes are siblings, so the conditional has no common pointer type
            // until one arm is cast to the base.
            engine::ui::HorizontalOrVerticalLayoutGroup* group =
                layout == Layout::row
                    ? static_cast<engine::ui::HorizontalOrVerticalLayoutGroup*>(
                          strip->AddComponent<engine::ui::HorizontalLayoutGroup>())
                    : strip->AddComponent<engine::ui::VerticalLayoutGroup>();
            group->spacing = 20;
            // Without forced expansion the children keep their own 200 units, which puts their
            // centres at 100, 320, 540 and 760 along the strip.
            group->childForceExpandWidth = group->childForceExpandHeight = false;
        } else if (layout == Layout::grid) {
            auto* grid = strip->AddComponent<engine::ui::GridLayoutGroup>();
            grid->cellSize = {150, 150};
            grid->spacing = {10, 10};
        }
        // The image supplies the alpha and the named child the frame scale that the drag test
        // reads back for each item.
        for (int i = 0; i < 4; ++i) {
            GameObject* item = Child(*strip, "Item");
            item->GetComponent<RectTransform>()->SetSizeDelta({200, 200});
            item->AddComponent<engine::ui::Image>();
            Child(*item, ScrollRectCenter::kWhiteFrameName);
        }
        if (withScrollView) {
            auto* scroll = view->AddComponent<engine::ui::ScrollRect>();
            scroll->content = stripRect;
            scroll->horizontal = horizontal;
            scroll->vertical = !horizontal;
        }
        auto* centre = view->AddComponent<ScrollRectCenter>();
        centre->Dir = dir;
        // The tests call Init without running a frame first, so the layout has to be settled here
        // or the children would not yet be in their places.
        engine::ui::Canvas::ForceUpdateCanvases(tw.world());
        content = stripRect;
        return *centre;
    }

    GameObject* Child(GameObject& parent, const char* name) {
        GameObject* child = tw->CreateGameObject(name);
        child->transform().SetParent(&parent.transform(), false);
        child->AddComponent<RectTransform>();
        return child;
    }

    float Position(const ScrollRectCenter& c) const {
        return c.Dir == ScrollDir::Horizontal ? content->anchoredPosition().x
                                              : content->anchoredPosition().y;
    }

    engine::test::TestWorld tw;
    GameObject* canvas = nullptr;
    RectTransform* content = nullptr;
};

TEST_F(CentringList, FindsTheCentringPositionsOrSaysWhatIsMissing) {
    // A position is half the view less the child's centre: 300 - 100 = 200 for the first in the
    // row, 300 - 320 = -20 for the second. Grid cells are centred at 75, 235, 395 and 555, giving
    // 225 down to -255; all four fit one row of the 900 wide strip. Rows with empty positions are
    // judged by the log alone.
    const struct {
        const char* name;
        ScrollDir dir;
        Layout layout;
        bool scrollView;
        std::vector<float> positions;
        const char* log;
    } cases[] = {
        {"row", ScrollDir::Horizontal, Layout::row, true, {200, -20, -240, -460}, nullptr},
        {"column", ScrollDir::Vertical, Layout::column, true, {-200, 20, 240, 460}, nullptr},
        {"grid", ScrollDir::Horizontal, Layout::grid, true, {225, 65, -95, -255}, nullptr},
        {"row in a vertical view", ScrollDir::Vertical, Layout::row, true, {}, nullptr},
        {"column in a horizontal view",
         ScrollDir::Horizontal,
         Layout::column,
         true,
         {},
         "Horizontal ScrollView is using VerticalLayoutGroup"},
        {"no layout",
         ScrollDir::Horizontal,
         Layout::none,
         true,
         {},
         "LayoutGroup component is null"},
        {"no scroll view", ScrollDir::Horizontal, Layout::row, false, {}, "ScrollRect is null"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh sink for every case, so that a message logged by an earlier one cannot satisfy
        // this one.
        engine::CaptureSink log;
        engine::ScopedSink scoped(log);
        ScrollRectCenter& centre = Make(c.dir, c.layout, c.scrollView);
        centre.Init();
        if (!c.positions.empty()) {
            ASSERT_EQ(centre.childrenPositions().size(), c.positions.size());
            for (std::size_t i = 0; i < c.positions.size(); ++i)
                EXPECT_NEAR(centre.childrenPositions()[i], c.positions[i], 0.01f) << i;
            // The start position is the first child's on whichever axis scrolls, despite the X in
            // the name: -200 for the column.
            EXPECT_EQ(centre.GetStartPositionX(), c.positions[0]);
        }
        if (c.log)
            EXPECT_TRUE(log.Contains(c.log));
        if (c.layout == Layout::row && c.dir == ScrollDir::Vertical)
            EXPECT_TRUE(log.Contains("Vertical ScrollView is using HorizontalLayoutGroup"));
        // The view takes its strip and items with it, so the next case builds on an empty canvas;
        // content dangles until Make sets it again.
        tw.world().DestroyImmediate(&centre.gameObject());
    }
}

// Let go between two children, the list eases to the nearer one (the earlier on a tie), which
// grows and shows fully while the others shrink and fade.
TEST_F(CentringList, CentresTheNearestChildAfterADrag) {
    ScrollRectCenter& centre = Make(ScrollDir::Horizontal, Layout::row);
    centre.Init();
    // The stops are 200, -20, -240 and -460. Released at -200 the strip is 40 from the third and
    // 180 from the second, so index 2 wins; -130 is 110 from both neighbours and goes to the
    // earlier. Offsets beyond either end go to the end child. One list serves all cases, so the
    // child grown by one case has to shrink again in the next.
    const struct {
        float releasedAt;
        int centred;
    } cases[] = {{-200, 2}, {-130, 1}, {500, 0}, {-2000, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.releasedAt);
        engine::ui::PointerEventData pointer;
        centre.OnBeginDrag(pointer);
        // The strip is placed by hand between the two drag calls, since the pointer data carries
        // no movement; OnDrag then picks the nearest child from the strip's offset, before the
        // release.
        content->SetAnchoredPosition({c.releasedAt, 0});
        centre.OnDrag(pointer);
        EXPECT_EQ(centre.CurCenterChildIndex(), c.centred);
        centre.OnEndDrag(pointer);
        // Four seconds of frames, enough for both the easing and the scaling to report that they
        // have finished.
        tw.Frames(240, 1.0 / 60.0);
        EXPECT_FALSE(centre.isCentering());
        // Compared exactly: the easing has to end on the stored position, not merely close to it.
        EXPECT_EQ(Position(centre), centre.childrenPositions()[c.centred]);
        EXPECT_FALSE(centre.isScaling());
        for (int i = 0; i < 4; ++i) {
            const GameObject& item = content->transform().GetChild(i)->gameObject();
            const bool centred = i == c.centred;
            EXPECT_NEAR(item.transform().localScale().x, centred ? 1.0f : 0.9f, 0.01f) << i;
            EXPECT_NEAR(item.GetComponent<engine::ui::Image>()->color.a, centred ? 1.0f : 0.6f,
                        0.01f)
                << i;
            EXPECT_NEAR(item.transform().Find(ScrollRectCenter::kWhiteFrameName)->localScale().x,
                        centred ? 1.0f : 0.0f, 0.01f)
                << i;
        }
        EXPECT_EQ(
            centre.CurCenterChildItem(),
            content->transform().GetChild(c.centred)->gameObject().GetComponent<RectTransform>());
    }
}

TEST_F(CentringList, JumpsToAChildAndIgnoresOnesThatAreNotThere) {
    ScrollRectCenter& centre = Make(ScrollDir::Horizontal, Layout::row);
    centre.Init();
    centre.JumpToIndex(3, false);
    EXPECT_EQ(Position(centre), -460);
    EXPECT_EQ(centre.CurCenterChildIndex(), 3);
    // 4 is the first index past the end and -1 the one before the start. Both the eased and the
    // immediate jump must leave position and index alone.
    for (const int outside : {4, 9, -1}) {
        centre.JumpToIndex(outside, true);
        centre.JumpToIndex(outside, false);
        EXPECT_EQ(Position(centre), -460) << outside;
        EXPECT_EQ(centre.CurCenterChildIndex(), 3) << outside;
    }
    centre.JumpToIndex(1, true);
    EXPECT_EQ(Position(centre), -460) << "eases there over the next frames";
    tw.Frames(240, 1.0 / 60.0);
    EXPECT_EQ(Position(centre), -20);
}

} // namespace
} // namespace Vexa::test
