// The settings window: its three switches, stored in the settings file and read back, and its
// layout on small and large portrait screens.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/FileSystem.h"
#include "engine/data/DataStore.h"
#include "engine/platform/fake/FakePlatform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/persistence/GameConfig.h"
#include "game/ui/ButtonEx.h"
#include "game/ui/UIToggleMusic.h"
#include "game/ui/UIToggleSFX.h"
#include "game/ui/UIToggleTaptic.h"
#include "tests/game/GameFlowFixture.h"
#include "tests/support/UiSystems.h"

namespace Vexa::test {
namespace {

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
        GameConfig config;
        config.Load(SaveLocation::ConfigFilePath());
        return config;
    }
    std::string StoredText() const {
        return engine::ReadFileText(SaveLocation::ConfigFilePath()).value_or("");
    }
    template <class Switch> Switch& Find() {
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
    const struct {
        const char* name;
        UIToggle* toggle;
        bool GameConfig::*stored;
    } switches[] = {{"music", &Find<UIToggleMusic>(), &GameConfig::musicEnabled},
                    {"sound", &Find<UIToggleSFX>(), &GameConfig::sfxEnabled},
                    {"haptics", &Find<UIToggleTaptic>(), &GameConfig::hapticsEnabled}};
    for (const auto& s : switches) {
        SCOPED_TRACE(s.name);
        auto* button = s.toggle->GetComponent<ButtonEx>();
        ASSERT_NE(button, nullptr);
        for (const bool expected : {false, true}) {
            button->Press();
            tw.Frame();
            EXPECT_EQ(s.toggle->IsOn(), expected);
            EXPECT_EQ(Stored().*s.stored, expected);
            EXPECT_EQ(s.toggle->image->sprite.path(),
                      (expected ? s.toggle->onSprite : s.toggle->offSprite).path());
        }
    }
    EXPECT_EQ(StoredText(), R"({"musicEnabled":true,"sfxEnabled":true,"language":42})")
        << "with every switch on, the file keeps its earlier form";
}

TEST_F(SettingsWindow, HapticsOffSilencesTheButtonsAndOnGivesATap) {
    UIToggleTaptic& haptics = Find<UIToggleTaptic>();
    haptics.Toggle();
    EXPECT_FALSE(platform_.haptics.enabled());
    EXPECT_EQ(StoredText(),
              R"({"musicEnabled":true,"sfxEnabled":true,"language":42,"hapticsEnabled":false})");
    platform_.haptics.Clear();
    engine::ui::PointerEventData pointer;
    haptics.GetComponent<ButtonEx>()->OnPointerDown(pointer);
    EXPECT_TRUE(platform_.haptics.vibrations().empty());
    haptics.Toggle();
    ASSERT_EQ(platform_.haptics.vibrations().size(), 1u);
    EXPECT_EQ(platform_.haptics.vibrations()[0].milliseconds,
              engine::ShapeOf(engine::HapticPulse::Selection).milliseconds);
}

TEST(StoredHaptics, OldFilesReadAsOnAndTheSwitchReadsBack) {
    const struct {
        const char* text;
        bool haptics;
        bool music;
    } cases[] = {{R"({"musicEnabled":false,"sfxEnabled":true,"language":14})", true, false},
                 {R"({"musicEnabled":true,"sfxEnabled":true,"language":42,"hapticsEnabled":false})",
                  false, true}};
    test::SaveFolderScope saveFolder;
    engine::test::TestWorld tw;
    saveFolder.Use(tw.persistentFolder());
    const auto file = SaveLocation::ConfigFilePath();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_TRUE(engine::WriteFileAtomic(file, c.text));
        GameConfig config;
        config.Load(file);
        EXPECT_EQ(config.hapticsEnabled, c.haptics);
        EXPECT_EQ(config.musicEnabled, c.music);
        ASSERT_TRUE(config.Save(file));
        EXPECT_EQ(engine::ReadFileText(file).value_or(""), c.text) << "written back the same";
    }
}

// Every text and switch lies inside the screen and the frame, is big enough to read or hit,
// and no two overlap.
class SettingsLayout : public SettingsWindow, public ::testing::WithParamInterface<glm::ivec2> {
protected:
    SettingsLayout() : SettingsWindow(GetParam()) {}
};

TEST_P(SettingsLayout, FitsAndIsReadable) {
    tw.Frames(30); // past the opening animation
    engine::ui::Canvas::ForceUpdateCanvases(tw.world());
    const glm::vec2 screen(GetParam());
    struct Box {
        std::string name;
        glm::vec2 min, max;
    };
    const auto boxOf = [](const engine::Component& c) {
        const auto corners = c.GetComponent<engine::ui::RectTransform>()->GetWorldCorners();
        return Box{c.gameObject().name(), glm::vec2(corners[0]), glm::vec2(corners[2])};
    };
    std::vector<Box> boxes;
    std::vector<engine::ui::Text*> texts;
    window_->GetComponentsInChildren<engine::ui::Text>(texts, true);
    ASSERT_EQ(texts.size(), 5u);
    const float scale = window_->GetComponent<engine::ui::Canvas>()->effectiveScaleFactor();
    for (engine::ui::Text* text : texts) {
        boxes.push_back(boxOf(*text));
        // At least 18 pixels high on the smallest phone.
        EXPECT_GE(text->fontSize * scale, 18.0f) << text->text;
        const auto preferred = text->preferredSize();
        ASSERT_TRUE(preferred.has_value());
        EXPECT_LE(preferred->x, text->GetComponent<engine::ui::RectTransform>()->rect().width)
            << text->text << " spills out";
    }
    std::vector<ButtonEx*> buttons;
    window_->GetComponentsInChildren<ButtonEx>(buttons, true);
    ASSERT_EQ(buttons.size(), 4u);
    for (ButtonEx* button : buttons) {
        const Box box = boxOf(*button);
        // A finger's width: about 7 mm, some 40 pixels on the smallest phone.
        EXPECT_GE(box.max.y - box.min.y, 40.0f);
        if (button->GetComponent<UIToggle>())
            boxes.push_back(box);
    }
    for (const Box& box : boxes) {
        SCOPED_TRACE(box.name);
        EXPECT_GE(box.min.x, 0.0f);
        EXPECT_GE(box.min.y, 0.0f);
        EXPECT_LE(box.max.x, screen.x);
        EXPECT_LE(box.max.y, screen.y);
    }
    for (std::size_t i = 0; i < boxes.size(); ++i)
        for (std::size_t j = i + 1; j < boxes.size(); ++j) {
            const Box& a = boxes[i];
            const Box& b = boxes[j];
            const bool apart = a.max.x <= b.min.x || b.max.x <= a.min.x || a.max.y <= b.min.y ||
                               b.max.y <= a.min.y;
            EXPECT_TRUE(apart) << a.name << " overlaps " << b.name;
        }
}

INSTANTIATE_TEST_SUITE_P(PortraitScreens, SettingsLayout,
                         ::testing::Values(glm::ivec2(360, 640), glm::ivec2(1080, 1920),
                                           glm::ivec2(1440, 2560), glm::ivec2(720, 1600)),
                         [](const auto& info) {
                             return std::to_string(info.param.x) + "x" +
                                    std::to_string(info.param.y);
                         });

} // namespace
} // namespace Vexa::test
