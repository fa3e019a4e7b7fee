// The game's button: what a press, a release and a click do, accepted or refused, and the
// tips a refusal shows.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/data/DataStore.h"
#include "engine/platform/fake/FakePlatform.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/ButtonEx.h"
#include "game/ui/TipUI.h"
#include "tests/game/GameFlowFixture.h"
#include "tests/support/NullAudio.h"
#include "tests/support/UiSystems.h"

namespace Vexa::test {
namespace {

// Sends pointer events straight to a ButtonEx and checks its sounds, vibrations, click events,
// movement and tips. The fixture sets up a world with a fake platform, silent audio and a scripted
// screen, so that effects can be counted. A table runs one tap through the accepted, refused and
// blocked states; the other tests step frames to follow the shake, the sinking and the life of a
// tip. Sounds and tips are checked right after the event, positions only after a frame.
class ButtonExFixture : public GameFlowFixture {
protected:
    ButtonExFixture()
        : platform_(engine::InstallFakePlatform(tw.world())),
          sounds_(engine::test::InstallNullAudio(tw.world())) {
        // Offsets are authored for a screen 1500 pixels high: here they apply as they are.
        engine::test::InstallUiSystems(tw, {1080, 1500}).scripted()->SetScreenSize({1080, 1500});
        // Kept as a member because the tip template belongs to it and is used throughout the test.
        store_ =
            std::make_unique<engine::DataStore>(tw.world(), engine::test::TestWorld::DataRoot());
        store_->LoadProject();
        windows().tipComponent = store_->Template("ui/tip");

        engine::GameObject* object = tw->CreateGameObject("Button");
        rect_ = object->AddComponent<engine::ui::RectTransform>();
        // Away from the origin, so that a button reset to zero is not taken for one back at its
        // resting place.
        rect_->SetAnchoredPosition({40, 60});
        button_ = object->AddComponent<ButtonEx>();
        button_->clickAudioEvent = "button_click";
        button_->unableToProceedAudioEvent = "button_refuse";
        button_->releaseAudioEvent = "button_release";
        // The two events have separate counters, so a click that reaches only one of them is
        // noticed.
        button_->onClick.AddListener([this] { ++clicks_; });
        button_->OnClicked.AddListener([this] { ++notified_; });
        tw.Frame();
    }

    // A press and release over the button, as the event system delivers them.
    void Tap() {
        // No frame runs between the three calls, so after a refusal the shake time is still above
        // zero when the test looks.
        engine::ui::PointerEventData pointer;
        button_->OnPointerDown(pointer);
        button_->OnPointerUp(pointer);
        button_->OnPointerClick(pointer);
    }
    int Posted(const char* event) const { return engine::test::PostedCount(sounds_, event); }
    // No tip and a tip with empty text both give an empty string.
    std::string TipText() {
        engine::GameObject* tip = windows().currentTip();
        return tip ? tip->GetComponentInChildren<engine::ui::Text>(true)->text : "";
    }

    engine::FakePlatform platform_;
    engine::NullAudioBackend& sounds_;
    std::unique_ptr<engine::DataStore> store_;
    engine::ui::RectTransform* rect_ = nullptr;
    ButtonEx* button_ = nullptr;
    int clicks_ = 0;
    int notified_ = 0;
};

struct PressCase {
    const char* name;
    bool interactable;
    bool unableToProceed;
    bool disabledByUITutorial;
    int clicks;      // onClick and OnClicked each
    int clickSounds; // click event
    int refusals;    // refusal event
    int releases;    // release event
    std::vector<engine::HapticPulse> pulses;
};
// GoogleTest finds this function by its name and signature; without it a failure would print the
// struct as raw bytes.
void PrintTo(const PressCase& c, std::ostream* os) {
    *os << c.name;
}

class ButtonExPress : public ButtonExFixture, public ::testing::WithParamInterface<PressCase> {};

TEST_P(ButtonExPress, SoundsTapsAndClicks) {
    const PressCase& c = GetParam();
    button_->interactable = c.interactable;
    button_->unableToProceed = c.unableToProceed;
    button_->disabledByUITutorial = c.disabledByUITutorial;
    Tap();
    EXPECT_EQ(clicks_, c.clicks);
    EXPECT_EQ(notified_, c.clicks);
    EXPECT_EQ(Posted("button_click"), c.clickSounds);
    EXPECT_EQ(Posted("button_refuse"), c.refusals);
    EXPECT_EQ(Posted("button_release"), c.releases);
    // The fake records vibrations, not pulse names, so the expected pulses are turned into shapes
    // and compared by duration, in order.
    std::vector<engine::HapticShape> expected;
    for (engine::HapticPulse pulse : c.pulses)
        expected.push_back(engine::ShapeOf(pulse));
    // Must stop the test on a mismatch, or the loop below could read past the recorded vibrations.
    ASSERT_EQ(platform_.haptics.vibrations().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(platform_.haptics.vibrations()[i].milliseconds, expected[i].milliseconds);
    EXPECT_EQ(button_->shakeTimeLeft > 0, c.refusals > 0);
}

using P = engine::HapticPulse;
// A refused button still gives its release sound and pulse, but a block by the tutorial silences
// everything, even when unableToProceed is set too. The names become part of the test names, so
// they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, ButtonExPress,
    ::testing::Values(
        PressCase{"Accepted", true, false, false, 1, 1, 0, 1, {P::Selection, P::Light}},
        PressCase{"UnableToProceed", true, true, false, 0, 0, 1, 1, {P::Failure, P::Light}},
        PressCase{"NotInteractable", false, false, false, 0, 0, 1, 1, {P::Failure, P::Light}},
        PressCase{"BlockedByTheTutorial", true, false, true, 0, 0, 0, 0, {}},
        PressCase{"BlockedEvenWhenItWouldRefuse", true, true, true, 0, 0, 0, 0, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ButtonExFixture, ARefusalShowsTheTipAndShakesForHalfASecond) {
    button_->unableToProceed = true;
    button_->tipForUnableToProceed = "Not enough coins";
    engine::ui::PointerEventData pointer;
    // The refusal comes with the press: tip, sound and shake are all there before any release or
    // click.
    button_->OnPointerDown(pointer);
    EXPECT_EQ(TipText(), "Not enough coins");
    EXPECT_FLOAT_EQ(button_->shakeTimeLeft, 0.5f);
    EXPECT_EQ(Posted("button_refuse"), 1);
    button_->OnPointerUp(pointer);

    // Shaking, around the resting place, within the amplitude (the screen is 1500 high).
    bool moved = false;
    // 20 frames of 0.02 s make 0.4 s, still within the half second of shaking.
    for (int i = 0; i < 20; ++i) {
        tw.Frame(0.02);
        const float away = glm::length(rect_->anchoredPosition() - glm::vec2(40, 60));
        // The small margin allows for rounding.
        EXPECT_LE(away, button_->shakeMax + 0.01f);
        moved = moved || away > 0.01f;
    }
    EXPECT_TRUE(moved);
    tw.Frames(10, 0.02); // 0.6 s in all
    EXPECT_LE(button_->shakeTimeLeft, 0.0f);
    // Compared exactly: the shake must leave no drift behind.
    EXPECT_EQ(rect_->anchoredPosition(), glm::vec2(40, 60));
}

TEST_F(ButtonExFixture, APressedButtonSinksByItsOffset) {
    engine::ui::PointerEventData pointer;
    button_->OnPointerDown(pointer);
    tw.Frame();
    // Sinking lowers y, and by the full offset after a single frame.
    EXPECT_EQ(rect_->anchoredPosition(), glm::vec2(40, 60 - button_->pushOffset));
    button_->OnPointerUp(pointer);
    tw.Frame();
    EXPECT_EQ(rect_->anchoredPosition(), glm::vec2(40, 60));
}

TEST_F(ButtonExFixture, ANewTipReplacesTheOneShownAndATipGoesAwayByItself) {
    windows().ShowTip("first");
    // A Ref turns false when its object is destroyed, which a plain pointer could not show.
    const engine::Ref<engine::GameObject> first = windows().currentTip();
    windows().ShowTip("second");
    tw.Frame();
    EXPECT_FALSE(first) << "the earlier tip is removed";
    EXPECT_EQ(TipText(), "second");
    const engine::Ref<engine::GameObject> second = windows().currentTip();
    ASSERT_TRUE(second);
    EXPECT_NE(second->GetComponent<TipUI>(), nullptr);
    tw->time().timeScale = 0; // tips run on real time
    // The loop ends as soon as the tip is gone. The limit of 240 frames keeps a tip that never
    // leaves from hanging the test; the check after it then fails.
    int frames = 0;
    for (; frames < 4 * 60 && second; ++frames)
        tw.Frame();
    EXPECT_FALSE(second);
    EXPECT_GT(frames, 60) << "it stays a while first";
}

TEST_F(ButtonExFixture, WithoutATipTemplateNoTipShows) {
    // The template is the only source of tips, so without one ShowTip must return quietly and
    // leave no current tip.
    windows().tipComponent = nullptr;
    windows().ShowTip("nothing");
    EXPECT_EQ(windows().currentTip(), nullptr);
}

} // namespace
} // namespace Vexa::test
