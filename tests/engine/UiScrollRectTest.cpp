// Scroll views on a driven clock: the content follows the drag, keeps moving with inertia that
// decays by the deceleration rate per second, rubber-bands past its bounds and springs back
// (elastic), stops at them (clamped) or ignores them (unrestricted); normalised positions.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "tests/support/TestWorld.h"
#include "tests/support/UiSystems.h"

namespace engine::test {

namespace {

using namespace engine::ui;

constexpr double kFrame = 1.0 / 60.0;

// A 400 × 200 view in the middle of a 540 × 960 overlay, over a 1200 wide strip whose left
// end starts at the view's left edge: the strip's anchored x runs from 0 to -800.
class UiScroll : public ::testing::Test {
protected:
    UiScroll() {
        input_ = &InstallUiSystems(tw, {540, 960});
        GameObject* root = tw->CreateGameObject("Canvas");
        root->AddComponent<RectTransform>();
        root->AddComponent<Canvas>();
        GameObject* view = tw->CreateGameObject("View");
        view->transform().SetParent(&root->transform(), false);
        view->AddComponent<RectTransform>()->SetSizeDelta({400, 200});
        view->AddComponent<ui::Image>();
        scroll_ = view->AddComponent<ScrollRect>();
        scroll_->vertical = false;
        GameObject* strip = tw->CreateGameObject("Strip");
        strip->transform().SetParent(&view->transform(), false);
        content_ = strip->AddComponent<RectTransform>();
        content_->SetAnchorMin({0, 0.5f});
        content_->SetAnchorMax({0, 0.5f});
        content_->SetPivot({0, 0.5f});
        content_->SetSizeDelta({1200, 200});
        scroll_->content = content_;
        tw.Frame(kFrame);
    }

    ScriptedInput& script() { return *input_->scripted(); }
    float x() const { return content_->anchoredPosition().x; }
    // Presses at the view's centre and moves past the drag threshold; the drag starts there.
    void BeginDrag(float direction) {
        at_ = {270, 480};
        script().TouchBegin(1, at_);
        tw.Frame(kFrame);
        Move({direction * 12, 0});
        ASSERT_TRUE(scroll_->isDragging());
    }
    void Move(glm::vec2 by) {
        at_ += by;
        script().TouchMove(1, at_);
        tw.Frame(kFrame);
    }
    void Release() {
        script().TouchEnd(1, at_);
        tw.Frame(kFrame);
    }

    TestWorld tw;
    InputSystem* input_;
    ScrollRect* scroll_;
    RectTransform* content_;
    glm::vec2 at_{0, 0};
};

TEST_F(UiScroll, LetGoTheContentCoastsWithTheDecelerationRatePerSecond) {
    BeginDrag(-1);
    EXPECT_FLOAT_EQ(x(), 0.0f) << "the drag starts where the threshold was crossed";
    for (int i = 0; i < 30; ++i)
        Move({-5, 0});
    EXPECT_FLOAT_EQ(x(), -150.0f);
    const float released = scroll_->velocity().x;
    EXPECT_NEAR(released, -300.0f, 10.0f) << "five pixels a frame";

    Release();
    float expected = -150.0f;
    float speed = released;
    for (int frame = 1; frame <= 60; ++frame) {
        speed *= std::pow(scroll_->decelerationRate, static_cast<float>(kFrame));
        expected += speed * static_cast<float>(kFrame);
        if (frame > 1)
            tw.Frame(kFrame);
    }
    EXPECT_NEAR(scroll_->velocity().x / released, scroll_->decelerationRate, 1e-3f);
    EXPECT_NEAR(x(), expected, 0.05f);
    // It comes to rest once slower than a pixel a second.
    tw.Frames(600, kFrame);
    EXPECT_EQ(scroll_->velocity().x, 0.0f);
    const float rest = x();
    tw.Frames(10, kFrame);
    EXPECT_EQ(x(), rest);
}

TEST_F(UiScroll, PastItsBoundsTheContentStretchesStopsOrGoesOnByMovementType) {
    struct Case {
        MovementType type;
        float whileDragged; // after a 100 pixel pull to the right, beyond the left end
        bool backAtBound;   // two seconds after the release
    };
    for (const Case c : {Case{MovementType::Unrestricted, 100.0f, false},
                         {MovementType::Elastic, ScrollRect::RubberDelta(100, 400), true},
                         {MovementType::Clamped, 0.0f, true}}) {
        content_->SetAnchoredPosition({0, 0});
        scroll_->StopMovement();
        scroll_->movementType = c.type;
        BeginDrag(1);
        Move({100, 0});
        EXPECT_NEAR(x(), c.whileDragged, 0.01f) << EnumName(c.type);
        Release();
        float lowest = x();
        for (int i = 0; i < 120; ++i) {
            tw.Frame(kFrame);
            lowest = std::min(lowest, x());
        }
        if (c.backAtBound) {
            EXPECT_NEAR(x(), 0.0f, 0.5f) << EnumName(c.type);
            EXPECT_GE(lowest, -0.01f) << EnumName(c.type) << " springs back without overshoot";
        } else {
            EXPECT_GE(x(), 100.0f) << EnumName(c.type);
        }
    }
    EXPECT_NEAR(ScrollRect::RubberDelta(100, 400), 48.35f, 0.01f);
}

TEST_F(UiScroll, NormalisedPositionsReadAndMoveTheContentAndReportChanges) {
    std::vector<glm::vec2> reported;
    scroll_->onValueChanged.Add([&](glm::vec2 p) { reported.push_back(p); });
    EXPECT_FLOAT_EQ(scroll_->horizontalNormalizedPosition(), 0.0f);
    scroll_->SetHorizontalNormalizedPosition(0.5f);
    EXPECT_FLOAT_EQ(x(), -400.0f);
    EXPECT_FLOAT_EQ(scroll_->horizontalNormalizedPosition(), 0.5f);
    tw.Frame(kFrame);
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_FLOAT_EQ(reported[0].x, 0.5f);
    scroll_->SetHorizontalNormalizedPosition(1.0f);
    EXPECT_FLOAT_EQ(x(), -800.0f);
    tw.Frames(3, kFrame);
    EXPECT_EQ(reported.size(), 2u) << "reported once per change";
}

} // namespace

} // namespace engine::test
