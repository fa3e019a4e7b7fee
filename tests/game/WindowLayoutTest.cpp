// Every window the game can open, as the game opens it inside Level1, on the smallest and the
// largest portrait screens: what a player can press or read lies inside the screen, no two
// buttons overlap, and each text holds its content inside its rectangle.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/ui/WindowManager.h"
#include "tests/support/LevelStart.h"
#include "tests/support/PortraitScreens.h"
#include "tests/support/SaveFolderScope.h"
#include "tests/support/ScreenBoxes.h"
#include "tests/support/TestWorld.h"
#include "tests/support/UiSystems.h"

namespace Vexa::test {
namespace {

using engine::GameObject;

float Width(const ScreenBox& box) {
    return box.max.x - box.min.x;
}

bool Overlap(const ScreenBox& a, const ScreenBox& b) {
    // A shared edge, or a pixel of rounding, is not an overlap.
    constexpr float kSlack = 1.0f;
    return a.min.x + kSlack < b.max.x && b.min.x + kSlack < a.max.x && a.min.y + kSlack < b.max.y &&
           b.min.y + kSlack < a.max.y;
}

// Content that scrolls may lie outside the screen until it is scrolled to.
bool InScrollContent(const engine::Component& c) {
    for (const engine::Transform* t = c.transform().parent(); t; t = t->parent())
        if (t->GetComponent<engine::ui::ScrollRect>())
            return true;
    return false;
}

class WindowLayout : public ::testing::TestWithParam<glm::ivec2> {
protected:
    WindowLayout() {
        saveFolder_.Use(tw.persistentFolder());
        engine::test::InstallUiSystems(tw, GetParam());
    }

    void ExpectInsideScreen(const ScreenBox& box) const {
        const glm::vec2 screen(GetParam());
        constexpr float kSlack = 0.5f;
        EXPECT_GE(box.min.x, -kSlack) << box.name << " leaves the screen on the left";
        EXPECT_GE(box.min.y, -kSlack) << box.name << " leaves the screen at the bottom";
        EXPECT_LE(box.max.x, screen.x + kSlack) << box.name << " leaves the screen on the right";
        EXPECT_LE(box.max.y, screen.y + kSlack) << box.name << " leaves the screen at the top";
    }

    // Checks the live content of one open window.
    void CheckWindow(GameObject& window) {
        engine::ui::Canvas::ForceUpdateCanvases(tw.world());
        std::vector<engine::ui::Button*> buttons;
        window.GetComponentsInChildren<engine::ui::Button>(buttons, false);
        std::vector<ScreenBox> pressable;
        for (engine::ui::Button* button : buttons) {
            if (!button->IsInteractable() || InScrollContent(*button))
                continue;
            const ScreenBox box = BoxOf(*button);
            ExpectInsideScreen(box);
            for (const ScreenBox& other : pressable)
                EXPECT_FALSE(Overlap(box, other)) << box.name << " overlaps " << other.name;
            pressable.push_back(box);
        }

        std::vector<engine::ui::Text*> texts;
        window.GetComponentsInChildren<engine::ui::Text>(texts, false);
        for (engine::ui::Text* text : texts) {
            if (text->text.empty() || InScrollContent(*text))
                continue;
            const ScreenBox box = BoxOf(*text);
            SCOPED_TRACE(box.name + ": \"" + text->text + "\"");
            ExpectInsideScreen(box);
            const auto preferred = text->preferredSize();
            ASSERT_TRUE(preferred.has_value());
            const engine::Rect local = text->GetComponent<engine::ui::RectTransform>()->rect();
            if (local.width <= 0 || local.height <= 0)
                continue;
            const float scale = Width(box) / local.width;
            ASSERT_GT(scale, 0.0f);
            if (text->wordWrap)
                EXPECT_LE(preferred->y * scale, box.max.y - box.min.y + 1.0f)
                    << "the text spills below";
            else
                EXPECT_LE(preferred->x * scale, Width(box) + 1.0f) << "the text spills out";
        }
    }

    // Before the world: its objects may save as they go away.
    SaveFolderScope saveFolder_;
    engine::test::TestWorld tw;
};

TEST_P(WindowLayout, EveryWindowFitsTheScreen) {
    ASSERT_TRUE(BootAndStartLevel(tw.world(), "level1"));
    WindowManager& windows = *GameManager::Instance->windowManager;
    std::vector<std::string> names;
    for (const WindowDesc& desc : windows.Windows)
        if (desc.name != GameManager::Instance->inLevelUIName)
            names.push_back(desc.name);
    ASSERT_FALSE(names.empty());
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        GameObject* window = windows.OpenWindow(name);
        ASSERT_NE(window, nullptr);
        // Windows animate in and some show their content after a wait.
        tw.Frames(40, 0.1);
        if (GameObject* live = windows.FindWindow(name))
            CheckWindow(*live);
        windows.CloseWindow(name);
        tw.Frames(2);
    }
}

INSTANTIATE_TEST_SUITE_P(PortraitScreens, WindowLayout, PortraitScreens(), PortraitScreenName);

} // namespace
} // namespace Vexa::test
