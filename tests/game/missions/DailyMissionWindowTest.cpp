// The daily missions window as the menu opens it: what each bar shows, that it fits portrait
// screens from the smallest to the largest, and its close button.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/data/DataStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/missions/DailyMisisonWindow.h"
#include "game/missions/DailyMissionProgressBar.h"
#include "tests/game/missions/DailyMissionFixture.h"
#include "tests/support/UiSystems.h"

namespace Vexa::test {
namespace {

using engine::ui::RectTransform;
using engine::ui::Text;

// Opens the real window template from the game's data on screens of several sizes and checks its
// content, its fit and its closing. The fixture adds the UI systems and a data store to the daily
// mission set-up, with the screen size taken from the test parameter. Open registers the template
// under its name, opens it through the window manager, runs a frame and settles the layout.
// Missions and progress therefore have to be in the record before Open, and anything changed
// afterwards needs another frame or a layout pass before it is measured.
class DailyMissionWindow : public DailyMissions, public ::testing::WithParamInterface<glm::ivec2> {
protected:
    DailyMissionWindow() {
        engine::test::InstallUiSystems(tw, GetParam());
        store =
            std::make_unique<engine::DataStore>(tw.world(), engine::test::TestWorld::DataRoot());
        // The project has to be loaded before Open and AuthoredMissions can ask for templates and
        // assets.
        store->LoadProject();
    }

    // The window opened by name, as the main menu does.
    DailyMisisonWindow& Open() {
        // The manager finds windows by name in this list, so the entry must be there before
        // OpenWindow.
        windows().Windows.push_back({store->Template("ui/daily_missions"), "DailyMissions"});
        engine::GameObject* window = windows().OpenWindow("DailyMissions");
        tw.Frame();
        engine::ui::Canvas::ForceUpdateCanvases(tw.world());
        return *window->GetComponent<DailyMisisonWindow>();
    }
    // The pool's own missions, as authored.
    std::vector<const MissionDef*> AuthoredMissions() {
        std::vector<const MissionDef*> missions;
        const auto folder = engine::test::TestWorld::DataRoot() / "assets/missions/daily";
        // Reads the folder itself, so a mission added to it is covered without a change here; the
        // file name without its extension is the last part of the asset path.
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            missions.push_back(
                store->Asset<MissionDef>("missions/daily/" + entry.path().stem().string()));
        return missions;
    }
    // The screen box of an element.
    static std::pair<glm::vec2, glm::vec2> Box(const engine::Component& element) {
        // Corners 0 and 2 lie diagonally opposite, the lowest and the highest, which makes them
        // the minimum and maximum of the box.
        const auto corners = element.GetComponent<RectTransform>()->GetWorldCorners();
        return {glm::vec2(corners[0]), glm::vec2(corners[2])};
    }

    // A member of the derived fixture, so it is destroyed before the world it refers to, which
    // belongs to a base.
    std::unique_ptr<engine::DataStore> store;
};

TEST_P(DailyMissionWindow, EachBarShowsTheMissionInPlayAtItsPlace) {
    MissionDef& coins = Def("killscout", 4);
    coins.reward = 100;
    coins.rewardType = MissionDef::RewardTypes::coin;
    MissionDef& flag = Def("playAD", 1);
    flag.reward = 5;
    flag.rewardType = MissionDef::RewardTypes::diamond;
    flag.missionType = MissionDef::Types::dmt_bool;
    Offer({&coins, &flag});
    gm();
    // Dates the draw as today's, so the frame run by Open does not redraw over the ids set here.
    record().dailyMissionRefreshedDate = LocalTime(3, 5, 0);
    // The id in the middle has no definition: its bar stays blank, and playAD keeps the third
    // place instead of moving up.
    record().currentMissions = StringList{"killscout", "gone", "playAD"};
    (*record().intDailyMissionProgress)["killscout"] = 1;
    (*record().intDailyMissionProgress)["playAD"] = 3;

    DailyMisisonWindow& window = Open();
    ASSERT_EQ(window.progressBars.size(), 3u);
    // The filled part is progress over target, 1 / 4 = 0.25 for killscout. The dmt_bool mission
    // shows its count of 3 but leaves the bar empty.
    const struct {
        const char* title;
        const char* count;
        const char* reward;
        const char* icon; // "" for none shown
        float filled;
    } expected[] = {
        {"Mission killscout", "1", "100", "sprites/pickups/coin.svg", 0.25f},
        {"", "", "", "", 0.0f},
        {"Mission playAD", "3", "5", "sprites/pickups/diamond.svg", 0.0f},
    };
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const DailyMissionProgressBar& bar = *window.progressBars[i];
        EXPECT_EQ(bar.txtTitle->text, expected[i].title);
        EXPECT_EQ(bar.currentNumber->text, expected[i].count);
        EXPECT_EQ(bar.reward->text, expected[i].reward);
        const engine::ui::Image& icon = *bar.rewardICON;
        // An icon switched off counts as none, whichever sprite it may still hold.
        EXPECT_EQ(icon.enabled() ? icon.sprite.path() : "", expected[i].icon);
        EXPECT_FLOAT_EQ(bar.frame->anchorMax().x, expected[i].filled);
    }

    (*record().intDailyMissionProgress)["killscout"] = 9;
    // The open window picks up new progress on the next frame. The number goes on to 9, while 9 /
    // 4 is limited to a full bar.
    tw.Frame();
    EXPECT_EQ(window.progressBars[0]->currentNumber->text, "9");
    EXPECT_FLOAT_EQ(window.progressBars[0]->frame->anchorMax().x, 1.0f) << "held at full";
}

// Every authored title and the widest counts fit their texts, which stay readable and on the
// screen, and the bars do not overlap.
TEST_P(DailyMissionWindow, TheLongestContentFitsOnTheScreen) {
    gm();
    DailyMisisonWindow& window = Open();
    const glm::vec2 screen(GetParam());
    std::string longestTitle;
    for (const MissionDef* mission : AuthoredMissions())
        if (mission->title.size() > longestTitle.size())
            longestTitle = mission->title;
    ASSERT_FALSE(longestTitle.empty());
    for (const auto& bar : window.progressBars) {
        bar->SetEnabled(false); // keep the content written here
        bar->txtTitle->text = longestTitle;
        bar->currentNumber->text = "999";
        bar->reward->text = "1000";
    }
    engine::ui::Canvas::ForceUpdateCanvases(tw.world());

    std::vector<Text*> texts;
    // Passing true takes in texts on inactive nodes as well.
    window.gameObject().GetComponentsInChildren<Text>(texts, true);
    for (Text* text : texts) {
        SCOPED_TRACE(text->gameObject().name() + ": " + text->text);
        const auto [min, max] = Box(*text);
        EXPECT_GE(min.x, 0.0f);
        EXPECT_GE(min.y, 0.0f);
        EXPECT_LE(max.x, screen.x);
        EXPECT_LE(max.y, screen.y);
        EXPECT_GE(max.y - min.y, 12.0f) << "too small to read";
        // Converts the text's own units to screen pixels, since the preferred size is in the
        // former and the box in the latter. A text 300 units wide drawn over 100 pixels has a
        // scale of 1/3, so a preferred width of 270 takes 90 pixels and fits. Half a pixel is
        // allowed for rounding.
        const float scale = (max.x - min.x) / text->GetComponent<RectTransform>()->rect().width;
        EXPECT_LE(text->preferredSize()->x * scale, max.x - min.x + 0.5f) << "spills out";
    }
    for (std::size_t i = 1; i < window.progressBars.size(); ++i) {
        const auto [aMin, aMax] = Box(*window.progressBars[i - 1]);
        const auto [bMin, bMax] = Box(*window.progressBars[i]);
        // Holds whichever of the two neighbours is the upper one, and lets their edges touch.
        EXPECT_TRUE(aMax.y <= bMin.y || bMax.y <= aMin.y) << "bars " << i - 1 << " and " << i;
    }
}

TEST_P(DailyMissionWindow, TheCloseButtonClosesTheWindowByItsName) {
    gm();
    DailyMisisonWindow& window = Open();
    window.gameObject().GetComponentInChildren<engine::ui::Button>()->Press();
    // The window is looked for only after a frame, which gives the closing time to take effect.
    tw.Frame();
    EXPECT_EQ(windows().FindWindow("DailyMissions"), nullptr);
    EXPECT_FALSE(windows().OpenedWindows.Contains("DailyMissions"));
}

// Runs every test above once per size, all three of the same 9:16 shape. The generator names them
// like 360x640, as test names may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(PortraitScreens, DailyMissionWindow,
                         ::testing::Values(glm::ivec2(360, 640), glm::ivec2(1080, 1920),
                                           glm::ivec2(1440, 2560)),
                         [](const auto& info) {
                             return std::to_string(info.param.x) + "x" +
                                    std::to_string(info.param.y);
                         });

} // namespace
} // namespace Vexa::test
