// Rect transforms: anchors, pivots, offsets and sizes place an element in its parent and drive
// its Transform; corners and screen points convert through overlay and camera canvases.

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/null/NullRenderBackend.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/TestWorld.h"

namespace engine::test {

namespace {

using ui::Canvas;
using ui::RectTransform;
using ui::RectTransformUtility;

// Compares each axis on its own within a thousandth of a unit. Callers cut 3D positions down to
// glm::vec2 first, so z is not checked here; the label tells which case or step failed.
void ExpectNear(glm::vec2 actual, glm::vec2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

// GoogleTest builds a new fixture for each test, so changes to the parent or the child never reach
// another test. While the parent is neither scaled nor turned, a position in its space is also a
// world position, with x from -200 to 200 and y from -100 to 100.
class UiRect : public ::testing::Test {
protected:
    // A 400 × 200 parent with its pivot at the world origin.
    UiRect() {
        GameObject* parent = tw->CreateGameObject("Parent");
        parent_ = parent->AddComponent<RectTransform>();
        parent_->SetSizeDelta({400, 200});
        GameObject* child = tw->CreateGameObject("Child");
        child->transform().SetParent(&parent->transform(), false);
        child_ = child->AddComponent<RectTransform>();
    }

    TestWorld tw;
    RectTransform* parent_;
    RectTransform* child_;
};

// The size is the anchor span times the parent's size, plus sizeDelta. The pivot lands on the
// point that the pivot fraction marks between the anchors, plus anchoredPosition. For "top band"
// the size is 400 - 40 by 0 + 60, so 360 × 60, and the rect starts at (-180, -60) from its pivot.
// The anchors lie on the top edge at y = 100, x is halfway at 0, and the offset (0, -20) gives (0,
// 80).
TEST_F(UiRect, AnchorsPivotsAndSizesPlaceTheElementInItsParent) {
    struct Case {
        const char* name;
        glm::vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
        Rect rect;               // local, relative to the pivot
        glm::vec2 localPosition; // the pivot in the parent's space
    };
    const Case cases[] = {
        {"centred point",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {100, 50},
         {-50, -25, 100, 50},
         {0, 0}},
        {"stretched with margins",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-20, -20},
         {-190, -90, 380, 180},
         {0, 0}},
        {"pinned top left",
         {0, 1},
         {0, 1},
         {0, 1},
         {10, -10},
         {100, 50},
         {0, -50, 100, 50},
         {-190, 90}},
        {"pinned bottom right",
         {1, 0},
         {1, 0},
         {1, 0},
         {-5, 5},
         {60, 30},
         {-60, 0, 60, 30},
         {195, -95}},
        {"top band", {0, 1}, {1, 1}, {0.5f, 1}, {0, -20}, {-40, 60}, {-180, -60, 360, 60}, {0, 80}},
        {"middle half, pivot low left",
         {0.25f, 0},
         {0.75f, 1},
         {0, 0},
         {0, 0},
         {0, 0},
         {0, 0, 200, 200},
         {-100, -100}},
        {"off-centre pivot moves the rect",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {1, 0},
         {30, 0},
         {100, 40},
         {-100, 0, 100, 40},
         {30, 0}},
    };
    // One child serves all the cases, so each pass has to set all five values; one left out would
    // carry over from the case before.
    for (const Case& c : cases) {
        child_->SetAnchorMin(c.anchorMin);
        child_->SetAnchorMax(c.anchorMax);
        child_->SetPivot(c.pivot);
        child_->SetSizeDelta(c.sizeDelta);
        child_->SetAnchoredPosition(c.anchoredPosition);
        const Rect r = child_->rect();
        ExpectNear(r.position(), c.rect.position(), c.name);
        ExpectNear(r.size(), c.rect.size(), c.name);
        ExpectNear(glm::vec2(child_->transform().localPosition()), c.localPosition, c.name);
        // Corner 0 is the lower left and corner 2 the upper right. For "pinned top left" they are
        // (-190, 90) + (0, -50) = (-190, 40) and (-190, 90) + (100, 0) = (-90, 90).
        const auto corners = child_->GetWorldCorners();
        ExpectNear(glm::vec2(corners[0]), c.localPosition + c.rect.min(), c.name);
        ExpectNear(glm::vec2(corners[2]), c.localPosition + c.rect.max(), c.name);
    }
}

// Offsets are distances from the anchors to the matching corners. With the anchors on the parent's
// corners, the edges lie at x = -200 + 10 = -190 and 200 - 30 = 170, and at y = -100 + 20 = -80
// and 100 - 40 = 60. That makes 360 × 140 with the centre at (-10, -10).
TEST_F(UiRect, OffsetsAndEdgeInsetsAreAnotherWayToTheSameValues) {
    child_->SetAnchorMin({0, 0});
    child_->SetAnchorMax({1, 1});
    child_->SetOffsetMin({10, 20});
    child_->SetOffsetMax({-30, -40});
    ExpectNear(child_->rect().size(), {360, 140}, "size from offsets");
    ExpectNear(glm::vec2(child_->transform().localPosition()), {-10, -10}, "centre from offsets");
    // Both offsets are read only after both were set, so this also shows that setting the maximum
    // leaves the minimum where it was.
    ExpectNear(child_->offsetMin(), {10, 20}, "offsetMin reads back");
    ExpectNear(child_->offsetMax(), {-30, -40}, "offsetMax reads back");

    // Each call fixes one axis and must leave the other alone. The top edge goes to y = 100 - 15 =
    // 85 and the bottom to 85 - 50 = 35; the left edge goes to x = -200 + 5 = -195 and the right
    // to -195 + 80 = -115.
    child_->SetInsetAndSizeFromParentEdge(ui::RectEdge::Top, 15, 50);
    child_->SetInsetAndSizeFromParentEdge(ui::RectEdge::Left, 5, 80);
    const auto corners = child_->GetWorldCorners();
    ExpectNear(glm::vec2(corners[1]), {-195, 85}, "upper left corner");
    ExpectNear(glm::vec2(corners[3]), {-115, 35}, "lower right corner");

    child_->SetSizeWithCurrentAnchors(ui::RectAxis::Horizontal, 120);
    EXPECT_NEAR(child_->rect().width, 120, 1e-3f);
}

// With both anchors on the parent's upper right corner, the child's pivot sits at (200, 100) -
// (50, 50). The resize moves that corner to (300, 200). No frame or layout call comes in between,
// so the new position has to be there on the next read.
TEST_F(UiRect, AParentResizeMovesStretchedChildrenAndTheTransformFollowsAtOnce) {
    child_->SetAnchorMin({1, 1});
    child_->SetAnchorMax({1, 1});
    child_->SetAnchoredPosition({-50, -50});
    ExpectNear(glm::vec2(child_->transform().localPosition()), {150, 50}, "before");
    parent_->SetSizeDelta({600, 400});
    ExpectNear(glm::vec2(child_->transform().localPosition()), {250, 150}, "after the resize");
    // Scale and rotation stay free for animations; corners follow them.
    parent_->transform().SetLocalScale({2, 2, 1});
    parent_->transform().SetLocalEulerZ(90);
    // The child's size and pivot are never set here, so the expected corner rests on the defaults
    // of 100 × 100 and a centred pivot. Its lower left corner is (250, 150) - (50, 50) = (200,
    // 100) in the parent; doubled it is (400, 200), and a quarter turn takes (x, y) to (-y, x),
    // which is (-200, 400).
    const auto corners = child_->GetWorldCorners();
    ExpectNear(glm::vec2(corners[0]), {-2 * 100, 2 * 200}, "lower left corner turned");
}

TEST(UiRectConversion, ScreenPointsMapToLocalPointsOnOverlayAndCameraCanvases) {
    struct Case {
        ui::RenderMode mode;
        const char* name;
    };
    for (const Case c : {Case{ui::RenderMode::ScreenSpaceOverlay, "overlay"},
                         {ui::RenderMode::ScreenSpaceCamera, "camera"}}) {
        // A world per mode keeps the canvas, camera and render system of one pass out of the next.
        TestWorld tw;
        tw->AddSystem(std::make_unique<RenderSystem>(
            tw.world(), std::make_unique<NullRenderBackend>(glm::ivec2(540, 960))));
        GameObject* cameraObject = tw->CreateGameObject("Camera");
        // The camera stands off the origin so that a conversion which ignored its position would
        // miss in the camera case.
        cameraObject->transform().SetPosition({3, -2, -10});
        auto* camera = cameraObject->AddComponent<Camera>();
        camera->orthographicSize = 9.6f;
        GameObject* root = tw->CreateGameObject("Canvas");
        root->AddComponent<RectTransform>();
        auto* canvas = root->AddComponent<Canvas>();
        canvas->renderMode = c.mode;
        canvas->worldCamera = camera;
        root->AddComponent<ui::CanvasScaler>(); // 1080 × 1920 on 540 × 960: half scale
        GameObject* box = tw->CreateGameObject("Box");
        box->transform().SetParent(&root->transform(), false);
        auto* rect = box->AddComponent<RectTransform>();
        // Anchors and pivot in the lower left corner make the pixels easy to follow: at half scale
        // the position (100, 200) becomes pixel (50, 100), and the size 200 × 100 covers 100 × 50
        // pixels.
        rect->SetAnchorMin({0, 0});
        rect->SetAnchorMax({0, 0});
        rect->SetPivot({0, 0});
        rect->SetAnchoredPosition({100, 200});
        rect->SetSizeDelta({200, 100});
        // No frame runs in this test, so the layout is brought up to date by hand before the scale
        // and the corners are read.
        canvas->UpdateLayout();
        EXPECT_FLOAT_EQ(canvas->effectiveScaleFactor(), 0.5f) << c.name;

        // An overlay has no event camera, and the null pointer is passed on as it is: the
        // conversions below take null to mean that world and screen coordinates are the same.
        const Camera* eventCamera = canvas->eventCamera();
        EXPECT_EQ(eventCamera, c.mode == ui::RenderMode::ScreenSpaceOverlay ? nullptr : camera);
        // The box covers screen pixels (50, 100) to (150, 150).
        ExpectNear(
            RectTransformUtility::ScreenPointToLocalPointInRectangle(*rect, {60, 110}, eventCamera),
            {20, 20}, c.name);
        // The first point lies one pixel inside the upper right corner. The second is one pixel
        // past the right edge but well within the height, so only x can rule it out.
        EXPECT_TRUE(
            RectTransformUtility::RectangleContainsScreenPoint(*rect, {149, 149}, eventCamera));
        EXPECT_FALSE(
            RectTransformUtility::RectangleContainsScreenPoint(*rect, {151, 120}, eventCamera));
        // The way back: the upper right corner goes from world space to the pixel the box ends on,
        // which in the camera case needs the camera's view undone correctly.
        const auto corners = rect->GetWorldCorners();
        ExpectNear(RectTransformUtility::WorldToScreenPoint(eventCamera, corners[2]), {150, 150},
                   c.name);
    }
}

} // namespace

} // namespace engine::test
