// Input: press latching across frames and physics steps, touch phases, axes, replay lines.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/DataError.h"
#include "engine/core/World.h"
#include "engine/data/Reflect.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "tests/support/TestWorld.h"

namespace engine::test {

namespace {

// One list shared by the probes and the tests. It is a static, so it outlives each test, and
// whoever reads it must also empty it: SetUp does so before a test, Take after a read.
std::vector<std::string>& Seen() {
    static std::vector<std::string> seen;
    return seen;
}

// Puts the current frame count in front of the text, so a press noticed by a step of frame 2
// becomes "2:step". The expected lists can then check both the frame and the place.
std::string Stamp(std::string_view what) {
    return std::to_string(Time::frameCount()) + ":" + std::string(what);
}

// Notes when Space reads as pressed in the step and in the frame.
class InputSpaceProbe : public Behaviour {
    ENGINE_OBJECT(InputSpaceProbe)
public:
    void FixedUpdate() override {
        if (Input::GetKeyDown(Key::Space))
            Seen().push_back(Stamp("step"));
        // Writes one line per touch, so a step without touches adds nothing and the key tests can
        // compare whole lists.
        for (int i = 0; i < Input::touchCount(); ++i)
            Seen().push_back(
                Stamp("step touch " + std::string(EnumName(Input::GetTouch(i).phase))));
    }
    void Update() override {
        if (Input::GetKeyDown(Key::Space))
            Seen().push_back(Stamp("frame"));
    }
};
ENGINE_REFLECT(InputSpaceProbe, Behaviour, r) {}

// Reads the key later in the same step, where trigger callbacks run.
class InputContactsProbe final : public WorldSystem {
public:
    // Runs after FixedUpdate within the same step. The expected "1:contacts" right after "1:step"
    // shows that the step's press is still readable here and is not used up by the first reader.
    void DispatchContacts(World&) override {
        if (Input::GetKeyDown(Key::Space))
            Seen().push_back(Stamp("contacts"));
    }
};

class InputFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Seen().clear();
        // Both pointers are borrowed and the fixture never deletes them. The headless system is
        // the one expected to offer a scripted source. If scripted() returned null, the ASSERT
        // would fail SetUp and gtest would skip the test body, so no test dereferences it.
        input = &CreateInputSystem(tw.world(), /*headless=*/true);
        script = input->scripted();
        ASSERT_NE(script, nullptr);
    }
    std::vector<std::string> Take() {
        // A moved-from vector is valid but its contents are unspecified, so it is cleared
        // explicitly before the next notes go in.
        auto out = std::move(Seen());
        Seen().clear();
        return out;
    }

    TestWorld tw;
    InputSystem* input = nullptr;
    ScriptedInput* script = nullptr;
};

using Lines = std::vector<std::string>;

} // namespace

TEST_F(InputFixture, PressIsSeenByTheFirstStepAndTheFirstFrameOnly) {
    struct Case {
        const char* name;
        std::vector<double> timeScales; // one frame each
        double frameDt;
        Lines expected;
    };
    // At 0.01 s a frame the first 0.02 s step falls in frame 2, so the frame reports the press in
    // frame 1 and the step still finds it one frame later. At 0.04 s frame 1 holds two steps, yet
    // only the first reports it. With time scale 0 in frames 1 and 2, the step's press waits until
    // frame 3.
    const Case cases[] = {
        {"one step per frame", {1, 1, 1}, 0.02, {"1:step", "1:contacts", "1:frame"}},
        {"frame without a step first", {1, 1, 1, 1}, 0.01, {"1:frame", "2:step", "2:contacts"}},
        {"two steps in the frame", {1, 1}, 0.04, {"1:step", "1:contacts", "1:frame"}},
        {"paused frames keep the step latch",
         {0, 0, 1, 1},
         0.02,
         {"1:frame", "3:step", "3:contacts"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world for each case restarts the frame count, so the press scheduled for frame 1
        // lands in the first frame of the case.
        TestWorld world;
        auto& system = CreateInputSystem(world.world(), true);
        world->AddSystem(std::make_unique<InputContactsProbe>());
        world->CreateGameObject("probe")->AddComponent<InputSpaceProbe>();
        system.scripted()->PressKey(Key::Space, 1);
        Take();
        for (double scale : c.timeScales) {
            // Set before the frame runs, since the scale decides how much game time the frame adds
            // and so whether a step happens in it.
            world->time().timeScale = scale;
            world.Frame(c.frameDt);
        }
        EXPECT_EQ(Take(), c.expected);
        EXPECT_TRUE(system.GetKey(Key::Space)) << "still held";
    }
}

// Press and release are both scheduled for frame 1. The down and up edges are each kept for that
// frame, while the held state shows only the final result, which is released. The second frame has
// no events and clears both edges.
TEST_F(InputFixture, TapBetweenFramesIsDownAndUpOnceWithoutBeingHeld) {
    script->PressKey(Key::Z, 1);
    script->ReleaseKey(Key::Z, 1);
    tw.Frame(0.01);
    EXPECT_TRUE(input->GetKeyDown(Key::Z));
    EXPECT_TRUE(input->GetKeyUp(Key::Z));
    EXPECT_FALSE(input->GetKey(Key::Z));
    tw.Frame(0.01);
    EXPECT_FALSE(input->GetKeyDown(Key::Z));
    EXPECT_FALSE(input->GetKeyUp(Key::Z));
}

// Nothing is released here, so the result must follow new presses and not held keys. Frame 3 is
// true because B goes down while Escape is still held, and frame 5 is false because A is not a
// back button although the other three are still down.
TEST_F(InputFixture, BackKeyComesFromEscapeOrTheGamepad) {
    script->ConnectGamepad(true, 1);
    script->PressKey(Key::Escape, 2);
    script->GamepadButtonEvent(GamepadButton::B, true, 3);
    script->GamepadButtonEvent(GamepadButton::Back, true, 4);
    script->GamepadButtonEvent(GamepadButton::A, true, 5);
    const bool expected[] = {false, true, true, true, false};
    for (bool back : expected) {
        tw.Frame();
        EXPECT_EQ(input->GetBackKeyDown(), back) << "frame " << tw->time().frameCount;
    }
}

TEST_F(InputFixture, ScriptedTouchGoesThroughItsPhasesWithDeltas) {
    struct Expect {
        int count;
        TouchPhase phase;
        glm::vec2 position;
        glm::vec2 delta;
    };
    script->TouchBegin(7, {10, 10}, 1);
    script->TouchMove(7, {15, 10}, 2);
    script->TouchEnd(7, {15, 12}, 4);
    // A tap inside one frame: Began, then Ended the frame after.
    script->TouchBegin(8, {50, 60}, 6);
    script->TouchEnd(8, {50, 60}, 6);
    // Row k describes frame k + 1. Deltas are measured from the previous frame: the release at
    // (15, 12) after (15, 10) gives (0, 2). Frame 3 has no event, so the finger is Stationary with
    // no delta. The tap's end is held back from frame 6 to frame 7 so that both phases can be
    // seen.
    const Expect frames[] = {
        {1, TouchPhase::Began, {10, 10}, {0, 0}},
        {1, TouchPhase::Moved, {15, 10}, {5, 0}},
        {1, TouchPhase::Stationary, {15, 10}, {0, 0}},
        {1, TouchPhase::Ended, {15, 12}, {0, 2}},
        {0, {}, {}, {}},
        {1, TouchPhase::Began, {50, 60}, {0, 0}},
        {1, TouchPhase::Ended, {50, 60}, {0, 0}},
        {0, {}, {}, {}},
    };
    for (const Expect& e : frames) {
        tw.Frame();
        SCOPED_TRACE("frame " + std::to_string(tw->time().frameCount));
        ASSERT_EQ(input->touchCount(), e.count);
        // With no touches there is no entry 0 to read, and the other fields of such a row are only
        // fillers.
        if (e.count == 0)
            continue;
        const Touch t = input->GetTouch(0);
        // The script's own ids, 7 and 8, do not show through. Each touch is alone on the screen,
        // so each gets finger 0.
        EXPECT_EQ(t.fingerId, 0);
        EXPECT_EQ(t.phase, e.phase);
        EXPECT_EQ(t.position, e.position);
        EXPECT_EQ(t.deltaPosition, e.delta);
    }
}

TEST_F(InputFixture, FingerIdsAreTheLowestFreeAndTheMouseDragsAsFingerZero) {
    script->TouchBegin(100, {1, 1}, 1);
    script->TouchBegin(200, {2, 2}, 2);
    script->TouchEnd(100, {1, 1}, 3);
    tw.Frames(3);
    // A touch that ends still counts in the frame that reports Ended, so finger 0 and finger 1 are
    // both listed in frame 3.
    ASSERT_EQ(input->touchCount(), 2);
    EXPECT_EQ(input->GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(input->GetTouch(1).fingerId, 1);
    // Runs the frame in which the Ended touch leaves the list, which is what frees finger 0.
    tw.Frame();
    // Finger 0 is free again: the mouse takes it.
    script->MouseMove({30, 40});
    script->MouseButton(0, true);
    tw.Frame();
    ASSERT_EQ(input->touchCount(), 2);
    // The place in the list and the finger id are different things: the mouse joins behind the
    // older touch, at index 1, but takes the free id 0.
    EXPECT_EQ(input->GetTouch(1).fingerId, 0);
    EXPECT_EQ(input->GetTouch(1).phase, TouchPhase::Began);
    EXPECT_TRUE(input->GetMouseButtonDown(0));
    script->MouseMove({35, 40});
    tw.Frame();
    EXPECT_EQ(input->GetTouch(1).phase, TouchPhase::Moved);
    EXPECT_EQ(input->GetTouch(1).deltaPosition, glm::vec2(5, 0));
    EXPECT_EQ(input->mousePosition(), glm::vec2(35, 40));
    script->MouseButton(0, false);
    tw.Frame();
    EXPECT_EQ(input->GetTouch(1).phase, TouchPhase::Ended);
    EXPECT_TRUE(input->GetMouseButtonUp(0));
}

TEST_F(InputFixture, TouchBetweenStepsIsSeenBeganThenEndedByTheSteps) {
    tw->CreateGameObject("probe")->AddComponent<InputSpaceProbe>();
    script->TouchBegin(1, {5, 5}, 1);
    script->TouchEnd(1, {5, 5}, 1);
    Take();
    // The touch begins and ends in frame 1, before any step has run. Steps go through the phases
    // at their own pace, one per step, so the first step sees Began and the next one Ended,
    // however many frames lie between.
    tw.Frames(5, 0.01); // steps in frames 2 and 4
    EXPECT_EQ(Take(), (Lines{"2:step touch Began", "4:step touch Ended"}));
}

TEST_F(InputFixture, StickAxesApplyTheDeadZoneAndRescale) {
    struct Case {
        GamepadAxis axis;
        float value;
        const char* name;
        float expected;
    };
    // The values fit a dead zone of 0.2 with the rest stretched back to 0..1: 0.6 becomes (0.6 -
    // 0.2) / (1 - 0.2) = 0.5, and 1 stays 1. Exactly 0.2 still reads 0, and the sign is kept.
    const Case cases[] = {
        {GamepadAxis::LeftX, 0.1f, "Horizontal", 0},
        {GamepadAxis::LeftX, 0.2f, "Horizontal", 0},
        {GamepadAxis::LeftX, 0.6f, "Horizontal", 0.5f},
        {GamepadAxis::LeftX, 1, "Horizontal", 1},
        {GamepadAxis::LeftX, -0.6f, "Horizontal", -0.5f},
        // Sticks report y down; "Vertical" is up-positive.
        {GamepadAxis::LeftY, 0.6f, "Vertical", -0.5f},
    };
    script->ConnectGamepad(true);
    for (const Case& c : cases) {
        script->GamepadAxisEvent(c.axis, c.value);
        tw.Frame();
        // One frame is enough for GetAxis to reach the full value, the same as GetAxisRaw, so a
        // stick is not smoothed the way keys are.
        EXPECT_NEAR(input->GetAxis(c.name), c.expected, 1e-5) << c.name << " " << c.value;
        EXPECT_NEAR(input->GetAxisRaw(c.name), c.expected, 1e-5) << c.name << " " << c.value;
        script->GamepadAxisEvent(c.axis, 0);
    }
    // With the pad disconnected, even a full deflection sent afterwards must not reach the axis.
    script->ConnectGamepad(false);
    script->GamepadAxisEvent(GamepadAxis::LeftX, 1);
    tw.Frame();
    EXPECT_EQ(input->GetAxis("Horizontal"), 0) << "no pad, no stick";
}

TEST_F(InputFixture, KeyAxesGlideRawJumpsAndReversingSnapsThroughZero) {
    const double dt = 0.1; // sensitivity and gravity 3 per second: 0.3 a frame
    script->PressKey(Key::D, 1);
    tw.Frame(dt);
    EXPECT_NEAR(input->GetAxis("Horizontal"), 0.3f, 1e-5);
    EXPECT_EQ(input->GetAxisRaw("Horizontal"), 1);
    tw.Frame(dt);
    EXPECT_NEAR(input->GetAxis("Horizontal"), 0.6f, 1e-5);
    script->ReleaseKey(Key::D);
    // Release and opposite press arrive in the same frame. Gliding on from 0.6 would give 0.3; the
    // axis instead drops to 0 first and then moves one frame's 0.3 the other way, to -0.3.
    script->PressKey(Key::LeftArrow);
    tw.Frame(dt);
    EXPECT_NEAR(input->GetAxis("Horizontal"), -0.3f, 1e-5) << "snapped to 0, then one frame";
    script->ReleaseKey(Key::LeftArrow);
    tw.Frame(dt);
    EXPECT_NEAR(input->GetAxis("Horizontal"), 0, 1e-5);
    // An unknown axis name reads as 0 and does not throw.
    EXPECT_EQ(input->GetAxis("NoSuchAxis"), 0);
}

TEST_F(InputFixture, NamedButtonsFollowEveryDeviceMappedToThemAndLatchOnce) {
    // Each device alone holds "Fire"; a second device joining does not press it again, and it
    // is up only when the last one lets go.
    struct Case {
        const char* name;
        std::function<void(ScriptedInput&, bool down, std::int64_t frame)> device;
    };
    // The first three rows send device events that the default buttons map to "Fire". The last row
    // holds the button directly by its name.
    const Case cases[] = {
        {"space", [](ScriptedInput& s, bool d,
                     std::int64_t f) { s.Queue(InputEvent::KeyEvent(Key::Space, d), f); }},
        {"pad A", [](ScriptedInput& s, bool d,
                     std::int64_t f) { s.GamepadButtonEvent(GamepadButton::A, d, f); }},
        {"left mouse", [](ScriptedInput& s, bool d, std::int64_t f) { s.MouseButton(0, d, f); }},
        {"script", [](ScriptedInput& s, bool d, std::int64_t f) { s.HoldButton("Fire", d, f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestWorld world;
        InputSystem& system = CreateInputSystem(world.world(), true);
        ScriptedInput& s = *system.scripted();
        // The pad is connected in frame 1 for every row, before the "pad A" row sends its button
        // in frame 2.
        s.ConnectGamepad(true, 1);
        c.device(s, true, 2);
        s.PressKey(Key::Z, 3); // the second device on "Fire"
        c.device(s, false, 4);
        s.ReleaseKey(Key::Z, 5);
        // Entry k is frame k + 1. The row's device is down in frames 2 and 3 and Z in frames 3 and
        // 4, so the button is held from 2 to 4. It goes down once, in frame 2, and up once, in
        // frame 5, although a device lets go in frame 4.
        const bool held[] = {false, true, true, true, false};
        const bool down[] = {false, true, false, false, false};
        const bool up[] = {false, false, false, false, true};
        for (int frame = 0; frame < 5; ++frame) {
            world.Frame();
            EXPECT_EQ(system.GetButton("Fire"), held[frame]) << "frame " << frame + 1;
            EXPECT_EQ(system.GetButtonDown("Fire"), down[frame]) << "frame " << frame + 1;
            EXPECT_EQ(system.GetButtonUp("Fire"), up[frame]) << "frame " << frame + 1;
            EXPECT_FALSE(system.GetButton("Bomb"));
        }
    }
}

TEST_F(InputFixture, DpadPullsTheAxesLikeKeysAndAPadGoneLetsGo) {
    script->ConnectGamepad(true, 1);
    script->GamepadButtonEvent(GamepadButton::DpadLeft, true, 1);
    script->GamepadButtonEvent(GamepadButton::DpadUp, true, 1);
    tw.Frame();
    EXPECT_EQ(input->GetAxisRaw("Horizontal"), -1);
    EXPECT_EQ(input->GetAxisRaw("Vertical"), 1);
    // No button release is sent. Losing the pad alone must return both axes to 0, or a direction
    // would stay stuck.
    script->ConnectGamepad(false);
    tw.Frame();
    EXPECT_EQ(input->GetAxisRaw("Horizontal"), 0);
    EXPECT_EQ(input->GetAxisRaw("Vertical"), 0);
}

TEST(InputData, ButtonFileErrorsNameTheJsonPath) {
    struct Case {
        const char* json;
        const char* message;
    };
    // Each row breaks one thing, and the message must give its place as a JSON pointer with
    // zero-based indexes, so the second "B" is reported at /buttons/1/name. The last row is broken
    // in its axes and throws from the first of the two parsers.
    const Case cases[] = {
        {R"({"axes": [], "buttons": [{"name": "Fire", "keys": ["Nope"]}]})",
         "input.json: /buttons/0/keys/0: unknown key 'Nope'"},
        {R"({"axes": [], "buttons": [{"name": "Fire", "gamepadButtons": ["Q"]}]})",
         "input.json: /buttons/0/gamepadButtons/0: unknown gamepad button 'Q'"},
        {R"({"axes": [], "buttons": [{"name": "Fire", "mouseButtons": [7]}]})",
         "input.json: /buttons/0/mouseButtons/0: expected a mouse button number"},
        {R"({"axes": [], "buttons": [{"keys": ["B"]}]})", "input.json: /buttons/0/name: missing"},
        {R"({"axes": [], "buttons": [{"name": "B"}, {"name": "B"}]})",
         "input.json: /buttons/1/name: duplicate"},
        {R"({"axes": [{"name": "H", "gamepadPositive": ["Up"]}]})",
         "input.json: /axes/0/gamepadPositive/0: unknown gamepad button 'Up'"},
    };
    for (const Case& c : cases) {
        try {
            // A syntax error in a row would throw the JSON library's own exception, which the
            // DataError handler does not catch, so a mistyped row cannot pass as an expected
            // error.
            const auto json = nlohmann::json::parse(c.json);
            InputAxis::Parse(json, "input.json");
            InputButton::Parse(json, "input.json");
            ADD_FAILURE() << "accepted " << c.json;
        } catch (const DataError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST(InputData, AxisFileErrorsNameTheJsonPath) {
    struct Case {
        const char* json;
        const char* message;
    };
    // The deadZone row checks only the path and leaves the rest of the message open. Unknown
    // fields are errors too, so a misspelt setting is reported and not silently ignored.
    const Case cases[] = {
        {R"({"axes": [{"name": "H", "negative": ["A", "Nope"]}]})",
         "input.json: /axes/0/negative/1: unknown key 'Nope'"},
        {R"({"axes": [{"name": "H", "deadZone": 1.5}]})", "input.json: /axes/0/deadZone:"},
        {R"({"axes": [{"name": "H"}, {"name": "H"}]})", "input.json: /axes/1/name: duplicate"},
        {R"({"axes": [{"name": "H", "speed": 1}]})", "input.json: /axes/0/speed: unknown field"},
    };
    for (const Case& c : cases) {
        try {
            InputAxis::Parse(nlohmann::json::parse(c.json), "input.json");
            ADD_FAILURE() << "accepted " << c.json;
        } catch (const DataError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    const auto axes =
        InputAxis::Parse(nlohmann::json::parse(R"({"axes": [{"name": "Fire", "positive": ["Space"],
            "gamepadAxis": "RightTrigger", "sensitivity": 0}]})"),
                         "input.json");
    ASSERT_EQ(axes.size(), 1u);
    EXPECT_EQ(axes[0].positive, std::vector<Key>{Key::Space});
    EXPECT_EQ(axes[0].gamepadAxis, GamepadAxis::RightTrigger);
}

TEST(InputData, FactoryReadsTheProjectAxesWhenTheFileExists) {
    TestWorld tw;
    const auto root = tw.persistentFolder();
    EXPECT_GE(CreateInputSystem(tw.world(), true, root).FindAxis("Vertical"), 0) << "defaults";
    // An output stream does not create missing folders, so the folder has to exist before the file
    // is written.
    std::filesystem::create_directories(root / "project");
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before the next CreateInputSystem reads it. The same holds for the later rewrites.
    std::ofstream(root / "project/input.json")
        << R"({"axes": [{"name": "Thrust", "positive": ["W"]}]})";
    TestWorld other;
    InputSystem& input = CreateInputSystem(other.world(), true, root);
    EXPECT_EQ(input.axes().size(), 1u);
    EXPECT_EQ(input.FindAxis("Thrust"), 0);
    EXPECT_GE(input.FindButton("Fire"), 0) << "no button list keeps the default buttons";
    // A button list that is present replaces the default one as a whole: "Boost" gets index 0 and
    // "Fire" is no longer found.
    std::ofstream(root / "project/input.json")
        << R"({"axes": [], "buttons": [{"name": "Boost", "keys": ["LeftShift"]}]})";
    TestWorld fourth;
    InputSystem& buttons = CreateInputSystem(fourth.world(), true, root);
    EXPECT_EQ(buttons.FindButton("Boost"), 0);
    EXPECT_EQ(buttons.FindButton("Fire"), -1);
    // A file that exists but cannot be parsed is an error. The factory does not fall back to the
    // defaults, as it does when there is no file.
    std::ofstream(root / "project/input.json") << R"({"axes": [)";
    TestWorld third;
    EXPECT_THROW(CreateInputSystem(third.world(), true, root), DataError);
}

TEST(InputData, ReplayLinesRoundTripAndBadLinesNameTheLine) {
    const InputEvent events[] = {
        InputEvent::KeyEvent(Key::F5, true),
        InputEvent::MouseButtonEvent(1, false),
        InputEvent::Finger(InputEventType::FingerMove, 3, {1.5f, 2}),
        InputEvent::PadAxisEvent(GamepadAxis::RightY, -0.25f),
        InputEvent::AxisEvent("Vertical", 1),
        InputEvent::NamedButton("Fire", true),
    };
    std::string text;
    for (std::size_t i = 0; i < std::size(events); ++i)
        text += ToJsonLine(static_cast<std::int64_t>(i) + 10, events[i]) + "\n";
    for (std::size_t i = 0; i < std::size(events); ++i) {
        std::istringstream lines(text);
        std::string line;
        for (std::size_t k = 0; k <= i; ++k)
            std::getline(lines, line);
        std::int64_t frame = 0;
        InputEvent back;
        ParseJsonLine(line, "run.jsonl", 1, frame, back);
        EXPECT_EQ(frame, static_cast<std::int64_t>(i) + 10);
        // Events are compared through their text: writing the parsed event again must give the
        // same line, so each field that is written must also be read back.
        EXPECT_EQ(ToJsonLine(frame, back), line);
    }
    ScriptedInput script;
    std::istringstream bad(text + "\n{\"frame\": 3, \"type\": \"Key\", \"key\": \"Q\"}\n");
    try {
        script.LoadJsonLines(bad, "run.jsonl");
        ADD_FAILURE() << "accepted a key event without \"down\"";
    } catch (const DataError& e) {
        EXPECT_STREQ(e.what(), "run.jsonl:8: /down: missing");
    }
}

} // namespace engine::test
