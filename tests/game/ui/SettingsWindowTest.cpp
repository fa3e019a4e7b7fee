// The settings window: its switches and the shake stepper, stored in the settings file and read
// back, and its layout on small and large portrait screens.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/FileSystem.h"
#include "engine/data/DataStore.h"
#include "engine/platform/fake/FakePlatform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/persistence/GameConfig.h"
#include "game/ui/ButtonEx.h"
#include "game/ui/UIShakeStepper.h"
#include "game/ui/UIToggleHitbox.h"
#include "game/ui/UIToggleMusic.h"
#include "game/ui/UIToggleReducedFlashing.h"
#include "game/ui/UIToggleSFX.h"
#include "game/ui/UIToggleTaptic.h"
#include "tests/game/GameFlowFixture.h"
#include "tests/support/PortraitScreens.h"
#include "tests/support/ScreenBoxes.h"
#include "tests/support/UiSystems.h"

namespace Vexa::test {
namespace {

// Opens the real settings window on a fake platform and a chosen screen size. The order counts:
// the platform and the UI systems come first, then the loaded store supplies the template, the
// window is registered under its name, and only then can it be opened. The last frame lets its
// components start before a test looks for them.
class SettingsWindow : public GameFlowFixture {
protected:
    explicit SettingsWindow(glm::ivec2 screen = {1080, 1920})
        : platform_(engine::InstallFakePlatform(tw.world())) {
        engine::test::InstallUiSystems(tw, screen);
        store_ =
            std::make_unique<engine::DataStore>(tw.world(), engine::test::TestWorld::DataRoot());
        store_->LoadProject();
        windows().Windows.push_back({store_->Template("ui/settings"), "Settings"});
        tw.Frame(); // the manager's first frame applies the settings
        window_ = windows().OpenWindow("Settings");
        tw.Frame();
    }

    // The stored settings, read as the game reads them.
    GameConfig Stored() const {
        // A fresh object filled from the file shows what was really written, not what the running
        // game holds in memory.
        GameConfig config;
        config.Load(SaveLocation::ConfigFilePath());
        return config;
    }
    std::string StoredText() const {
        // An unreadable file gives an empty text, which fails the comparisons with the expected
        // JSON.
        return engine::ReadFileText(SaveLocation::ConfigFilePath()).value_or("");
    }
    template <class Switch> Switch& Find() {
        // The type asked for has to be part of the settings template, since the result is handed
        // back as a reference.
        auto* found = window_->GetComponentInChildren<Switch>(true);
        EXPECT_NE(found, nullptr);
        return *found;
    }

    engine::FakePlatform platform_;
    std::unique_ptr<engine::DataStore> store_;
    engine::GameObject* window_ = nullptr;
};

// Each switch goes through its button, as a tap would.
TEST_F(SettingsWindow, EachSwitchIsStoredReadBackAndShown) {
    // Sound and haptics start on, the comfort switches off; two presses bring each back.
    const struct {
        const char* name;
        UIToggle* toggle;
        // A pointer to the member lets one loop read the matching field from each freshly loaded
        // config.
        bool GameConfig::*stored;
        bool startsOn;
    } switches[] = {
        {"music", &Find<UIToggleMusic>(), &GameConfig::musicEnabled, true},
        {"sound", &Find<UIToggleSFX>(), &GameConfig::sfxEnabled, true},
        {"haptics", &Find<UIToggleTaptic>(), &GameConfig::hapticsEnabled, true},
        {"reduced flashing", &Find<UIToggleReducedFlashing>(), &GameConfig::reducedFlashing, false},
        {"hit box", &Find<UIToggleHitbox>(), &GameConfig::alwaysShowHitbox, false}};
    for (const auto& s : switches) {
        SCOPED_TRACE(s.name);
        auto* button = s.toggle->GetComponent<ButtonEx>();
        ASSERT_NE(button, nullptr);
        // A switch that starts on is expected off and then on, and one that starts off the other
        // way round. Each row thus leaves its setting as it found it, which the check of the
        // file's text at the end relies on.
        for (const bool expected : {!s.startsOn, s.startsOn}) {
            button->Press();
            tw.Frame();
            EXPECT_EQ(s.toggle->IsOn(), expected);
            EXPECT_EQ(Stored().*s.stored, expected);
            // The picture must follow the new state, not just the stored value.
            EXPECT_EQ(s.toggle->image->sprite.path(),
                      (expected ? s.toggle->onSprite : s.toggle->offSprite).path());
        }
    }
    // Haptics, reduced flashing, shake strength and hit box are left out of the file while they
    // hold their defaults, so the text has just the three older fields.
    EXPECT_EQ(StoredText(), R"({"musicEnabled":true,"sfxEnabled":true,"language":42})")
        << "with every switch back as it started, the file keeps its earlier form";
}

TEST_F(SettingsWindow, TheShakeStepperCyclesStoresAndShowsTheStrength) {
    UIShakeStepper& stepper = Find<UIShakeStepper>();
    auto* button = stepper.GetComponent<ButtonEx>();
    ASSERT_NE(button, nullptr);
    ASSERT_NE(stepper.label.get(), nullptr);
    EXPECT_EQ(stepper.label->text, "100%");
    // Four presses go once round, from 1 over 0.5, 0.25 and 0 back to 1. The step to 0 must be
    // stored as a value of its own and not be taken for a missing field.
    const struct {
        float stored;
        const char* shown;
    } steps[] = {{0.5f, "50%"}, {0.25f, "25%"}, {0.0f, "0%"}, {1.0f, "100%"}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.shown);
        button->Press();
        tw.Frame();
        EXPECT_FLOAT_EQ(Stored().shakeStrength, step.stored);
        EXPECT_EQ(stepper.label->text, step.shown);
    }
    EXPECT_EQ(StoredText(), R"({"musicEnabled":true,"sfxEnabled":true,"language":42})")
        << "back at full strength, the file keeps its earlier form";
}

// Moves to the entry after the current one and from the last back to the first. A value that is
// not in the list, such as 0.7, goes to the first entry and not to the nearest. An empty list
// gives the value back unchanged.
TEST(ShakeSteps, NextStepCyclesAndStartsOverFromAnUnknownValue) {
    const std::vector<float> steps{1.0f, 0.5f, 0.0f};
    EXPECT_FLOAT_EQ(UIShakeStepper::NextStep(steps, 1.0f), 0.5f);
    EXPECT_FLOAT_EQ(UIShakeStepper::NextStep(steps, 0.0f), 1.0f);
    EXPECT_FLOAT_EQ(UIShakeStepper::NextStep(steps, 0.7f), 1.0f);
    EXPECT_FLOAT_EQ(UIShakeStepper::NextStep({}, 0.7f), 0.7f);
}

TEST_F(SettingsWindow, HapticsOffSilencesTheButtonsAndOnGivesATap) {
    UIToggleTaptic& haptics = Find<UIToggleTaptic>();
    haptics.Toggle();
    // The switch reaches the platform at once, and the file gains the haptics field now that it
    // differs from its default.
    EXPECT_FALSE(platform_.haptics.enabled());
    EXPECT_EQ(StoredText(),
              R"({"musicEnabled":true,"sfxEnabled":true,"language":42,"hapticsEnabled":false})");
    // Drops what was recorded so far, so that the checks below count just what follows.
    platform_.haptics.Clear();
    engine::ui::PointerEventData pointer;
    haptics.GetComponent<ButtonEx>()->OnPointerDown(pointer);
    EXPECT_TRUE(platform_.haptics.vibrations().empty());
    // The tap has to come after haptics are back on, or it would be swallowed. Exactly one pulse
    // of the selection's length is expected as the answer to switching on.
    haptics.Toggle();
    ASSERT_EQ(platform_.haptics.vibrations().size(), 1u);
    EXPECT_EQ(platform_.haptics.vibrations()[0].milliseconds,
              engine::ShapeOf(engine::HapticPulse::Selection).milliseconds);
}

// Files written before a field existed read its default and are written back unchanged; a
// field read from the file is written back as it was (out-of-range strengths clamped).
TEST(StoredSettings, OldFilesReadTheDefaultsAndEachFieldReadsBack) {
    constexpr const char* plain = R"({"musicEnabled":true,"sfxEnabled":true,"language":42})";
    // The initial values here are the defaults expected of a field missing from the file, so each
    // row names just what differs.
    const struct {
        const char* text;
        bool haptics = true;
        bool music = true;
        bool reduced = false;
        float strength = 1.0f;
        bool hitbox = false;
        // Clamping can change the text in two ways. 3.5 becomes 1, which is the default, so the
        // field disappears; -2.0 becomes 0, which is not, so it is written as 0.0.
        const char* written = nullptr; // null: the same text
    } cases[] = {
        {.text = R"({"musicEnabled":false,"sfxEnabled":true,"language":14})", .music = false},
        {.text = R"({"musicEnabled":true,"sfxEnabled":true,"language":42,"hapticsEnabled":false})",
         .haptics = false},
        {.text = plain},
        {.text = R"({"musicEnabled":true,"sfxEnabled":true,"language":42,"reducedFlashing":true,)"
                 R"("shakeStrength":0.25,"alwaysShowHitbox":true})",
         .reduced = true,
         .strength = 0.25f,
         .hitbox = true},
        {.text = R"({"musicEnabled":true,"sfxEnabled":true,"language":42,"shakeStrength":0.0})",
         .strength = 0.0f},
        {.text = R"({"musicEnabled":true,"sfxEnabled":true,"language":42,"shakeStrength":3.5})",
         .written = plain},
        {.text = R"({"musicEnabled":true,"sfxEnabled":true,"language":42,"shakeStrength":-2.0})",
         .strength = 0.0f,
         .written = R"({"musicEnabled":true,"sfxEnabled":true,"language":42,"shakeStrength":0.0})"},
    };
    test::SaveFolderScope saveFolder;
    engine::test::TestWorld tw;
    // The save folder is pointed at this world's own folder before the path is asked for, so the
    // test's files stay within it.
    saveFolder.Use(tw.persistentFolder());
    const auto file = SaveLocation::ConfigFilePath();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_TRUE(engine::WriteFileAtomic(file, c.text));
        // A new config for every row, so no field carries over from the row before.
        GameConfig config;
        config.Load(file);
        EXPECT_EQ(config.hapticsEnabled, c.haptics);
        EXPECT_EQ(config.musicEnabled, c.music);
        EXPECT_EQ(config.reducedFlashing, c.reduced);
        EXPECT_FLOAT_EQ(config.shakeStrength, c.strength);
        EXPECT_EQ(config.alwaysShowHitbox, c.hitbox);
        ASSERT_TRUE(config.Save(file));
        // The comparison is of the exact text, so the order of the fields and the form of the
        // numbers count too: a strength of 0 has to be written as 0.0.
        EXPECT_EQ(engine::ReadFileText(file).value_or(""), c.written ? c.written : c.text)
            << "written back the same";
    }
}

// Every text and switch lies inside the screen and the frame, is big enough to read or hit,
// and no two overlap.
class SettingsLayout : public SettingsWindow, public ::testing::WithParamInterface<glm::ivec2> {
protected:
    // The size goes to the base constructor because the window is opened there; a later change
    // would test a layout begun on another screen.
    SettingsLayout() : SettingsWindow(GetParam()) {}
};

TEST_P(SettingsLayout, FitsAndIsReadable) {
    tw.Frames(30); // past the opening animation
    // Brings the rectangles up to date before they are measured.
    engine::ui::Canvas::ForceUpdateCanvases(tw.world());
    const glm::vec2 screen(GetParam());
    std::vector<ScreenBox> boxes;
    std::vector<engine::ui::Text*> texts;
    window_->GetComponentsInChildren<engine::ui::Text>(texts, true);
    // The exact count keeps the loop below from passing on an empty or partly built window.
    ASSERT_EQ(texts.size(), 9u);
    // Font sizes are in canvas units and need this factor to become screen pixels. With a factor
    // of one third, for example, a size of 54 would just reach 18 pixels.
    const float scale = window_->GetComponent<engine::ui::Canvas>()->effectiveScaleFactor();
    for (engine::ui::Text* text : texts) {
        boxes.push_back(BoxOf(*text));
        // At least 18 pixels high on the smallest phone.
        EXPECT_GE(text->fontSize * scale, 18.0f) << text->text;
        const auto preferred = text->preferredSize();
        ASSERT_TRUE(preferred.has_value());
        // Both widths are in the text's own units, so no scale is needed here.
        EXPECT_LE(preferred->x, text->GetComponent<engine::ui::RectTransform>()->rect().width)
            << text->text << " spills out";
    }
    std::vector<ButtonEx*> buttons;
    window_->GetComponentsInChildren<ButtonEx>(buttons, true);
    ASSERT_EQ(buttons.size(), 7u);
    for (ButtonEx* button : buttons) {
        const ScreenBox box = BoxOf(*button);
        // A finger's width: about 7 mm, some 40 pixels on the smallest phone.
        EXPECT_GE(box.max.y - box.min.y, 40.0f);
        // Every button is checked for its height, but just the toggles join the texts in the
        // overlap check; the other buttons are left out of it.
        if (button->GetComponent<UIToggle>())
            boxes.push_back(box);
    }
    // Takes the texts and the switches together, so a label running into its switch is caught as
    // well as two labels touching.
    ExpectOnScreenAndApart(boxes, screen);
}

// The first three sizes share the ratio 9:16 and differ in scale alone; 720 by 1600 is 9:20 and
// tries a narrower shape.
INSTANTIATE_TEST_SUITE_P(PortraitScreens, SettingsLayout,
                         ::testing::Values(glm::ivec2(360, 640), glm::ivec2(1080, 1920),
                                           glm::ivec2(1440, 2560), glm::ivec2(720, 1600)),
                         PortraitScreenName);

} // namespace
} // namespace Vexa::test
