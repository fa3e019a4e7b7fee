// The main menu's level map and panel: choosing levels (open, locked, unpublished), the
// difficulty pages as far as they are opened, the choice kept in the save record and restored,
// the icon shuffle after changes, and starting the chosen level.

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/bot/BotTuning.h"
#include "game/bot/MenuPilot.h"
#include "game/hud/LevelConditionDisplayUI.h"
#include "game/menu/MainUI.h"
#include "game/menu/MapNode.h"
#include "game/menu/MapNodeMissionDisplay.h"
#include "game/menu/MapNodeMissionDisplayRow.h"
#include "game/missions/MissionDesc.h"
#include "tests/game/GameFlowFixture.h"
#include "tests/support/UiSystems.h"

namespace Vexa::test {
namespace {

using engine::GameObject;
using engine::ui::Button;
using engine::ui::Text;

// Sixty frames a second. Wait and Drive both turn seconds into a count of these steps, so timings
// in the tests hold to within about one frame.
constexpr double kFrame = 1.0 / 60.0;

// Each test runs a hand-built menu on three levels: level 1 open, level 2 published but locked,
// level 3 unpublished. The constructor fills the level data and a detached window template; a test
// may still change the template or the saved progress, then calls OpenMenu and reads the panel
// through the MainUI it gets back.
class MainMenu : public GameFlowFixture {
protected:
    MainMenu() {
        for (auto [difficulty, id] :
             {std::pair{&normal, "Normal"}, {&hard, "Hard"}, {&insane, "Insane"}}) {
            // The same three strings name the mission slots further down through their
            // difficulityID, so a change here has to be made there too.
            difficulty->id = id;
            difficulty->displayName = id;
        }
        // The position in this list is the page number and the difficulty number in the save
        // record: 0 is Normal, 1 Hard, 2 Insane. The levels share the three descriptions.
        for (LevelDesc* l : {&level, &levelB, &levelC})
            l->difficulitys = {&normal, &hard, &insane};
        // levelC is left out here, which is what makes the panel test expect it as an unpublished
        // level.
        level.published = levelB.published = true;
        level.lockedByDefault = false;
        level.displayedLevelName = "Outskirts";
        // Level 1's tasks: four on Normal and Hard, seven (more than the panel's five lines)
        // on Insane.
        for (auto [difficulty, count] : {std::pair{"Normal", 4}, {"Hard", 4}, {"Insane", 7}}) {
            DifficulityMissionSlot& slot = level.difficulityMissons.emplace_back();
            slot.difficulityID = difficulty;
            for (int i = 0; i < count; ++i) {
                // The fixture owns the missions and the slot receives plain pointers. Each mission
                // has its own heap allocation, so the pointers stay good while this vector grows.
                auto& mission = missions.emplace_back(std::make_unique<MissionDesc>());
                // From the second task on, all share one id, so saving ALL_ENEMY once completes
                // them together. The task row test relies on it: on Hard that one saved task
                // lights pips 2 to 4 and leaves pip 1 unlit.
                mission->id = i == 0 ? "UNTOUCHED" : "ALL_ENEMY";
                // The text holds the difficulty and the line number counted from 1, such as "Hard
                // task 1", so a wrong page or a wrong order shows up in the compared strings.
                mission->displayedName = std::string(difficulty) + " task " + std::to_string(i + 1);
                slot.missions.push_back(mission.get());
            }
        }
        levelB.displayedLevelName = "Harbour";
        levelC.displayedLevelName = "Ring";
        // The template has to be built before the next line registers its pointer under the name
        // that OpenWindow asks for.
        BuildMenuTemplate();
        windows().Windows.push_back({menuTemplate.get(), "MainUI"});
    }

    // The name matters: nodes and rows are later looked up by path, such as Map/level1/Tasks.
    GameObject* AddChild(GameObject& parent, const char* name) {
        GameObject* child = tw->CreateGameObject(name);
        child->transform().SetParent(&parent.transform(), false);
        return child;
    }

    // Wires by hand the references of MainUI that these tests need. MenuBot adds screen positions
    // and click targets to the same template afterwards.
    void BuildMenuTemplate() {
        menuTemplate = tw->CreateDetached("MainUI");
        GameObject& root = *menuTemplate;
        auto* menu = root.AddComponent<MainUI>();
        menu->levelNameDisplay = AddChild(root, "Name")->AddComponent<Text>();
        menu->highestLevelScoreDisplay = AddChild(root, "Best")->AddComponent<Text>();
        menu->starMultiplierDisplay = AddChild(root, "Stars")->AddComponent<Text>();
        menu->scoreMultiplierDisplay = AddChild(root, "Multiplier")->AddComponent<Text>();
        menu->levelDiffcultyDisplay = AddChild(root, "Difficulty")->AddComponent<Text>();
        menu->leftPageButton = AddChild(root, "Left")->AddComponent<Button>();
        menu->rightPageButton = AddChild(root, "Right")->AddComponent<Button>();
        menu->startLevelButton = AddChild(root, "Start")->AddComponent<Button>();
        menu->diffuciltyImage1 = AddChild(root, "Icon1")->AddComponent<engine::ui::Image>();
        for (int i = 0; i < 5; ++i) {
            // The text and the LevelConditionDisplayUI sit on one object, and Lines depends on
            // that to get from a missionsUI entry to its text.
            GameObject* line = AddChild(root, ("Mission" + std::to_string(i + 1)).c_str());
            line->AddComponent<Text>();
            menu->missionsUI.push_back(line->AddComponent<LevelConditionDisplayUI>());
        }
        menu->levelLockedTextOnDifficulty = "LOCKED";
        menu->levelLockedTextOnMission2 = "Win the level before";
        menu->levelLockedTextOnMission3 = "to open this one";
        // For an unpublished level the panel test expects this string in the difficulty display,
        // whatever line the field's name speaks of.
        menu->levelUnpublishedTextOnMission2 = "COMING SOON";
        menu->unableToIncreaseLevelDiff = "Clear this difficulty first";
        GameObject* map = AddChild(root, "Map");
        for (LevelDesc* l : {&level, &levelB, &levelC}) {
            GameObject* node = AddChild(*map, l->id.c_str());
            // MenuBot looks for the Button on the node's own object when it attaches the click, so
            // it must not move to a child.
            node->AddComponent<Button>();
            auto* mapNode = node->AddComponent<MapNode>();
            // The node points at the fixture's own level, which lets the tests compare
            // currentLevel by address.
            mapNode->levelDesc = l;
            mapNode->indicator = AddChild(*node, "Indicator");
            mapNode->label = AddChild(*node, "Label")->AddComponent<Text>();
        }
    }

    // Opens the window and runs one frame before handing the menu over. The reference is good only
    // while that window is open; after closing it a test has to call this again.
    MainUI& OpenMenu() {
        GameObject* window = windows().OpenWindow("MainUI");
        EXPECT_NE(window, nullptr);
        tw.Frame(kFrame);
        return *window->GetComponent<MainUI>();
    }
    MapNode& Node(const MainUI& menu, const std::string& id) {
        // The id must be that of a node under Map, since the result of the lookup is dereferenced
        // at once.
        return *menu.transform().Find("Map/" + id)->GetComponent<MapNode>();
    }
    const std::string& TextOf(const engine::Ref<Text>& text) { return text->text; }
    // Rounds down to whole frames and adds one, so at least the time asked for passes: 0.25 s is
    // 15 frames and runs as 16.
    void Wait(double seconds) { tw.Frames(static_cast<int>(seconds / kFrame) + 1, kFrame); }
    // Saves the four task ids as done for one difficulty, by its number. Level 1's missions use
    // only two of them, so this finishes its difficulties whatever their task count, the seven of
    // Insane included, and opens the page after it.
    void CompleteDifficulty(const LevelDesc& l, int difficulty) {
        for (const char* task : {"ALL_ENEMY", "ALL_BOSSCORE", "UNTOUCHED", "ALL_WINGMAN"})
            gm().gameData->SetMissionTaskComplete(l.id, difficulty, task);
    }

    // Puts the four separate fields into an array, so that index 0 to 3 stands for pip 1 to 4.
    static std::array<engine::ui::Image*, 4> Pips(const MapNodeMissionDisplayRow& row) {
        return {row.mission1.get(), row.mission2.get(), row.mission3.get(), row.mission4.get()};
    }
    // The lines' texts, top to bottom.
    static std::vector<std::string> Lines(const MainUI& menu) {
        std::vector<std::string> lines;
        for (const auto& line : menu.missionsUI)
            lines.push_back(line->GetComponent<Text>()->text);
        return lines;
    }

    std::vector<std::unique_ptr<MissionDesc>> missions;
    LevelDifficulity normal, hard, insane;
    // Members go in reverse order, before the base class: the template is destroyed first, while
    // the difficulties, the missions and the world it was made in still exist.
    std::unique_ptr<GameObject> menuTemplate;
};

// The three levels are chosen in turn in one open menu, so each choice must also undo what the one
// before it put on the panel and on the map.
TEST_F(MainMenu, ChoosingALevelShowsItOnThePanelByWhetherItIsOpen) {
    MainUI& menu = OpenMenu();
    struct Case {
        const char* id;
        std::string name, best, stars, difficulty;
        bool startable;
    };
    // A published level shows its page letter even while locked, hence "Harbour-A"; the
    // unpublished one shows its bare name. Level 1 has no score saved yet and shows 0, while the
    // levels that cannot be played show dashes.
    const Case cases[] = {
        {"level1", "Outskirts-A", "0", "x 1", "Normal", true},
        {"level2", "Harbour-A", "---", "---", "LOCKED", false},
        {"level3", "Ring", "---", "---", "COMING SOON", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        MapNode& node = Node(menu, c.id);
        node.OnSelected();
        // The difficulty text is empty while the icons shuffle, so the panel is read only after
        // 0.4 s, when the shuffle is over.
        Wait(0.4);
        EXPECT_TRUE(node.selected);
        EXPECT_TRUE(node.indicator->activeSelf());
        EXPECT_EQ(menu.currentLevel(), node.levelDesc.get());
        EXPECT_EQ(TextOf(menu.levelNameDisplay), c.name);
        EXPECT_EQ(TextOf(menu.highestLevelScoreDisplay), c.best);
        EXPECT_EQ(TextOf(menu.starMultiplierDisplay), c.stars);
        EXPECT_EQ(TextOf(menu.levelDiffcultyDisplay), c.difficulty);
        EXPECT_EQ(menu.startLevelButton->interactable, c.startable);
        // The choice is saved even when the level cannot be started.
        EXPECT_EQ(*gm().gameData->lastSelectedLevel, c.id);
        // Exactly one node is selected.
        int selected = 0;
        for (const char* id : {"level1", "level2", "level3"})
            selected += Node(menu, id).selected ? 1 : 0;
        EXPECT_EQ(selected, 1);
    }
}

// Each completed difficulty opens one more page, and the page shown is the request held between 0
// and the number completed: with one completed, 7 shows as 1; with two completed, -1 shows as 0.
// The shown page then gives the letter, the star factor (page plus one) and which arrows work.
TEST_F(MainMenu, PagesStepThroughTheOpenedDifficultiesOnly) {
    struct Case {
        int completedDifficulties;
        int requested;
        int shown;
        bool left, right;
        std::string name, stars, firstLine;
    };
    // Difficulties stay completed from one case to the next.
    const Case cases[] = {
        {0, 1, 0, false, false, "Outskirts-A", "x 1", "Normal task 1"},
        {1, 1, 1, true, false, "Outskirts-B", "x 2", "Hard task 1"},
        {1, 7, 1, true, false, "Outskirts-B", "x 2", "Hard task 1"},
        {2, 2, 2, true, false, "Outskirts-C", "x 3", "Insane task 1"},
        {2, 1, 1, true, true, "Outskirts-B", "x 2", "Hard task 1"},
        {2, -1, 0, false, true, "Outskirts-A", "x 1", "Normal task 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.completedDifficulties) + " completed, page " +
                     std::to_string(c.requested) + " asked");
        // Progress is added and not taken back, so the first column of the table must not fall
        // from one row to the next.
        for (int d = 0; d < c.completedDifficulties; ++d)
            CompleteDifficulty(level, d);
        MainUI& menu = OpenMenu();
        Node(menu, "level1").OnSelected();
        // Comes after OnSelected, because the page belongs to the level that is chosen at that
        // moment.
        menu.SetPage(c.requested);
        Wait(0.4);
        EXPECT_EQ(menu.currentLevelPage(), c.shown);
        EXPECT_EQ(menu.leftPageButton->interactable, c.left);
        EXPECT_EQ(menu.rightPageButton->interactable, c.right);
        EXPECT_EQ(TextOf(menu.levelNameDisplay), c.name);
        EXPECT_EQ(TextOf(menu.starMultiplierDisplay), c.stars);
        EXPECT_EQ(Lines(menu).front(), c.firstLine);
        // The request is kept as asked; the page shown is clamped.
        EXPECT_EQ((*gm().gameData->lastSelectedDifficulty)["level1"], c.requested);
        // The window is closed and the remembered page dropped after it, so that the next row
        // opens a new menu without the request of this one.
        windows().CloseWindow("MainUI");
        tw.Frame(kFrame);
        gm().gameData->lastSelectedDifficulty->clear();
    }
}

// With Normal and Hard completed all three pages are open. No node is clicked at first: the menu
// opens by itself on level 1 at page 0.
TEST_F(MainMenu, MissionLinesShowTheShownDifficultysTasksAtMostFive) {
    CompleteDifficulty(level, 0);
    CompleteDifficulty(level, 1);
    MainUI& menu = OpenMenu();
    Wait(0.4);
    // This list and the one named insane below hide the fixture's difficulties of the same names
    // for the rest of the test. The empty last entry is the fifth line, for which Normal has no
    // task.
    const std::vector<std::string> normal = {"Normal task 1", "Normal task 2", "Normal task 3",
                                             "Normal task 4", ""};
    EXPECT_EQ(Lines(menu), normal);
    menu.SetPage(2);
    Wait(0.4);
    // Insane has seven tasks; the sixth and seventh have no line to go to.
    const std::vector<std::string> insane = {"Insane task 1", "Insane task 2", "Insane task 3",
                                             "Insane task 4", "Insane task 5"};
    EXPECT_EQ(Lines(menu), insane);
    // A locked level shows its lock texts on the second and third lines.
    Node(menu, "level2").OnSelected();
    Wait(0.4);
    EXPECT_EQ(Lines(menu)[0], "");
    EXPECT_EQ(Lines(menu)[1], menu.levelLockedTextOnMission2);
    EXPECT_EQ(Lines(menu)[2], menu.levelLockedTextOnMission3);
}

TEST_F(MainMenu, EachNodeShowsATaskRowPerDifficultyLitByTheSavedTasks) {
    // Rows of four pips under level 1's node and the locked level 2's.
    std::unique_ptr<GameObject> rowTemplate = tw->CreateDetached("Row");
    auto* row = rowTemplate->AddComponent<MapNodeMissionDisplayRow>();
    // Pointers to the row's four fields, so that the loop can assign a new image to each.
    engine::Ref<engine::ui::Image>* pips[] = {&row->mission1, &row->mission2, &row->mission3,
                                              &row->mission4};
    for (auto* pip : pips) {
        GameObject* o = tw->CreateGameObject("Pip");
        o->transform().SetParent(&rowTemplate->transform(), false);
        *pip = o->AddComponent<engine::ui::Image>();
    }
    for (const char* id : {"level1", "level2"}) {
        // The displays go into the template, so this has to happen before OpenMenu.
        GameObject& node = menuTemplate->transform().Find(std::string("Map/") + id)->gameObject();
        GameObject* tasks = AddChild(node, "Tasks");
        auto* display = tasks->AddComponent<MapNodeMissionDisplay>();
        display->mapNode = node.GetComponent<MapNode>();
        display->difficulityRowPrefab = rowTemplate.get();
    }
    // Level 2 gets the same tasks, so its rows have something to show and can be dark only because
    // the level is locked.
    levelB.difficulityMissons = level.difficulityMissons;
    CompleteDifficulty(level, 0);
    // Hard is open because Normal is complete, but with UNTOUCHED still missing it is not complete
    // itself, and Insane stays closed.
    gm().gameData->SetMissionTaskComplete("level1", 1, "ALL_ENEMY");
    MainUI& menu = OpenMenu();
    tw.Frame(kFrame);

    // The rows must come back in difficulty order, as the checks below use their position as the
    // difficulty.
    auto rowsOf = [&](const char* id) {
        std::vector<MapNodeMissionDisplayRow*> rows;
        menu.transform()
            .Find(std::string("Map/") + id + "/Tasks")
            ->gameObject()
            .GetComponentsInChildren<MapNodeMissionDisplayRow>(rows, true);
        return rows;
    };
    const auto rows = rowsOf("level1");
    ASSERT_EQ(rows.size(), 3u) << "one row per difficulty";
    // Normal: all four done. Hard: its second task ("ALL_ENEMY") done. Insane: not yet open.
    const bool lit[3][4] = {
        {true, true, true, true}, {false, true, true, true}, {false, false, false, false}};
    for (int d = 0; d < 3; ++d)
        for (int k = 0; k < 4; ++k) {
            SCOPED_TRACE("difficulty " + std::to_string(d) + " pip " + std::to_string(k + 1));
            const engine::ui::Image* pip = Pips(*rows[d])[static_cast<std::size_t>(k)];
            // Compares two truth values, so an unlit pip that has the completed colour fails as
            // well. Colour and visibility are separate: pip 1 on Hard is unlit yet enabled, those
            // of Insane are unlit and disabled.
            EXPECT_EQ(pip->color == rows[d]->completedColor, lit[d][k]);
            EXPECT_EQ(pip->enabled(), d <= 1) << "rows of unopened difficulties are dark";
        }
    const auto lockedRows = rowsOf("level2");
    ASSERT_EQ(lockedRows.size(), 3u);
    for (MapNodeMissionDisplayRow* locked : lockedRows)
        for (const engine::ui::Image* pip : Pips(*locked))
            EXPECT_FALSE(pip->enabled()) << "a locked level's rows are dark";
}

TEST_F(MainMenu, TheMenuReopensOnTheLastChosenLevelAndPage) {
    CompleteDifficulty(level, 0);
    {
        // The block ends the life of this reference together with the window it points into.
        MainUI& menu = OpenMenu();
        Node(menu, "level1").OnSelected();
        // Moves one page up, from 0 to 1, which works because Normal is complete.
        menu.LeftPageRight();
        Wait(0.4);
        ASSERT_EQ(menu.currentLevelPage(), 1);
        windows().CloseWindow("MainUI");
        tw.Frame(kFrame);
    }
    // Read after the window has closed and before it reopens, so these values are what the second
    // menu has to start from.
    const auto saved = SavedData();
    EXPECT_EQ(saved["lastSelectedLevel"], "level1");
    EXPECT_EQ(saved["lastSelectedDifficulty"]["level1"], 1);

    MainUI& reopened = OpenMenu();
    Wait(0.4);
    // No node was clicked in the reopened menu; the selection comes from the saved choice alone.
    EXPECT_TRUE(Node(reopened, "level1").selected);
    EXPECT_EQ(reopened.currentLevelPage(), 1);
    EXPECT_EQ(TextOf(reopened.levelNameDisplay), "Outskirts-B");
    EXPECT_EQ(TextOf(reopened.starMultiplierDisplay), "x 2");
}

// With nothing saved and nothing completed only page 0 of level 1 is open, so both arrows are off.
TEST_F(MainMenu, AFirstStartOpensOnTheFirstLevelWithItsFirstPage) {
    MainUI& menu = OpenMenu();
    tw.Frame(kFrame);
    EXPECT_EQ(menu.currentLevel(), &level);
    EXPECT_TRUE(Node(menu, "level1").selected);
    EXPECT_EQ(menu.currentLevelPage(), 0);
    EXPECT_FALSE(menu.leftPageButton->interactable);
    EXPECT_FALSE(menu.rightPageButton->interactable);
}

// A second change during a shuffle must extend it. The waits run 13 and then 16 frames, so at the
// first check 29 frames have passed since the first change, longer than the 25 after which a
// single shuffle had ended above. The shuffle can still run only because the second change began
// it anew.
TEST_F(MainMenu, QuickChangesShowOneShuffleEndingAfterTheLast) {
    CompleteDifficulty(level, 0);
    CompleteDifficulty(level, 1);
    MainUI& menu = OpenMenu();
    Node(menu, "level1").OnSelected();
    Wait(0.4);
    ASSERT_FALSE(menu.isRotating());
    menu.SetPage(1);
    Wait(0.2);
    menu.SetPage(2);
    Wait(0.25);
    EXPECT_TRUE(menu.isRotating()) << "0.25 s after the second change";
    EXPECT_EQ(TextOf(menu.levelDiffcultyDisplay), "");
    // Seven more frames make 23 since the second change, about 0.38 s, by which the shuffle must
    // be over and the name back.
    Wait(0.1);
    EXPECT_FALSE(menu.isRotating());
    EXPECT_EQ(TextOf(menu.levelDiffcultyDisplay), "Insane");
}

TEST_F(MainMenu, StartPlaysTheChosenOpenLevelAtTheShownDifficulty) {
    CompleteDifficulty(level, 0);
    MainUI& menu = OpenMenu();
    Node(menu, "level2").OnSelected();
    // Calls the method directly, past the button that is switched off for a locked level, so the
    // method itself has to refuse.
    menu.OnOpenLevelClicked();
    tw.Frame(kFrame);
    // This check must stay ahead of the successful start below, which logs the same message.
    EXPECT_FALSE(tw.log().Contains(engine::LogLevel::Info, "closed: start loading"))
        << "a locked level does not start";

    Node(menu, "level1").OnSelected();
    menu.LeftPageRight();
    // There is no wait after the page change: the start has to use the new page at once, even
    // while the icons still shuffle.
    menu.OnOpenLevelClicked();
    tw.Frame(kFrame);
    EXPECT_TRUE(tw.log().Contains(engine::LogLevel::Info, "closed: start loading"));
    EXPECT_EQ(gm().currentLevelDifficulty, 1);
    // The fixture has no level scene: the manager was asked for this one.
    EXPECT_TRUE(tw.log().Contains(engine::LogLevel::Error, "Level1: no such scene"));
    EXPECT_EQ(windows().FindWindow("MainUI"), nullptr);
}

// The bot on the same menu laid out on a screen, clicking with the mouse through the event
// system as a player would.
class MenuBot : public MainMenu {
protected:
    // The base constructor has already built the template, and no window is open yet, so the
    // layout can still be added to it.
    MenuBot() : input(engine::test::InstallUiSystems(tw, {1080, 1920})) {
        GameObject& root = *menuTemplate;
        root.AddComponent<engine::ui::RectTransform>();
        root.AddComponent<engine::ui::Canvas>();
        // Nodes left to right along the middle, the start button below them.
        float x = 200;
        for (const char* id : {"level1", "level2", "level3"}) {
            auto& node = *root.transform().Find(std::string("Map/") + id)->GetComponent<MapNode>();
            Place(node.gameObject(), {x, 1000}, node, "OnSelected");
            // Steps of 340 with squares 240 wide leave gaps of 100, and the third node at 880
            // still fits the 1080 units of width. The start button is 600 units lower, so no click
            // can land on two of them.
            x += 340;
        }
        auto& menu = *root.GetComponent<MainUI>();
        Place(menu.startLevelButton->gameObject(), {540, 400}, menu, "OnOpenLevelClicked");
        // Map lies between the canvas and the nodes and gets a rect too, so that the chain from
        // node to canvas is rects throughout.
        root.transform().Find("Map")->gameObject().AddComponent<engine::ui::RectTransform>();
    }

    // Gives the button on `o` a 240-unit square at `at` (from the screen's lower left) that
    // calls `method` on `target` when clicked.
    void Place(GameObject& o, glm::vec2 at, engine::Behaviour& target, const char* method) {
        auto* rect = o.GetComponent<engine::ui::RectTransform>();
        if (!rect)
            rect = o.AddComponent<engine::ui::RectTransform>();
        // With both anchors in the same corner the size delta is the whole size of the rect and
        // the position counts from that corner.
        rect->SetAnchorMin({0, 0});
        rect->SetAnchorMax({0, 0});
        rect->SetSizeDelta({240, 240});
        rect->SetAnchoredPosition(at);
        if (!o.GetComponent<engine::ui::Image>())
            o.AddComponent<engine::ui::Image>();
        // Needs a Button on the object already; BuildMenuTemplate puts one on each node and on the
        // start button. The method is given as text, so renaming it in the code means changing the
        // callers' strings.
        o.GetComponent<Button>()->onClick.persistentCalls.push_back({&target, method});
    }

    // The pilot writes its input before each frame, so that frame can act on it. Three seconds are
    // 180 frames.
    void Drive(MenuPilot& pilot, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
            pilot.Drive(tw.world(), *input.scripted());
            tw.Frame(kFrame);
        }
    }

    engine::InputSystem& input;
    BotTuning tuning;
};

TEST_F(MenuBot, PicksTheFirstOpenLevelThenTheNextOneOpenedAndStartsIt) {
    // One pilot serves all three openings, because its choice depends on the level it started
    // last.
    MenuPilot pilot(tuning);
    OpenMenu();
    Drive(pilot, 3);
    EXPECT_EQ(pilot.lastStartedLevel(), "level1");
    EXPECT_TRUE(tw.log().Contains(engine::LogLevel::Info, "closed: start loading"));
    EXPECT_EQ(windows().FindWindow("MainUI"), nullptr);

    // Level 1 won opened level 2: back on the map the bot goes on with it.
    gm().gameData->UnlockLevel("level2");
    OpenMenu();
    Drive(pilot, 3);
    EXPECT_EQ(pilot.lastStartedLevel(), "level2");
    EXPECT_EQ(*gm().gameData->lastSelectedLevel, "level2");

    // Nothing open after it: from the first again.
    OpenMenu();
    // Level 3 is unpublished, so after level 2 the pilot has nowhere further to go and wraps
    // round.
    Drive(pilot, 3);
    EXPECT_EQ(pilot.lastStartedLevel(), "level1");
}

} // namespace
} // namespace Vexa::test
