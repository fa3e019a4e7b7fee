// The in-level HUD: the score counting up with its combo bonus, the counters, the mission line,
// and the HUD's layout on the smallest and largest portrait screens.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/DataStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/combat/EnemyBase.h"
#include "game/combat/FighterBase.h"
#include "game/combat/Player.h"
#include "game/hud/ComboAnnouncement.h"
#include "game/hud/HudCounters.h"
#include "game/hud/InGameScoreDisplay.h"
#include "game/hud/LevelConditionDisplayUI.h"
#include "game/missions/MissionDesc.h"
#include "tests/game/GameFlowFixture.h"
#include "tests/support/PortraitScreens.h"
#include "tests/support/ScreenBoxes.h"
#include "tests/support/UiSystems.h"

namespace Vexa::test {
namespace {

using engine::GameObject;
using engine::ui::Text;

constexpr double kFrame = 1.0 / 60.0;

// A level is running before each test body, so the manager, its player and the level statistics
// can be used at once.
class HudTest : public GameFlowFixture {
protected:
    HudTest() { StartLevel(); }

    Text* AddText(const char* name) {
        GameObject* o = tw->CreateGameObject(name);
        return o->AddComponent<Text>();
    }
    // A started fighter on `o` with `hp` of 100 hit points.
    FighterBase& AddFighter(GameObject& o, float hp) {
        // Off while the hit points are set, so that they are in place when the fighter starts.
        o.SetActive(false);
        auto* fighter = o.AddComponent<FighterBase>();
        fighter->maxHP = 100;
        fighter->initialHP = hp;
        o.SetActive(true);
        tw.Frame(kFrame);
        return *fighter;
    }
};

TEST_F(HudTest, TheScoreCountsUpAtLeast400ASecondAndStopsAtTheBaseScore) {
    Text* score = AddText("Score");
    Text* bonus = AddText("Bonus");
    auto* display = score->gameObject().AddComponent<InGameScoreDisplay>();
    display->scoreText = score;
    display->bonus = bonus;
    tw.Frame(kFrame);
    EXPECT_EQ(score->text, "<sprite name=\"medal1\"> 0");
    EXPECT_EQ(bonus->text, "");

    // A small gain counts at the floor rate; a large one catches up faster, more so in a combo.
    struct Case {
        // At 400 a second a gain of 300 takes 0.75 s, just within 0.8 s. A gain of 50,000 would
        // take 125 s at that rate, so the limits of 12 s and, at combo level 3, 4 s need a faster
        // count.
        int gain;
        int comboLevel;
        double withinSeconds;
    };
    const Case cases[] = {{300, 0, 0.8}, {50'000, 0, 12.0}, {50'000, 3, 4.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.gain) + " at combo level " + std::to_string(c.comboLevel));
        Combo::Instance().comboLevel = c.comboLevel;
        const double start = display->currentDisplayedScore();
        LevelStatistics::AddBasicScore(c.gain);
        // Read back from the statistics, because the gains of earlier cases remain in the score.
        const int target = LevelStatistics::Instance().baseScore;
        double previous = start;
        int frames = 0;
        // The frame limit, 100 s of play, ends the loop if the display never arrives; the equality
        // check after it then fails.
        while (display->currentDisplayedScore() < target && frames < 6000) {
            tw.Frame(kFrame);
            ++frames;
            const double shown = display->currentDisplayedScore();
            // Only the last step, which lands on the score, may be shorter.
            if (shown < target)
                EXPECT_GE(shown - previous, 400 * kFrame - 1e-3) << "frame " << frames;
            EXPECT_LE(shown, target) << "never past the real score";
            previous = shown;
        }
        EXPECT_EQ(display->currentDisplayedScore(), target);
        EXPECT_LE(frames * kFrame, c.withinSeconds);
        EXPECT_EQ(score->text, "<sprite name=\"medal1\"> " + std::to_string(target));
        tw.Frames(10, kFrame);
        EXPECT_EQ(display->currentDisplayedScore(), target) << "it stays there";
    }
    // The combo level is still 3 from the last case; the line shows the level plus one.
    EXPECT_EQ(bonus->text, "COMBO X4");
    display->UpdateCombo();
    EXPECT_EQ(display->combo, 3);
    // The combo is a shared instance, so the level set by hand is put back to 0, which also has to
    // empty the bonus line.
    Combo::Instance().comboLevel = 0;
    tw.Frame(kFrame);
    EXPECT_EQ(bonus->text, "") << "no bonus line without a combo";
}

TEST_F(HudTest, AGainSwellsTheScoreWhichShrinksBackAtTwiceTheFrameTime) {
    Text* score = AddText("Score");
    auto* display = score->gameObject().AddComponent<InGameScoreDisplay>();
    // No bonus label is assigned, and the display has to work without one.
    display->scoreText = score;
    tw.Frame(kFrame);
    EXPECT_FLOAT_EQ(score->transform().localScale().x, 1.0f);
    // The gain raises justAddScore. In the next frame the display clears it, sets the scale to 1.6
    // and already takes off 2/60, which leaves about 1.567.
    LevelStatistics::AddBasicScore(10);
    tw.Frame(kFrame);
    EXPECT_FALSE(LevelStatistics::Instance().justAddScore) << "the display took the flag";
    EXPECT_NEAR(score->transform().localScale().x, 1.6f - 2 * kFrame, 1e-5);
    EXPECT_NEAR(score->transform().localScale().y, 1.6f - 2 * kFrame, 1e-5);
    // The way back from 1.6 to 1 takes 18 frames at 2/60 each. The remaining ones show that the
    // shrinking stops at 1.
    tw.Frames(40, kFrame);
    EXPECT_FLOAT_EQ(score->transform().localScale().x, 1.0f);
}

TEST_F(HudTest, TheCountersShowCoinsDiamondsAndTheFightersHitPoints) {
    Text* coins = AddText("Coins");
    Text* diamonds = AddText("Diamonds");
    Text* hp = AddText("HitPoints");
    auto* counters = tw->CreateGameObject("Counters")->AddComponent<HudCounters>();
    counters->coinsText = coins;
    counters->diamondsText = diamonds;
    counters->hitPointsText = hp;
    counters->coinsPrefix = "C ";
    counters->diamondsPrefix = "D ";
    counters->hitPointsPrefix = "HP ";
    tw.Frame(kFrame);
    EXPECT_EQ(hp->text, "HP 0") << "no fighter yet";

    GameObject* root = tw->CreateGameObject("Fighter");
    // The fighter sits on a child of the root, so the counter has to search below fighterRoot; the
    // second fighter further down sits on the root itself.
    GameObject* body = tw->CreateGameObject("Body");
    body->transform().SetParent(&root->transform());
    // 41.2 would round to 41, so the expected 42 shows that fractions go up.
    AddFighter(*body, 41.2f);
    gm().GetPlayer(0)->fighterRoot = root;
    LevelStatistics::AddStars(12);
    LevelStatistics::AddDiamonds(3);
    tw.Frame(kFrame);
    EXPECT_EQ(coins->text, "C 12");
    EXPECT_EQ(diamonds->text, "D 3");
    EXPECT_EQ(hp->text, "HP 42") << "rounded up";

    // A new fighter after a respawn is found again.
    tw->Destroy(root);
    // The old fighter goes in this frame while no new one has been assigned, so the counter has to
    // get through a frame with its fighter gone.
    tw.Frame(kFrame);
    GameObject* next = tw->CreateGameObject("Fighter2");
    AddFighter(*next, 7);
    gm().GetPlayer(0)->fighterRoot = next;
    tw.Frame(kFrame);
    EXPECT_EQ(hp->text, "HP 7");
}

TEST_F(HudTest, AMissionLineShowsItsTaskCompletedOrOpen) {
    Text* label = AddText("Mission");
    auto* line = label->gameObject().AddComponent<LevelConditionDisplayUI>();
    auto* image = tw->CreateGameObject("Icon")->AddComponent<engine::ui::Image>();
    line->missionImage = image;
    MissionDesc mission;
    mission.id = "UNTOUCHED";
    mission.displayedName = "Finish untouched";
    mission.missionCompletedIcon = engine::Sprite("sprites/ui/done.svg");
    mission.missionUncompletedIcon = engine::Sprite("sprites/ui/open.svg");

    // Open comes first, because the completion recorded in the second pass is not undone.
    for (bool complete : {false, true}) {
        SCOPED_TRACE(complete ? "complete" : "open");
        if (complete)
            gm().gameData->SetMissionTaskComplete("level1", 1, "UNTOUCHED");
        // Made clear before each pass, so that white afterwards can have come from ShowMission()
        // alone.
        image->color = engine::Color::clear;
        line->ShowMission(level, 1, mission);
        EXPECT_EQ(label->text, "Finish untouched");
        EXPECT_EQ(label->alignment, engine::ui::TextAnchor::MiddleLeft);
        const engine::Color expected =
            complete ? line->missionCompletedColor : line->missionNotCompletedColor;
        EXPECT_EQ(label->color.vec4(), expected.vec4());
        EXPECT_EQ(image->sprite.path(), complete ? "sprites/ui/done.svg" : "sprites/ui/open.svg");
        EXPECT_EQ(image->color.vec4(), engine::Color::white.vec4());
    }
    // The task was completed at difficulty 1; asking for difficulty 0 must still give the open
    // icon.
    line->ShowMission(level, 0, mission);
    EXPECT_EQ(image->sprite.path(), "sprites/ui/open.svg") << "difficulties are kept apart";

    line->ShowText("Boss ahead", engine::Color::red, engine::Color::black);
    EXPECT_EQ(label->text, "Boss ahead");
    EXPECT_EQ(label->alignment, engine::ui::TextAnchor::MiddleCenter);
    EXPECT_EQ(label->color.vec4(), engine::Color::red.vec4());
    // The icon is hidden through its alpha. ShowMission() sets it back to white, so the line can
    // be used again.
    line->Clean();
    EXPECT_EQ(label->text, "");
    EXPECT_EQ(image->color.a, 0.0f);
}

TEST_F(HudTest, EachNewComboLevelIsAnnouncedWhileTheListLasts) {
    // The template stays detached from the world, so the search below finds the copies and not the
    // template itself.
    auto announcement = tw->CreateDetached("Announcement");
    auto* component = announcement->AddComponent<ComboAnnouncement>();
    component->label = announcement->AddComponent<Text>();
    component->prefix = "LV ";
    component->suffix = "!";
    // One template for both levels the list announces; the third has none.
    gm().comboLevelUpAnnunce = {announcement.get(), announcement.get()};
    auto* enemy = tw->CreateGameObject("Enemy")->AddComponent<EnemyBase>();
    enemy->countEnemyKills = true;

    std::vector<std::string> shown;
    const auto collect = [&] {
        shown.clear();
        std::vector<ComboAnnouncement*> live;
        tw->FindObjectsOfType(live, true);
        for (const ComboAnnouncement* a : live)
            shown.push_back(a->label->text);
        // The order in which the world returns the copies does not matter to the test, so the
        // texts are sorted before comparing.
        std::sort(shown.begin(), shown.end());
    };
    // Level 1 takes 10 kills, level 2 another 20 and level 3 another 30, 60 in total. The third
    // level-up lies past the end of the list and must pass without an announcement.
    for (int kill = 0; kill < 10 + 20 + 30; ++kill)
        Combo::Instance().OnEnemyGotKilled(*enemy);
    ASSERT_EQ(Combo::Instance().GetLevel(), 3);
    collect();
    EXPECT_EQ(shown, (std::vector<std::string>{"LV 1!", "LV 2!"}));
}

// The HUD template as the level opens it, on a null screen of the given size.
class HudLayout : public ::testing::TestWithParam<glm::ivec2> {
protected:
    HudLayout() {
        // The UI systems and the screen size come first, so that the HUD is instantiated on the
        // screen under test.
        engine::test::InstallUiSystems(tw, GetParam());
        auto store =
            std::make_unique<engine::DataStore>(tw.world(), engine::test::TestWorld::DataRoot());
        store->LoadProject();
        // The template is taken from the store before the store is handed to the world; after the
        // move `store` is empty.
        hud = tw->Instantiate(*store->Template("ui/hud"));
        tw->SetSceneSource(std::move(store));
    }

    engine::test::TestWorld tw;
    GameObject* hud = nullptr;
};

// Every text lies inside the screen, holds its longest expected content without spilling out
// of its rectangle, and no two texts overlap.
TEST_P(HudLayout, EveryTextFitsInsideTheScreenWithoutOverlapping) {
    ASSERT_NE(hud, nullptr);
    const glm::vec2 screen(GetParam());
    std::vector<Text*> texts;
    hud->GetComponentsInChildren<Text>(texts, true);
    ASSERT_GE(texts.size(), 5u);
    for (Text* text : texts)
        text->text = text->gameObject().name() == "Bonus" ? "COMBO X10"
                                                          : "<sprite name=\"medal1\"> 99999999";
    // The texts have just changed, so the layout is brought up to date before any rectangle is
    // measured.
    engine::ui::Canvas::ForceUpdateCanvases(tw.world());

    std::vector<ScreenBox> boxes;
    for (Text* text : texts) {
        const ScreenBox box = BoxOf(*text);
        SCOPED_TRACE(box.name);
        // Readable: at least 12 pixels high on the smallest screen.
        EXPECT_GE(box.max.y - box.min.y, 12.0f);
        const auto preferred = text->preferredSize();
        ASSERT_TRUE(preferred.has_value());
        // Screen pixels per layout unit. If a box 300 pixels wide has a rectangle of 200 units,
        // the scale is 1.5, and a preferred width of 180 units needs 270 pixels and fits. Half a
        // pixel is allowed for rounding.
        const float scale =
            (box.max.x - box.min.x) / text->GetComponent<engine::ui::RectTransform>()->rect().width;
        EXPECT_LE(preferred->x * scale, box.max.x - box.min.x + 0.5f) << "the text spills out";
        boxes.push_back(box);
    }
    ExpectOnScreenAndApart(boxes, screen);
}

// Enemies enter the playfield at the top, under the bar: it stays a thin strip that they show
// through.
TEST_P(HudLayout, TheBarIsAThinSeeThroughStripOverTheTopOfThePlayfield) {
    ASSERT_NE(hud, nullptr);
    engine::ui::Canvas::ForceUpdateCanvases(tw.world());
    const engine::Transform* bar = hud->transform().Find("Bar");
    ASSERT_NE(bar, nullptr);
    const auto corners = bar->GetComponent<engine::ui::RectTransform>()->GetWorldCorners();
    // Corners 0 and 2 are diagonally opposite, so their difference in y is the full height of the
    // bar. On a screen 1920 pixels high it may reach 192.
    const float height = corners[2].y - corners[0].y;
    EXPECT_LE(height, 0.1f * static_cast<float>(GetParam().y));
    const auto* image = bar->GetComponent<engine::ui::Image>();
    ASSERT_NE(image, nullptr);
    EXPECT_LE(image->color.a, 0.4f);
}

INSTANTIATE_TEST_SUITE_P(PortraitScreens, HudLayout, PortraitScreens(), PortraitScreenName);

} // namespace
} // namespace Vexa::test
