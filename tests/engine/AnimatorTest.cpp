// Animator: state timing on a driven clock, exit-time hand-over, events calling named methods,
// tracks on children and IAnimatable components, and the controller's load checks.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/anim/Animatable.h"
#include "engine/anim/AnimationEvents.h"
#include "engine/anim/Animator.h"
#include "engine/core/DataError.h"
#include "engine/core/Transform.h"
#include "engine/data/DataStore.h"
#include "engine/data/Reflect.h"
#include "tests/support/TestWorld.h"

namespace engine::test {

namespace {

// Animators run on frames of chosen length, and their poses, events and log lines are compared
// with hand-worked results. The event sinks append to this one shared list, which Take hands over
// and empties. SetUp writes the controller to disk, builds a Fighter with a Flame child and gives
// the animator its controller; a test then calls Play, steps the clock and reads the state through
// Time or the list. Since the list is static it outlives a test, so SetUp has to clear it first.
std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

class AnimEventSink : public Behaviour {
    ENGINE_OBJECT(AnimEventSink)
public:
    // The frame number lets a test tell in which frame an event fired, not just that it did.
    void OnMark() { Calls().push_back(std::to_string(Time::frameCount()) + ":mark"); }
    // The cast keeps the text short: 7.0f becomes "value 7" and not "value 7.000000".
    void OnValue(float v) { Calls().push_back("value " + std::to_string(static_cast<int>(v))); }
    void OnText(std::string_view s) { Calls().push_back("text " + std::string(s)); }
};
ENGINE_REFLECT(AnimEventSink, Behaviour, r) {}
// The controller's JSON refers to these methods by name, so a method used there as a "function"
// needs its registration here.
ENGINE_ANIMATION_EVENT(AnimEventSink, OnMark);
ENGINE_ANIMATION_EVENT(AnimEventSink, OnValue);
ENGINE_ANIMATION_EVENT(AnimEventSink, OnText);

// Inherits the methods registered for AnimEventSink.
class AnimDerivedSink : public AnimEventSink {
    ENGINE_OBJECT(AnimDerivedSink)
};
ENGINE_REFLECT(AnimDerivedSink, AnimEventSink, r) {}

class AnimFadeProbe : public Component, public IAnimatable {
    ENGINE_OBJECT(AnimFadeProbe)
public:
    float alpha = 1;
    // Returning false tells the caller that the property is not one of this component's; "color.a"
    // is the one name it accepts.
    bool SetAnimatedFloat(std::string_view property, float value) override {
        if (property != "color.a")
            return false;
        alpha = value;
        return true;
    }
};
ENGINE_REFLECT(AnimFadeProbe, Component, r) {}

// Rise moves y from 0 to 10 in a second, so y is ten times the normalised time until it ends. Hit
// lasts half a second, so its normalised time runs twice as fast as the clock. Event times are
// normalised as well: the "done" event at 1 fires at the end of Hit, 0.5 s in.
const char* kController = R"({
  "type": "AnimatorController",
  "parameters": {"mult": 1},
  "layers": [{
    "name": "Base", "defaultState": "Idle",
    "states": [
      {"name": "Idle", "duration": 1, "loop": true,
       "events": [{"time": 0.5, "function": "OnMark"}]},
      {"name": "Rise", "duration": 1, "speedParameter": "mult",
       "tracks": [{"property": "position.y", "curve": [[0, 0], [1, 10]]},
                  {"path": "Flame", "property": "active", "curve": [[0, 1], [0.5, 0]]},
                  {"path": "Flame", "property": "color.a", "curve": [[0, 1], [1, 0]]}]},
      {"name": "Hit", "duration": 0.5, "next": "Idle",
       "events": [{"time": 0, "function": "OnValue", "floatParameter": 7},
                  {"time": 1, "function": "OnText", "stringParameter": "done"}]},
      {"name": "Broken", "duration": 1, "events": [{"time": 0.2, "function": "NoSuchMethod"}]}
    ]}]
})";

class AnimatorFixture : public ::testing::Test {
protected:
    // The file must exist before the store is asked for it, and Flame must hang below the object
    // for the "Flame" track paths to find it.
    void SetUp() override {
        Calls().clear();
        WriteAsset("animators/fighter", kController);
        object = tw->CreateGameObject("Fighter");
        GameObject* flame = tw->CreateGameObject("Flame");
        flame->transform().SetParent(&object->transform());
        fade = flame->AddComponent<AnimFadeProbe>();
        object->AddComponent<AnimEventSink>();
        animator = object->AddComponent<Animator>();
        animator->SetController(store.Asset<AnimatorController>("animators/fighter"));
    }
    // Takes an asset path without folder or extension: "animators/fighter" becomes
    // assets/animators/fighter.json in the persistent folder.
    void WriteAsset(const std::string& path, const std::string& text) {
        const auto file = tw.persistentFolder() / "assets" / (path + ".json");
        std::filesystem::create_directories(file.parent_path());
        // The temporary stream closes at the end of the statement, so the text is on disk before a
        // load can follow.
        std::ofstream(file) << text;
    }
    float Time() const { return animator->GetCurrentStateInfo().normalizedTime; }
    std::vector<std::string> Take() {
        // A moved-from vector is valid but its content is unspecified; the clear below makes it
        // surely empty for the next events.
        auto out = std::move(Calls());
        Calls().clear();
        return out;
    }

    TestWorld tw;
    // Uses tw's world and folder, so tw has to be constructed first and destroyed last.
    DataStore store{tw.world(), tw.persistentFolder()};
    GameObject* object = nullptr;
    AnimFadeProbe* fade = nullptr;
    Animator* animator = nullptr;
};

using Lines = std::vector<std::string>;

} // namespace

TEST_F(AnimatorFixture, NormalisedTimeRisesPastOneOnAFinishedStateWhileThePoseHolds) {
    EXPECT_TRUE(animator->GetCurrentStateInfo().IsName("Idle")) << "the default state";
    animator->Play("Rise");
    // Rise lasts one second, so a 0.25 s frame adds 0.25. After the fourth row the time climbs on
    // to 1.5 while y stays at the last key's value, 10.
    const struct {
        float normalized;
        float y;
    } frames[] = {{0.25f, 2.5f}, {0.5f, 5}, {0.75f, 7.5f}, {1, 10}, {1.25f, 10}, {1.5f, 10}};
    for (const auto& f : frames) {
        tw.Frame(0.25);
        EXPECT_FLOAT_EQ(Time(), f.normalized);
        EXPECT_FLOAT_EQ(object->transform().localPosition().y, f.y) << Time();
    }
    EXPECT_TRUE(animator->GetCurrentStateInfo().IsName("Rise"));
    EXPECT_FALSE(animator->GetCurrentStateInfo().loop);
}

TEST_F(AnimatorFixture, SpeedsMultiplyAndALoopKeepsCounting) {
    animator->speed = 2;
    animator->SetFloat("mult", 0.5f);
    animator->Play("Rise", 0, 0.5f);
    tw.Frame(0.25); // 0.25 s × 2 × 0.5 / 1 s
    EXPECT_FLOAT_EQ(Time(), 0.75f);
    animator->speed = 1;
    // The mult of 0.5 is still set, but Idle names no speed parameter. Two frames therefore add
    // the full 0.5 to 0.75; with mult applied the result would be 1.0.
    animator->Play("Idle", 0, 0.75f);
    tw.Frames(2, 0.25);
    EXPECT_FLOAT_EQ(Time(), 1.25f) << "a looping state counts its cycles";
}

TEST_F(AnimatorFixture, UnscaledModeRunsWhileTheTimeScaleIsZero) {
    struct Case {
        AnimatorUpdateMode mode;
        float expected;
    };
    for (const Case& c :
         {Case{AnimatorUpdateMode::Normal, 0}, Case{AnimatorUpdateMode::UnscaledTime, 0.5f}}) {
        animator->updateMode = c.mode;
        // Playing again starts Rise from 0, so the second row does not build on the time of the
        // first.
        animator->Play("Rise");
        // A zero scale makes the scaled frame time 0, so Normal stays at 0, while the unscaled
        // mode gains 2 × 0.25 s.
        tw->time().timeScale = 0;
        tw.Frames(2, 0.25);
        EXPECT_FLOAT_EQ(Time(), c.expected) << EnumName(c.mode);
    }
}

TEST_F(AnimatorFixture, ExitTimeHandsOverCarryingTheRestOfTheFrame) {
    animator->Play("Hit");
    tw.Frame(0.25);
    EXPECT_TRUE(animator->GetCurrentStateInfo().IsName("Hit"));
    EXPECT_FLOAT_EQ(Time(), 0.5f);
    tw.Frame(0.3); // 0.25 s left of Hit, 0.05 s into Idle
    EXPECT_TRUE(animator->GetCurrentStateInfo().IsName("Idle"));
    // The leftover is a difference of rounded times, so this is compared with a small tolerance
    // instead of float equality.
    EXPECT_NEAR(Time(), 0.05f, 1e-6);
    // The end event fires although no frame stops exactly on the end of Hit. Idle's own event at
    // 0.5 is absent because Idle has just reached 0.05.
    EXPECT_EQ(Take(), (Lines{"value 7", "text done"}))
        << "the start event (with its float) and the end event (with its string) of Hit";
}

TEST_F(AnimatorFixture, EventsCallNamedMethodsOnceEachTimeTheyArePassed) {
    // Idle loops once a second with an event at 0.5: frames of 0.3 s pass it in frames 2 and 5.
    tw.Frames(6, 0.3);
    // Time runs 0.3, 0.6, 0.9, 1.2, 1.5, 1.8. The mark at 0.5 is passed on the way to 0.6, and the
    // second cycle's mark at 1.5 is reached in frame 5.
    EXPECT_EQ(Take(), (Lines{"2:mark", "5:mark"}));
    // One advance over three cycles fires each cycle's event.
    animator->Advance(3);
    // The advance goes from 1.8 to 4.8 and so passes 2.5, 3.5 and 4.5.
    EXPECT_EQ(Take().size(), 3u);
}

TEST_F(AnimatorFixture, EventMethodsOfABaseTypeServeDerivedTypes) {
    GameObject* other = tw->CreateGameObject("Other");
    // This object has no plain AnimEventSink, so the call can succeed only if the lookup reaches
    // the methods registered for the base type.
    other->AddComponent<AnimDerivedSink>();
    auto* second = other->AddComponent<Animator>();
    second->SetController(animator->controller.get());
    second->Play("Hit");
    // With the fixture's animator off, the recorded calls can come from the second one alone.
    animator->SetEnabled(false);
    // 0.1 s is a fifth of Hit: the start event is passed and the end event is not.
    tw.Frame(0.1);
    EXPECT_EQ(Take(), (Lines{"value 7"}));
}

TEST_F(AnimatorFixture, UnknownEventMethodWarnsOnceAndPlayGoesOn) {
    // The copy brings its own Animator with the same controller. Both pass the bad event at 0.2 in
    // their first frame, so a warning kept per animator would be counted twice.
    GameObject* twin = tw->Instantiate(*object);
    twin->GetComponent<Animator>()->Play("Broken");
    animator->Play("Broken");
    tw.Frames(4, 0.25);
    std::size_t warnings = 0;
    for (const auto& line : tw.log().Lines())
        if (line.find("NoSuchMethod") != std::string::npos)
            ++warnings;
    EXPECT_EQ(warnings, 1u);
    EXPECT_TRUE(tw.log().Contains(LogLevel::Warning,
                                  "no behaviour has an animation event method 'NoSuchMethod' "
                                  "(controller 'fighter', state 'Broken')"));
    // Four frames of 0.25 s reach the end of Broken, so the failed call did not hold up its clock.
    EXPECT_FLOAT_EQ(Time(), 1);
}

TEST_F(AnimatorFixture, TracksDriveChildrenByPathActivationStepsAndAnimatables) {
    GameObject& flame = object->transform().GetChild(0)->gameObject();
    animator->Play("Rise");
    // At 0.4 the "active" track still has its value from key 0, since the next key is at 0.5. The
    // alpha track is interpolated instead: 1 - 0.4 = 0.6.
    tw.Frames(2, 0.2);
    EXPECT_TRUE(flame.activeSelf()) << "a stepped track holds until its next key";
    EXPECT_FLOAT_EQ(fade->alpha, 0.6f);
    // Brings the time to 0.5, the key that switches the child off.
    tw.Frame(0.1);
    EXPECT_FALSE(flame.activeSelf());
    tw.Frames(2, 0.25);
    EXPECT_FLOAT_EQ(fade->alpha, 0) << "the inactive child's component still takes values";
}

TEST_F(AnimatorFixture, FinishedPoseIsNotRewrittenSoOthersMayMoveTheObject) {
    animator->Play("Rise");
    // Goes to 1.25, past the end, so the final pose has been written before the object is moved by
    // hand.
    tw.Frames(5, 0.25);
    object->transform().SetLocalPosition({0, -3, 0});
    tw.Frame(0.25);
    EXPECT_FLOAT_EQ(object->transform().localPosition().y, -3);
    // Starting at normalised time 1 begins on the finished pose; the zero-length frame then writes
    // it once without moving the clock.
    animator->Play("Rise", 0, 1);
    tw.Frame(0);
    EXPECT_FLOAT_EQ(object->transform().localPosition().y, 10) << "playing again writes";
}

TEST_F(AnimatorFixture, ReEnablingRestartsTheDefaultStateUnlessAStateWasPlayedMeanwhile) {
    animator->Play("Rise");
    tw.Frame(0.25);
    animator->SetEnabled(false);
    animator->SetEnabled(true);
    EXPECT_TRUE(animator->GetCurrentStateInfo().IsName("Idle"));
    animator->SetEnabled(false);
    // Play on a disabled animator counts as a request for the next enable, so both the state and
    // its start time of 0.5 survive.
    animator->Play("Rise", 0, 0.5f);
    animator->SetEnabled(true);
    EXPECT_TRUE(animator->GetCurrentStateInfo().IsName("Rise"));
    EXPECT_FLOAT_EQ(Time(), 0.5f);
    // With this set, the same off and on that led back to Idle above leaves Rise in place.
    animator->keepStateOnDisable = true;
    animator->SetEnabled(false);
    animator->SetEnabled(true);
    EXPECT_TRUE(animator->GetCurrentStateInfo().IsName("Rise"));
}

TEST_F(AnimatorFixture, UnknownStateWarnsAndKeepsPlaying) {
    animator->Play("Rise");
    animator->Play("Nope");
    EXPECT_TRUE(animator->GetCurrentStateInfo().IsName("Rise"));
    // Play was called without a layer, so the message also shows that layer 0 is the default.
    EXPECT_TRUE(tw.log().Contains(LogLevel::Warning,
                                  "controller 'fighter' has no state 'Nope' in layer 0"));
}

TEST_F(AnimatorFixture, ControllerErrorsNameTheFileAndPlace) {
    struct Case {
        const char* layer;
        const char* message;
    };
    // A row holds just one layer object; the loop wraps it in a controller document, which is why
    // the paths begin at /layers/0. Misspelt fields such as "loops" are errors, not ignored
    // extras.
    const Case cases[] = {
        {R"({"states": [{"name": "A", "next": "B"}]})",
         "assets/animators/bad.json: /layers/0/states/0/next: no state named 'B' in this layer"},
        {R"({"states": [{"name": "A"}, {"name": "A"}]})",
         "assets/animators/bad.json: /layers/0/states/1/name: state 'A' is defined twice"},
        {R"({"defaultState": "X", "states": [{"name": "A"}]})",
         "assets/animators/bad.json: /layers/0/defaultState: no state named 'X'"},
        {R"({"states": [{"name": "A", "duration": 0}]})",
         "assets/animators/bad.json: /layers/0/states/0/duration: the duration must be above 0"},
        {R"({"states": [{"name": "A", "events": [{"time": 2, "function": "F"}]}]})",
         "assets/animators/bad.json: /layers/0/states/0/events/0/time: event times are "
         "normalised, in [0, 1]"},
        {R"({"states": [{"name": "A", "loops": true}]})",
         "assets/animators/bad.json: /layers/0/states/0/loops: unknown field 'loops'"},
    };
    for (const Case& c : cases) {
        WriteAsset("animators/bad",
                   std::string(R"({"type": "AnimatorController", "layers": [)") + c.layer + "]}");
        // The rows reuse one asset path with different content, so a new store per row rules out
        // an answer kept from an earlier row.
        DataStore fresh(tw.world(), tw.persistentFolder());
        try {
            fresh.Asset<AnimatorController>("animators/bad");
            ADD_FAILURE() << "accepted " << c.layer;
        } catch (const DataError& e) {
            // Prefix comparison: the message must begin with this text but may add more.
            EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
        }
    }
}

} // namespace engine::test
