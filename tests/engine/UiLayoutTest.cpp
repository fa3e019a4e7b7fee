// Layout groups and fitters: where horizontal, vertical and grid groups put their children
// (padding, spacing, alignment, controlled and expanded sizes), and how content size and
// ratio fitters size an element.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RatioFitter.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/TestWorld.h"

namespace engine::test {

namespace {

using namespace engine::ui;

// A child's rectangle measured from its parent's upper-left corner, y downwards.
struct Placed {
    float x, y, width, height;
};

// A canvas with one panel, to which each test adds a layout component and children. No frames run;
// the tests call `UpdateLayout` themselves after changing a setting.
class UiLayout : public ::testing::Test {
protected:
    UiLayout() {
        GameObject* root = tw->CreateGameObject("Canvas");
        root->AddComponent<RectTransform>();
        canvas_ = root->AddComponent<Canvas>();
        GameObject* panel = tw->CreateGameObject("Panel");
        panel->transform().SetParent(&root->transform(), false);
        panel_ = panel->AddComponent<RectTransform>();
    }

    // Children are kept in creation order, and expectations refer to them by that index even when
    // a group arranges them in reverse. The size given is the child's own, which a group that
    // controls sizes may overwrite.
    RectTransform& AddChild(glm::vec2 size) {
        GameObject* child = tw->CreateGameObject("Child" + std::to_string(children_.size()));
        child->transform().SetParent(&panel_->transform(), false);
        auto* rt = child->AddComponent<RectTransform>();
        rt->SetSizeDelta(size);
        children_.push_back(rt);
        return *rt;
    }
    // A rect is relative to its own pivot, and the local position is the child's pivot in the
    // parent's space, so their sum gives the child's edges there. Subtracting from the parent's
    // top turns y downwards. In a 500 × 100 panel with centred pivots, a 100 × 50 child at (-190,
    // 15) gives x = -190 - 50 + 250 = 10 and y = 50 - (15 + 25) = 10. Scale and rotation are not
    // considered.
    Placed Place(const RectTransform& child) const {
        const Rect parent = panel_->rect();
        const glm::vec2 at(child.transform().localPosition());
        const Rect r = child.rect();
        return {at.x + r.xMin() - parent.xMin(), parent.yMax() - (at.y + r.yMax()), r.width,
                r.height};
    }
    // Lays out the canvas first, so callers only change settings. A wrong count leaves this helper
    // before any index is used, but the calling test goes on.
    void ExpectPlaced(const std::vector<Placed>& expected, const char* what) {
        canvas_->UpdateLayout();
        ASSERT_EQ(expected.size(), children_.size()) << what;
        for (std::size_t i = 0; i < expected.size(); ++i) {
            const Placed p = Place(*children_[i]);
            // The tolerance leaves room for sizes that come from a division, such as a third of
            // the row.
            EXPECT_NEAR(p.x, expected[i].x, 0.01f) << what << ", child " << i;
            EXPECT_NEAR(p.y, expected[i].y, 0.01f) << what << ", child " << i;
            EXPECT_NEAR(p.width, expected[i].width, 0.01f) << what << ", child " << i;
            EXPECT_NEAR(p.height, expected[i].height, 0.01f) << what << ", child " << i;
        }
    }

    TestWorld tw;
    Canvas* canvas_;
    RectTransform* panel_;
    // In creation order; the pointers own nothing.
    std::vector<RectTransform*> children_;
};

TEST_F(UiLayout, HorizontalGroupsPlaceChildrenInARow) {
    panel_->SetSizeDelta({500, 100});
    auto* group = panel_->gameObject().AddComponent<HorizontalLayoutGroup>();
    // Leaves 480 × 80 of the 500 × 100 panel for the row.
    group->padding = {10, 10, 10, 10};
    group->spacing = 20;
    group->childForceExpandWidth = false;
    group->childForceExpandHeight = false;
    for (int i = 0; i < 3; ++i)
        AddChild({100, 50});
    struct Case {
        const char* name;
        TextAnchor alignment;
        bool controlWidth, expandWidth, controlHeight, expandHeight, reverse;
        std::vector<Placed> placed;
    };
    // Width of one expanded slot: 480 inside the padding, less two spacings of 20, shared by three
    // children, about 146.67.
    const float third = (480.0f - 40.0f) / 3.0f;
    // The row needs 3 × 100 + 2 × 20 = 340 of 480, so 140 are left. Centred it starts at 10 + 70 =
    // 80, right-aligned at 10 + 140 = 150; vertically 10 + (80 - 50) / 2 = 25 and 10 + 30 = 40.
    // Reversing gives the first child the rightmost place, 390. In the last case each child keeps
    // its 100 and is centred in its slot, about 23.33 from the slot's left edge.
    const std::vector<Case> cases{
        {"upper left",
         TextAnchor::UpperLeft,
         false,
         false,
         false,
         false,
         false,
         {{10, 10, 100, 50}, {130, 10, 100, 50}, {250, 10, 100, 50}}},
        {"middle centre",
         TextAnchor::MiddleCenter,
         false,
         false,
         false,
         false,
         false,
         {{80, 25, 100, 50}, {200, 25, 100, 50}, {320, 25, 100, 50}}},
        {"lower right, reversed",
         TextAnchor::LowerRight,
         false,
         false,
         false,
         false,
         true,
         {{390, 40, 100, 50}, {270, 40, 100, 50}, {150, 40, 100, 50}}},
        {"controlled and expanded",
         TextAnchor::UpperLeft,
         true,
         true,
         true,
         true,
         false,
         {{10, 10, third, 80}, {30 + third, 10, third, 80}, {50 + 2 * third, 10, third, 80}}},
        {"expanded slots, own sizes",
         TextAnchor::UpperCenter,
         false,
         true,
         false,
         true,
         false,
         {{10 + (third - 100) / 2, 10, 100, 50},
          {30 + third + (third - 100) / 2, 10, 100, 50},
          {50 + 2 * third + (third - 100) / 2, 10, 100, 50}}},
    };
    for (const Case& c : cases) {
        // The controlled case writes its own sizes into the children. Without this reset the case
        // after it would start from about 146.67 × 80 instead of 100 × 50.
        for (RectTransform* child : children_)
            child->SetSizeDelta({100, 50});
        group->childAlignment = c.alignment;
        group->childControlWidth = c.controlWidth;
        group->childForceExpandWidth = c.expandWidth;
        group->childControlHeight = c.controlHeight;
        group->childForceExpandHeight = c.expandHeight;
        group->reverseArrangement = c.reverse;
        ExpectPlaced(c.placed, c.name);
    }
}

TEST_F(UiLayout, VerticalGroupsStackChildrenAndSkipIgnoredOrInactiveOnes) {
    panel_->SetSizeDelta({200, 400});
    auto* group = panel_->gameObject().AddComponent<VerticalLayoutGroup>();
    group->spacing = 10;
    group->childAlignment = TextAnchor::UpperCenter;
    group->childForceExpandWidth = false;
    group->childForceExpandHeight = false;
    AddChild({100, 50});
    RectTransform& ignored = AddChild({30, 30});
    ignored.gameObject().AddComponent<LayoutElement>()->ignoreLayout = true;
    // A position the group would not choose, so any move by the group would show.
    ignored.SetAnchoredPosition({7, 7});
    AddChild({120, 80});
    // Called directly instead of through `ExpectPlaced`, which would want a rectangle for the
    // ignored child too.
    canvas_->UpdateLayout();
    EXPECT_EQ(ignored.anchoredPosition(), glm::vec2(7, 7)) << "left where it was";
    const Placed first = Place(*children_[0]), last = Place(*children_[2]);
    // Each child is centred by its own width: (200 - 100) / 2 = 50 here and (200 - 120) / 2 = 40
    // for the last.
    EXPECT_NEAR(first.x, 50, 0.01f);
    EXPECT_NEAR(first.y, 0, 0.01f);
    EXPECT_NEAR(last.x, 40, 0.01f);
    // The first child's 50 plus a single spacing of 10. The ignored child between them adds
    // neither its height nor a second spacing.
    EXPECT_NEAR(last.y, 60, 0.01f);

    // Controlled heights come from preferred sizes: a layout element's, else the child's own.
    group->childControlHeight = true;
    // Differs from the child's own height of 50, so the result shows which of the two the group
    // took.
    children_[0]->gameObject().AddComponent<LayoutElement>()->preferredHeight = 70;
    children_[0]->gameObject().SetActive(false);
    canvas_->UpdateLayout();
    // Zero and not 10: the spacing goes away together with the inactive child.
    EXPECT_NEAR(Place(*children_[2]).y, 0, 0.01f) << "an inactive child takes no room";
    children_[0]->gameObject().SetActive(true);
    canvas_->UpdateLayout();
    EXPECT_NEAR(Place(*children_[0]).height, 70, 0.01f);
    // The preferred 70 plus a spacing of 10; activating the child again gives it its room back at
    // the next layout.
    EXPECT_NEAR(Place(*children_[2]).y, 80, 0.01f);
}

TEST_F(UiLayout, GridGroupsFillCellsByTheirConstraintAndCorner) {
    panel_->SetSizeDelta({400, 300});
    auto* grid = panel_->gameObject().AddComponent<GridLayoutGroup>();
    // Columns thus repeat every 110 and rows every 60. The children's own 10 × 10 plays no part,
    // since the grid gives each of them the cell size.
    grid->cellSize = {100, 50};
    grid->spacing = {10, 10};
    for (int i = 0; i < 5; ++i)
        AddChild({10, 10});
    struct Case {
        const char* name;
        GridConstraint constraint;
        int count;
        GridCorner corner;
        GridAxis axis;
        TextAnchor alignment;
        std::vector<Placed> placed;
    };
    // In the flexible case three columns take 320 of 400 while four would need 430, so five
    // children form two rows, 110 high. The block as a whole is centred, at (400 - 320) / 2 = 40
    // and (300 - 110) / 2 = 95, and the short second row still begins at its left. In the last
    // case the corner decides where the first child goes and the alignment where the block lies:
    // filling runs upwards from (220, 60), then on to the column to the left.
    const std::vector<Case> cases{
        {"three columns",
         GridConstraint::FixedColumnCount,
         3,
         GridCorner::UpperLeft,
         GridAxis::Horizontal,
         TextAnchor::UpperLeft,
         {{0, 0, 100, 50},
          {110, 0, 100, 50},
          {220, 0, 100, 50},
          {0, 60, 100, 50},
          {110, 60, 100, 50}}},
        {"flexible, centred",
         GridConstraint::Flexible,
         0,
         GridCorner::UpperLeft,
         GridAxis::Horizontal,
         TextAnchor::MiddleCenter,
         {{40, 95, 100, 50},
          {150, 95, 100, 50},
          {260, 95, 100, 50},
          {40, 155, 100, 50},
          {150, 155, 100, 50}}},
        {"two rows, down first, from the lower right",
         GridConstraint::FixedRowCount,
         2,
         GridCorner::LowerRight,
         GridAxis::Vertical,
         TextAnchor::UpperLeft,
         {{220, 60, 100, 50},
          {220, 0, 100, 50},
          {110, 60, 100, 50},
          {110, 0, 100, 50},
          {0, 60, 100, 50}}},
    };
    // No size reset is needed between these cases, because every layout sets the cell size anew.
    for (const Case& c : cases) {
        grid->constraint = c.constraint;
        grid->constraintCount = c.count;
        grid->startCorner = c.corner;
        grid->startAxis = c.axis;
        grid->childAlignment = c.alignment;
        ExpectPlaced(c.placed, c.name);
    }
    // Axis 0 is the width. Five children in two rows need three columns: 3 × 100 + 2 × 10 = 320.
    // This reads the settings the loop left behind, so the order of the cases matters.
    EXPECT_FLOAT_EQ(grid->PreferredSize(*panel_, 0), 320) << "three columns of the last case";
}

TEST_F(UiLayout, ContentFitsItsGroupAndRatioFittersKeepTheRatio) {
    // A scroll view's content: anchored to the top, as tall as its rows need.
    panel_->SetAnchorMin({0, 1});
    panel_->SetAnchorMax({1, 1});
    // With the pivot on the top edge, a change of height moves only the bottom edge.
    panel_->SetPivot({0.5f, 1});
    auto* group = panel_->gameObject().AddComponent<VerticalLayoutGroup>();
    // The last two numbers are the vertical padding, the 12 and 8 in the expected height.
    group->padding = {0, 0, 12, 8};
    group->spacing = 5;
    group->childForceExpandHeight = false;
    // Only the height is fitted; the width still comes from the anchors, which span the parent.
    panel_->gameObject().AddComponent<ContentSizeFitter>()->verticalFit = FitMode::PreferredSize;
    for (int i = 0; i < 4; ++i)
        AddChild({100, 40});
    canvas_->UpdateLayout();
    // 12 + 160 + 15 + 8 = 195: four rows have three gaps.
    EXPECT_NEAR(panel_->rect().height, 12 + 4 * 40 + 3 * 5 + 8, 0.01f);

    struct Case {
        RatioMode mode;
        glm::vec2 size;
    };
    // A child of the canvas and not of the panel, so its parent's size is that of the screen.
    GameObject* fitted = tw->CreateGameObject("Fitted");
    fitted->transform().SetParent(&canvas_->transform(), false);
    auto* rt = fitted->AddComponent<RectTransform>();
    auto* fitter = fitted->AddComponent<RatioFitter>();
    // Width divided by height: 540 wide makes 270 high.
    fitter->ratio = 2;
    // The canvas is 540 × 960 (the default screen at scale 1).
    for (const Case c : {Case{RatioMode::FitInParent, {540, 270}},
                         {RatioMode::EnvelopeParent, {1920, 960}},
                         {RatioMode::WidthControlsHeight, {1920, 960}},
                         {RatioMode::HeightControlsWidth, {1920, 960}}}) {
        // The order of the modes matters. Fitting inside is limited by the width of 540,
        // enveloping by the height of 960, which gives 1920. The last two modes then start from
        // the size that enveloping left: a width of 1920 gives 960, and a height of 960 gives 1920
        // again.
        fitter->ratioMode = c.mode;
        canvas_->UpdateLayout();
        EXPECT_NEAR(rt->rect().width, c.size.x, 0.01f) << EnumName(c.mode);
        EXPECT_NEAR(rt->rect().height, c.size.y, 0.01f) << EnumName(c.mode);
    }
    rt->SetAnchorMin({0.5f, 0.5f});
    rt->SetAnchorMax({0.5f, 0.5f});
    // With both anchors at one point the size delta is the size itself. The width of 300 decides,
    // and the height of 10 is replaced by 300 / 2 = 150.
    rt->SetSizeDelta({300, 10});
    fitter->ratioMode = RatioMode::WidthControlsHeight;
    canvas_->UpdateLayout();
    EXPECT_NEAR(rt->rect().height, 150, 0.01f);
}

} // namespace

} // namespace engine::test
