// Keyboard and gamepad focus: where the arrows and Tab take the focus on grids and uneven
// layouts, that the first key only shows it, that Enter and pad A press the focused button
// once through the click path, that the focus leaves buttons that go away, follows a window
// opened on top and comes back when it closes, repeats on a held stick by the frame clock, and
// stays out of screens without buttons.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/DataStore.h"
#include "engine/data/Reflect.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/NavigationSearch.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiNavigationSettings.h"
#include "engine/ui/UiNavigator.h"
#include "tests/support/TestWorld.h"
#include "tests/support/UiSystems.h"

namespace engine::test {

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using namespace engine::ui;

// --- Where the focus goes ---------------------------------------------------------------------

// 3 × 3 cells of 100 pixels, 20 apart; index row * 3 + column, row 0 at the top.
std::vector<Rect> Grid() {
    // The y axis points up, so the top row gets the largest y: cell 0 starts at (0, 240), cell 4
    // at (120, 120) and cell 8 at (240, 0).
    std::vector<Rect> cells;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            cells.emplace_back(120.0f * column, 240.0f - 120.0f * row, 100.0f, 100.0f);
    return cells;
}

// 0: a wide bar on top; 1 and 2: left and right below it; 3: a small button between the two
// rows, a little right of the middle; 4: a tall button on the right of everything.
std::vector<Rect> Uneven() {
    // The small button's centre is at x = 230 and so lines up with the lower right button, which
    // spans 240 to 340, better than with the lower left one, which ends at 100. Several expected
    // answers rest on this offset.
    return {Rect::MinMaxRect(0, 300, 340, 360), Rect::MinMaxRect(0, 0, 100, 100),
            Rect::MinMaxRect(240, 0, 340, 100), Rect::MinMaxRect(200, 150, 260, 190),
            Rect::MinMaxRect(400, 0, 460, 360)};
}

// An answer of -1 means that nothing lies in that direction; the search itself does not wrap
// round.
TEST(UiNavigationSearch, ArrowsPickTheNearestAlignedButtonAndStopAtTheEdges) {
    struct Case {
        const char* layout;
        int from;
        NavDirection direction;
        int expected;
    };
    // In the grid a step left or right changes the index by 1 and a step up or down by 3, so the
    // middle button 4 leads to 3, 5, 1 and 7. The uneven cases check that alignment counts as well
    // as distance.
    const Case cases[] = {
        {"grid", 4, NavDirection::Up, 1},
        {"grid", 4, NavDirection::Down, 7},
        {"grid", 4, NavDirection::Left, 3},
        {"grid", 4, NavDirection::Right, 5},
        {"grid", 0, NavDirection::Up, -1},
        {"grid", 0, NavDirection::Left, -1},
        {"grid", 8, NavDirection::Right, -1},
        {"grid", 8, NavDirection::Down, -1},
        {"grid", 6, NavDirection::Up, 3},
        {"grid", 2, NavDirection::Left, 1},
        // Straight up from the lower left is the bar, not the nearer button off to the side.
        {"uneven", 1, NavDirection::Up, 0},
        {"uneven", 2, NavDirection::Up, 3},
        {"uneven", 3, NavDirection::Up, 0},
        {"uneven", 0, NavDirection::Down, 3},
        {"uneven", 1, NavDirection::Right, 2},
        {"uneven", 2, NavDirection::Right, 4},
        {"uneven", 0, NavDirection::Right, 4},
        {"uneven", 4, NavDirection::Left, 3},
        {"uneven", 3, NavDirection::Down, 2},
        {"uneven", 1, NavDirection::Left, -1},
    };
    const std::vector<Rect> grid = Grid(), uneven = Uneven();
    for (const Case& c : cases) {
        const std::vector<Rect>& rects = std::string(c.layout) == "grid" ? grid : uneven;
        EXPECT_EQ(FindInDirection(rects, c.from, c.direction), c.expected)
            << c.layout << " from " << c.from << " " << EnumName(c.direction);
    }
}

TEST(UiNavigationSearch, ReadingOrderGoesByRowsFromTheTopThenLeftToRight) {
    std::vector<int> order;
    ReadingOrder(Grid(), order);
    EXPECT_THAT(order, ElementsAre(0, 1, 2, 3, 4, 5, 6, 7, 8));
    // The same vector is passed again, so ReadingOrder has to replace its old contents; nine
    // leftover indices would fail the match.
    ReadingOrder(Uneven(), order);
    // The tall button is level with the small one, not with the bar or the bottom row.
    EXPECT_THAT(order, ElementsAre(0, 3, 4, 1, 2));
    // Buttons of one row at slightly different heights stay one row.
    const std::vector<Rect> ragged{{200, 10, 80, 40}, {0, 0, 80, 40}, {100, 5, 80, 40}};
    // The lower edges are at 10, 0 and 5 with a height of 40, so the buttons overlap vertically
    // and sort by x alone: 0, 100, 200, which are the indices 1, 2, 0.
    ReadingOrder(ragged, order);
    EXPECT_THAT(order, ElementsAre(1, 2, 0));
    // The point is below button 2, within its span of 100 to 180 and 5 pixels from its edge, while
    // button 1 ends 30 pixels to the left.
    EXPECT_EQ(Nearest(ragged, {110, 0}), 2);
    // With no buttons there is no index to give, so the answer is -1 as in the directional search.
    EXPECT_EQ(Nearest({}, {0, 0}), -1);
}

// --- In a world -------------------------------------------------------------------------------

// Counts what a click path does to its object, the way a derived button would hear it.
class NavClickProbe : public Behaviour,
                      public IPointerDownHandler,
                      public IPointerUpHandler,
                      public IPointerClickHandler {
    ENGINE_OBJECT(NavClickProbe)
public:
    // Kept in the order of arrival, so a test can check the sequence of the calls as well as their
    // number.
    std::vector<std::string> heard;
    void OnPointerDown(PointerEventData&) override { heard.push_back("Down"); }
    void OnPointerUp(PointerEventData&) override { heard.push_back("Up"); }
    void OnPointerClick(PointerEventData&) override { heard.push_back("Click"); }
};
ENGINE_REFLECT(NavClickProbe, Behaviour, r) {}

// A fixed step keeps time-dependent behaviour, such as key repeat, independent of how fast the
// test runs.
constexpr double kFrame = 1.0 / 60.0;

// A 540 × 960 overlay (canvas units are pixels, the origin in the middle of the screen) with a
// 3 × 3 grid of buttons 100 pixels wide, 20 apart, named B0 … B8 in reading order.
class NavScreen {
public:
    // The systems have to be installed before the navigator is looked up. Offsets are from the
    // screen's centre: B0 is at (-120, 120), B4 at (0, 0) and B8 at (120, -120). The closing frame
    // lets the new buttons be laid out before a key arrives.
    NavScreen() {
        input_ = &InstallUiSystems(tw, {540, 960});
        navigator_ = UiNavigator::For(&tw.world());
        menu_ = &AddCanvas("Menu", 0);
        for (int i = 0; i < 9; ++i)
            grid_.push_back(&AddButton(*menu_, "B" + std::to_string(i),
                                       {120.0f * (i % 3 - 1), 120.0f * (1 - i / 3)}));
        tw.Frame(kFrame);
    }

    // A canvas with a higher order lies on top; tests use this to cover the menu with a dialog or
    // a row.
    GameObject& AddCanvas(std::string name, int order) {
        GameObject* root = tw->CreateGameObject(std::move(name));
        root->AddComponent<RectTransform>();
        root->AddComponent<Canvas>()->sortingOrder = order;
        return *root;
    }
    Button& AddButton(GameObject& parent, std::string name, glm::vec2 offset,
                      glm::vec2 size = {100, 100}) {
        // The name is copied and not moved, because the click listener below still needs it.
        GameObject* object = tw->CreateGameObject(name);
        object->transform().SetParent(&parent.transform(), false);
        auto* rect = object->AddComponent<RectTransform>();
        rect->SetSizeDelta(size);
        rect->SetAnchoredPosition(offset);
        object->AddComponent<ui::Image>();
        auto* button = object->AddComponent<Button>();
        // The listener captures this object's address, so a NavScreen has to stay where it was
        // built while its buttons can still be clicked.
        button->onClick.AddListener([this, name] { clicks_.push_back(name); });
        return *button;
    }

    ScriptedInput& script() { return *input_->scripted(); }
    // A key pressed for one frame and let go the next.
    void Tap(Key key) {
        script().PressKey(key);
        tw.Frame(kFrame);
        script().ReleaseKey(key);
        tw.Frame(kFrame);
    }
    // Having no focus reads as an empty name, so tests can compare it like any other and need no
    // null check.
    std::string Focused() const {
        Button* b = navigator_->focused();
        return b ? b->gameObject().name() : "";
    }

    // The pointers below refer to objects owned by this world. They go stale when a test destroys
    // what they point to, as with menu_ and the buttons on it.
    TestWorld tw;
    InputSystem* input_;
    UiNavigator* navigator_;
    GameObject* menu_;
    std::vector<Button*> grid_;
    std::vector<std::string> clicks_;
};

// NavScreen is kept apart from the fixture so that table tests can build a fresh screen for each
// case.
class UiNavigation : public ::testing::Test, public NavScreen {};

TEST_F(UiNavigation, TheFirstKeyShowsTheTopLeftButtonThenArrowsMoveAndStop) {
    ASSERT_NE(navigator_, nullptr) << "installed with the event system";
    EXPECT_EQ(Focused(), "") << "no focus before any key";
    EXPECT_FALSE(navigator_->ring().visible());
    // Had the first key moved as well as shown the focus, the result would be B3, the button below
    // B0.
    Tap(Key::DownArrow);
    EXPECT_EQ(Focused(), "B0") << "the first key only shows the focus";
    EXPECT_TRUE(navigator_->focusShown());
    // From B0 the keys lead to B1, B4 and B5; the last press finds nothing to the right and leaves
    // the focus there.
    for (Key key : {Key::RightArrow, Key::DownArrow, Key::RightArrow, Key::RightArrow})
        Tap(key);
    EXPECT_EQ(Focused(), "B5") << "right, down, right, and right again stays at the edge";
    EXPECT_TRUE(grid_[5]->isFocused());
    EXPECT_EQ(grid_[5]->stateColor(), grid_[5]->highlightedColor);
    EXPECT_EQ(grid_[0]->stateColor(), grid_[0]->normalColor);

    // The ring frames the focused button on the screen.
    ASSERT_TRUE(navigator_->ring().visible());
    const auto corners = navigator_->ring().image()->rectTransform()->GetWorldCorners();
    const glm::vec2 centre = (glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f;
    // B5 sits 120 pixels right of the screen's centre at 270 and level with it at 480, so a ring
    // centred on it has its middle at (390, 480).
    EXPECT_NEAR(centre.x, 270 + 120, 0.5f);
    EXPECT_NEAR(centre.y, 480, 0.5f);
    EXPECT_GT(corners[2].x - corners[0].x, 100.0f) << "around the button, not on it";
    EXPECT_TRUE(clicks_.empty()) << "moving presses nothing";

    // A tap that is down and up again between two frames still moves, once.
    script().PressKey(Key::UpArrow);
    script().ReleaseKey(Key::UpArrow);
    // One frame would be enough for the move; the other two would reveal a second step from a key
    // taken to be still down.
    tw.Frames(3, kFrame);
    EXPECT_EQ(Focused(), "B2");
}

TEST_F(UiNavigation, AButtonMarkedAsDefaultTakesTheFirstFocus) {
    // B7 is neither first in reading order nor near the top left, so only the mark can explain the
    // focus landing there.
    grid_[7]->defaultFocus = true;
    Tap(Key::Tab);
    EXPECT_EQ(Focused(), "B7");
}

TEST_F(UiNavigation, TabStepsInReadingOrderAndWrapsShiftTabGoesBack) {
    Tap(Key::Tab);
    // The first Tab just shows B0, so nine more presses give ten names and the last one is the
    // wrap back to B0.
    std::vector<std::string> seen{Focused()};
    for (int i = 0; i < 9; ++i) {
        Tap(Key::Tab);
        seen.push_back(Focused());
    }
    EXPECT_THAT(seen, ElementsAre("B0", "B1", "B2", "B3", "B4", "B5", "B6", "B7", "B8", "B0"));
    // Shift goes down before the Tab and stays down through it; the focus then goes back from B0
    // to B8.
    script().PressKey(Key::LeftShift);
    Tap(Key::Tab);
    EXPECT_EQ(Focused(), "B8") << "Shift+Tab wraps backwards";
    // Shift is released first so that the step to B7 comes from the shoulder button alone.
    script().ReleaseKey(Key::LeftShift);
    script().GamepadButtonEvent(GamepadButton::LeftShoulder, true);
    tw.Frame(kFrame);
    EXPECT_EQ(Focused(), "B7") << "the pad's left shoulder steps back too";
}

TEST_F(UiNavigation, SubmitPressesTheFocusedButtonOnceThroughTheClickPath) {
    // The probe sits on the same object as the button and hears the pointer events sent there. It
    // would hear nothing if submitting just called the button's onClick.
    auto* probe = grid_[1]->gameObject().AddComponent<NavClickProbe>();
    Tap(Key::Return); // shows the focus on B0, presses nothing
    EXPECT_TRUE(clicks_.empty());
    Tap(Key::RightArrow);
    // Held for several frames: one press.
    script().PressKey(Key::Return);
    // Five frames with the key down would give several clicks if submit repeated the way a held
    // direction does.
    tw.Frames(5, kFrame);
    script().ReleaseKey(Key::Return);
    tw.Frame(kFrame);
    EXPECT_THAT(clicks_, ElementsAre("B1"));
    // The full sequence shows that the press runs like a real pointer click, so handlers for down
    // and up work from the keyboard too.
    EXPECT_THAT(probe->heard, ElementsAre("Down", "Up", "Click"));

    struct Case {
        const char* what;
        bool pad;
        Key key;
    };
    for (const Case c : {Case{"keypad Enter", false, Key::KeypadEnter}, Case{"pad A", true, {}}}) {
        // Cleared for each device so that one entry means exactly one press by that device. The
        // key field is not used in the pad case.
        clicks_.clear();
        if (c.pad) {
            script().GamepadButtonEvent(GamepadButton::A, true);
            tw.Frame(kFrame);
            script().GamepadButtonEvent(GamepadButton::A, false);
            tw.Frame(kFrame);
        } else {
            Tap(c.key);
        }
        EXPECT_THAT(clicks_, ElementsAre("B1")) << c.what;
    }
    EXPECT_TRUE(navigator_->Submit()) << "bots press the same way";
    // The list still holds the pad's click from the last case, so the direct call makes it two.
    EXPECT_THAT(clicks_, ElementsAre("B1", "B1"));
}

TEST(UiNavigationRemoval, TheFocusLeavesAButtonThatGoesAwayForTheNearestOne) {
    struct Case {
        const char* how;
        // A plain function pointer is enough because the lambdas capture nothing and get the world
        // and the button as arguments.
        void (*apply)(World&, Button&);
    };
    const Case cases[] = {
        {"made not interactable", [](World&, Button& b) { b.interactable = false; }},
        {"switched off", [](World&, Button& b) { b.gameObject().SetActive(false); }},
        {"disabled", [](World&, Button& b) { b.SetEnabled(false); }},
        {"destroyed", [](World& w, Button& b) { w.Destroy(&b.gameObject()); }},
        {"marked not navigable", [](World&, Button& b) { b.navigable = false; }},
    };
    for (const Case& c : cases) {
        // Each case ruins its button, so it gets a screen of its own.
        NavScreen s;
        // B5 sits a little nearer to the middle than the other neighbours of B4.
        s.grid_[5]->GetComponent<RectTransform>()->SetAnchoredPosition({100, 0});
        s.Tap(Key::Tab);
        // Focus is set directly after the Tab has made it visible, since the Tab alone would leave
        // it on B0.
        ASSERT_TRUE(s.navigator_->Focus(s.grid_[4])) << c.how;
        c.apply(s.tw.world(), *s.grid_[4]);
        // From here the checks go through B5 only; in the destroyed case the pointer to B4 can no
        // longer be used.
        s.tw.Frames(2, kFrame);
        EXPECT_EQ(s.Focused(), "B5") << c.how;
        EXPECT_TRUE(s.grid_[5]->isFocused()) << c.how;
    }
}

TEST_F(UiNavigation, AWindowOnTopTakesTheFocusAndGivesItBackWhenItCloses) {
    Tap(Key::Tab);
    Tap(Key::RightArrow);
    Tap(Key::DownArrow);
    ASSERT_EQ(Focused(), "B4");
    // Order 5 lies above the menu's 0, which is what makes the navigator take this canvas as its
    // scope.
    GameObject& dialog = AddCanvas("Dialog", 5);
    AddButton(dialog, "Yes", {-80, 0}, {120, 60});
    // The default is the second button, so focus on No cannot be mistaken for a start at the first
    // one in reading order.
    AddButton(dialog, "No", {80, 0}, {120, 60}).defaultFocus = true;
    tw.Frame(kFrame);
    EXPECT_EQ(navigator_->scope(), dialog.GetComponent<Canvas>());
    EXPECT_EQ(Focused(), "No") << "a window opened with the focus shown starts at its default";
    EXPECT_FALSE(grid_[4]->isFocused()) << "the buttons below are out of reach";
    // Moves from No on the right to Yes on the left. The press up after it would reach the menu's
    // grid if the search looked beyond the dialog.
    Tap(Key::LeftArrow);
    Tap(Key::UpArrow);
    EXPECT_EQ(Focused(), "Yes") << "up from the window's only row stays in the window";
    Tap(Key::Return);
    EXPECT_THAT(clicks_, ElementsAre("Yes"));
    // The canvas and its two buttons go together, including the one holding the focus, so the
    // navigator has to drop it and fall back to the menu's canvas.
    tw->Destroy(&dialog);
    tw.Frames(2, kFrame);
    EXPECT_EQ(navigator_->scope(), menu_->GetComponent<Canvas>());
    EXPECT_EQ(Focused(), "B4") << "the menu's own focus comes back";
    EXPECT_TRUE(grid_[4]->isFocused());
}

TEST_F(UiNavigation, AHeldStickRepeatsAfterTheDelayAtTheIntervalByTheFrameClock) {
    // A row of ten buttons on a canvas above the grid, and the pad's stick held right.
    GameObject& row = AddCanvas("Row", 3);
    // The row runs from x = -250 to 200 in steps of 50, so R0 to R9 fit on the screen, and there
    // is room for every step the test makes.
    Button& first = AddButton(row, "R0", {-250, -300}, {40, 40});
    for (int i = 1; i < 10; ++i)
        AddButton(row, "R" + std::to_string(i), {-250.0f + 50.0f * i, -300}, {40, 40});
    // Frames of 1/16 s: the delay is six frames, the interval two.
    constexpr double kStep = 0.0625;
    // 0.375 / 0.0625 = 6 and 0.125 / 0.0625 = 2. These values are exact in binary, so rounding
    // cannot move a repeat to a neighbouring frame.
    UiNavigationSettings settings;
    settings.repeatDelay = 0.375f;
    settings.repeatInterval = 0.125f;
    settings.stickThreshold = 0.5f;
    navigator_->SetSettings(&settings);
    script().ConnectGamepad(true);
    tw.Frame(kStep);
    ASSERT_TRUE(navigator_->Focus(&first));
    // Drops the letter and parses the rest, so "R3" gives 3. It needs a focused button: on an
    // empty name substr would throw.
    const auto index = [&] { return std::stoi(Focused().substr(1)); };

    script().GamepadAxisEvent(GamepadAxis::LeftX, 0.35f);
    tw.Frames(10, kStep);
    EXPECT_EQ(index(), 0) << "a push short of the threshold moves nothing";

    script().GamepadAxisEvent(GamepadAxis::LeftX, 0.9f);
    struct Step {
        int frames;
        int expected;
    };
    int frames = 0;
    // Frame 1 steps at once, frames 2 to 6 wait out the delay, and frame 7 makes the first repeat.
    // After that a step comes every second frame, on 9 and 11, which brings the focus to R4.
    for (const Step s : {Step{1, 1}, Step{5, 1}, Step{1, 2}, Step{1, 2}, Step{1, 3}, Step{2, 4}}) {
        tw.Frames(s.frames, kStep);
        frames += s.frames;
        EXPECT_EQ(index(), s.expected) << "after " << frames << " frames held";
    }
    script().GamepadAxisEvent(GamepadAxis::LeftX, 0.0f);
    // Long enough with the stick centred for the navigator to see the release; the next push then
    // counts as new.
    tw.Frames(3, kStep);
    script().GamepadAxisEvent(GamepadAxis::LeftX, 1.0f);
    tw.Frame(kStep);
    EXPECT_EQ(index(), 5) << "let go and pushed again: one step at once";
    // One frame short of the six-frame delay, so a repeat here would mean that the interval of the
    // earlier hold was carried on.
    tw.Frames(5, kStep);
    EXPECT_EQ(index(), 5) << "and the delay starts over";
}

TEST_F(UiNavigation, APointerPressHidesTheFocusUntilTheNextKey) {
    Tap(Key::Tab);
    Tap(Key::RightArrow);
    ASSERT_TRUE(navigator_->ring().visible());
    // An empty corner: the grid covers x from 100 to 440 and y from 310 to 650, so this press hits
    // no button.
    script().MouseMove({20, 20});
    script().MouseButton(0, true);
    tw.Frame(kFrame);
    script().MouseButton(0, false);
    tw.Frame(kFrame);
    EXPECT_FALSE(navigator_->focusShown());
    EXPECT_FALSE(navigator_->ring().visible());
    EXPECT_FALSE(grid_[1]->isFocused());
    Tap(Key::RightArrow);
    // The focus is remembered while hidden. Had the key moved as well, the name would be B2.
    EXPECT_EQ(Focused(), "B1") << "the key after the pointer shows the focus where it was";
    EXPECT_TRUE(navigator_->ring().visible());

    // A button clicked with the mouse is where the keys go on from.
    script().MouseMove({390, 360});
    // The pointer is at the centre of B8: 270 + 120 = 390 and 480 - 120 = 360.
    script().MouseButton(0, true);
    tw.Frame(kFrame);
    script().MouseButton(0, false);
    tw.Frame(kFrame);
    EXPECT_THAT(clicks_, ElementsAre("B8"));
    EXPECT_FALSE(navigator_->ring().visible());
    Tap(Key::LeftArrow);
    // The first key after the click again only brings the focus into view; the second one moves
    // it.
    EXPECT_EQ(Focused(), "B8");
    Tap(Key::LeftArrow);
    EXPECT_EQ(Focused(), "B7");
}

TEST_F(UiNavigation, NothingHappensWhileNoCanvasHasButtonsInReach) {
    // This also destroys the grid, so menu_ and grid_ must not be used in the rest of the test.
    tw->Destroy(menu_);
    tw.Frame(kFrame);
    // A level's screen: a counter and a pause button kept away from the keys.
    GameObject& hud = AddCanvas("Hud", 0);
    Button& pause = AddButton(hud, "Pause", {200, 400}, {80, 80});
    // The button still works for the pointer, but without it the canvas has nothing the keys could
    // focus.
    pause.navigable = false;
    tw.Frame(kFrame);
    // Return comes twice because a first key would merely show the focus; a second one would press
    // the button if it could be reached.
    for (Key key : {Key::Tab, Key::RightArrow, Key::Return, Key::Return})
        Tap(key);
    script().GamepadButtonEvent(GamepadButton::A, true);
    tw.Frame(kFrame);
    EXPECT_EQ(navigator_->scope(), nullptr);
    EXPECT_EQ(navigator_->focused(), nullptr);
    EXPECT_FALSE(navigator_->ring().visible());
    EXPECT_FALSE(pause.isFocused());
    EXPECT_TRUE(clicks_.empty()) << "the fire button is no press on the pause button";
    // The direct calls report with false that there was nothing to move or press, so a caller can
    // tell without looking at the focus.
    EXPECT_FALSE(navigator_->Move(NavDirection::Left));
    EXPECT_FALSE(navigator_->Submit());
}

TEST_F(UiNavigation, MovingTheFocusScrollsAButtonIntoItsScrollView) {
    // A 300 × 200 view over a column of eight 80-high buttons 100 apart, the top one at the top.
    tw->Destroy(menu_);
    GameObject& list = AddCanvas("List", 0);
    GameObject* view = tw->CreateGameObject("View");
    view->transform().SetParent(&list.transform(), false);
    view->AddComponent<RectTransform>()->SetSizeDelta({300, 200});
    auto* scroll = view->AddComponent<ScrollRect>();
    scroll->horizontal = false;
    // Clamping keeps the content from being scrolled past its ends, here 800 - 200 = 600 pixels at
    // most.
    scroll->movementType = MovementType::Clamped;
    GameObject* content = tw->CreateGameObject("Content");
    content->transform().SetParent(&view->transform(), false);
    auto* contentRect = content->AddComponent<RectTransform>();
    // Anchors and pivot at the top centre make the content's anchored y the distance scrolled: 0
    // shows the top, and larger values bring up items further down.
    contentRect->SetAnchorMin({0.5f, 1});
    contentRect->SetAnchorMax({0.5f, 1});
    contentRect->SetPivot({0.5f, 1});
    contentRect->SetSizeDelta({300, 800});
    scroll->content = contentRect;
    std::vector<Button*> items;
    for (int i = 0; i < 8; ++i) {
        Button& b = AddButton(*content, "I" + std::to_string(i), {0, 0}, {280, 80});
        auto* rect = b.GetComponent<RectTransform>();
        rect->SetAnchorMin({0.5f, 1});
        rect->SetAnchorMax({0.5f, 1});
        // Item i has its centre 50 + 100 * i below the content's top. The last one is centred at
        // 750 and, being 80 high, ends at 790.
        rect->SetAnchoredPosition({0, -50.0f - 100.0f * i});
        items.push_back(&b);
    }
    tw.Frame(kFrame);
    // Compares lower edges through corner 0 and upper edges through corner 2, with half a pixel of
    // tolerance. Only the vertical direction is checked, the one in which this view scrolls.
    const auto visible = [&](const Button& b) {
        const auto c = b.GetComponent<RectTransform>()->GetWorldCorners();
        const auto v = view->GetComponent<RectTransform>()->GetWorldCorners();
        return c[0].y >= v[0].y - 0.5f && c[2].y <= v[2].y + 0.5f;
    };
    ASSERT_TRUE(navigator_->Focus(items[0]));
    EXPECT_TRUE(visible(*items[0]));
    for (int i = 1; i < 8; ++i) {
        Tap(Key::DownArrow);
        ASSERT_EQ(Focused(), "I" + std::to_string(i));
        EXPECT_TRUE(visible(*items[static_cast<std::size_t>(i)])) << "item " << i;
    }
    // The last item ends at 790 and the view is 200 high, so 790 - 200 = 590 is just enough to
    // show it. Scrolling to the very end would give 600.
    EXPECT_NEAR(contentRect->anchoredPosition().y, 590, 0.5f) << "the last item at the bottom edge";
    // Tab wraps from the last item to the first, so the view has to scroll all the way back in one
    // step.
    Tap(Key::Tab);
    EXPECT_EQ(Focused(), "I0");
    EXPECT_TRUE(visible(*items[0])) << "and back to the top";
}

TEST(UiNavigationSettingsData, BadSettingsNameTheFileAndFieldAndTheKeysStillWork) {
    struct Case {
        const char* json;
        const char* field;
    };
    // One value that is out of range and one of the wrong kind; field is the name the log message
    // has to contain.
    for (const Case c :
         {Case{R"({"type": "UiNavigationSettings", "repeatInterval": 0})", "repeatInterval"},
          Case{R"({"type": "UiNavigationSettings", "ringSprite": null})", "ringSprite"}}) {
        NavScreen s;
        const std::filesystem::path root = s.tw.persistentFolder() / "data";
        std::filesystem::create_directories(root / "assets/ui");
        std::ofstream(root / "assets/ui/navigation.json") << c.json;
        // The screen was built without a data source. It is set before the first key, so the keys
        // below run with the faulty file in place.
        s.tw->SetSceneSource(std::make_unique<DataStore>(s.tw.world(), root));
        s.Tap(Key::Tab);
        // Tab shows B0 and the arrow moves on to B1, so both showing and moving work in spite of
        // the error.
        s.Tap(Key::RightArrow);
        EXPECT_EQ(s.Focused(), "B1") << c.field;
        EXPECT_TRUE(s.tw.log().Contains(LogLevel::Error, "assets/ui/navigation.json")) << c.field;
        EXPECT_TRUE(s.tw.log().Contains(LogLevel::Error, c.field)) << "names the field";
        EXPECT_EQ(s.navigator_->settings().ringSprite.path(), "sprites/ui/focus.svg")
            << "the built-in settings stand in";
    }
}

TEST(UiNavigationData, TheProjectFilesBindTheMenuKeysAndLoadTheRingSettings) {
    TestWorld tw;
    InputSystem& input = CreateInputSystem(tw.world(), true, TestWorld::DataRoot());
    // The lookups give an index, and a negative one stands for a name that is not bound.
    for (const char* button : {"Submit", "Cancel", "FocusNext", "FocusPrevious"})
        EXPECT_GE(input.FindButton(button), 0) << button;
    for (const char* axis : {"UiHorizontal", "UiVertical"})
        EXPECT_GE(input.FindAxis(axis), 0) << axis;
    DataStore store(tw.world(), TestWorld::DataRoot());
    const auto* settings = store.Asset<UiNavigationSettings>(UiNavigationSettings::kAssetPath);
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->ringSprite.path(), "sprites/ui/focus.svg");
    // An assertion and not an expectation, because the next line goes through the pointer.
    ASSERT_NE(settings->ringSprite.asset(), nullptr);
    EXPECT_TRUE(settings->ringSprite.asset()->loaded());
    EXPECT_GT(settings->ringSprite.border.x, 0.0f) << "drawn sliced";
    // The pause before the first repeat must be longer than the gaps between later ones, or a
    // short press could already move twice.
    EXPECT_GT(settings->repeatDelay, settings->repeatInterval);
}

} // namespace
} // namespace engine::test
