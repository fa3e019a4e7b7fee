// The fighter's controllers: every desktop device (keys, mouse, gamepad, touch screen, a bot's
// virtual stick and buttons) to the firing and charging states and the anchor's movement, the
// weapon control those states drive, the touch-screen controller, the shield, the start marker
// and the box kept in view.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/Reflect.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "game/combat/FighterBase.h"
#include "game/control/ControllerDesktop.h"
#include "game/control/KeepInScreen.h"
#include "game/control/MyController_Type2.h"
#include "game/control/PlayerShield.h"
#include "game/control/PlayerStart.h"
#include "game/control/TouchController.h"
#include "game/level/LevelInfo.h"
#include "game/level/LevelSectionInfo.h"
#include "game/movement/CommonPositionModifier.h"
#include "game/weapons/WeaponBase.h"
#include "tests/support/TestWorld.h"

namespace Vexa {

// A weapon that fires nothing: only its state is watched.
class ControlsProbeWeapon : public WeaponBase {
    ENGINE_OBJECT(ControlsProbeWeapon)
public:
    void ShootProjectiles() override {}
};
ENGINE_REFLECT(ControlsProbeWeapon, WeaponBase, r) {}

// Records the causes it is told where they outlive it.
class ControlsDeadProbe : public engine::Behaviour, public IDeadAware {
    ENGINE_OBJECT(ControlsDeadProbe)
public:
    // Shared by all probes and never emptied by them, so a test clears it before it counts.
    static inline std::vector<DeadCause> causes;
    void OnDead(DeadCause cause) override { causes.push_back(cause); }
};
ENGINE_REFLECT(ControlsDeadProbe, engine::Behaviour, r) {}

namespace {

using engine::GameObject;
using engine::GamepadAxis;
using engine::GamepadButton;
using engine::Key;
using engine::ScriptedInput;

constexpr float kStep = 0.02f;

// Each test scripts raw device input, lets the world step and reads the controller, the weapons or
// the anchor's position. The constructor prepares the screen, the gamepad and a resting level;
// Build then adds the fighter's objects for the controller type under test. Nothing is built by
// default, because some tests need other objects.
class ControlsTest : public ::testing::Test {
protected:
    ControlsTest() {
        // Headless input has no real devices behind it; everything a test presses goes through the
        // script object fetched here.
        input = &engine::CreateInputSystem(tw.world(), /*headless=*/true);
        script = input->scripted();
        // The screen maps onto the 10 × 20 playable area: world = (x / 10 - 5, y / 10).
        script->SetScreenSize({100, 200});
        script->ConnectGamepad(true);
        GameObject* section = tw->CreateGameObject("Section");
        // Switched off while its fields are filled in, so that the section goes live with its
        // height and speeds already set.
        section->SetActive(false);
        auto* info = section->AddComponent<LevelSectionInfo>();
        info->height = 1000;
        // All four speeds are zeroed, so no choice among them can make the level scroll under a
        // resting pointer.
        info->levelProgressSpeed = info->levelProgressSpeed_1 = info->levelProgressSpeed_2 =
            info->levelProgressSpeed_3 = 0;
        section->SetActive(true);
        // The level holds still, so a pointer at rest points at the same world spot.
        LevelInfo::Instance()->PauseProgressByUI(section);
    }

    // root → anchor (controller C) → fighter (speed 10, 5 while charging) with a player
    // weapon; a loadout weapon and a weapon of its own under the root.
    template <class C> C& Build() {
        // Makes a new set of objects on each call and points the fixture's members at it. Tests
        // that build in a loop destroy root at the end of each round, which takes the anchor,
        // fighter and weapons with it; otherwise an old controller would go on reacting to the
        // same input.
        root = tw->CreateGameObject("Root");
        anchor = tw->CreateGameObject("Anchor");
        anchor->transform().SetParent(&root->transform());
        auto& controller = *anchor->AddComponent<C>();
        GameObject* fighterObject = tw->CreateGameObject("Fighter");
        fighterObject->transform().SetParent(&anchor->transform());
        fighterObject->SetTag("Player");
        fighter = fighterObject->AddComponent<FighterBase>();
        fighter->maxHP = fighter->initialHP = 100;
        // The distances in the tests follow from these two: a step of 0.02 s covers 10 × 0.02 =
        // 0.2 units, or 0.1 while charging.
        fighter->moveSpeed = 10;
        fighter->chargingMoveSpeed = 5;
        // The three weapons differ in what ties them to the player: this one by its controlledBy
        // value, the loadout one by its tag alone, and the last by neither, so it must stay
        // untouched.
        playerWeapon = Weapon(*fighterObject, WeaponBase::ControlledBy::PlayerInput, "Untagged");
        loadoutWeapon = Weapon(*root, WeaponBase::ControlledBy::None, "Loadout");
        ownWeapon = Weapon(*root, WeaponBase::ControlledBy::None, "Untagged");
        return controller;
    }

    // The parent decides when the weapon dies: under the fighter or under root, it goes when root
    // is destroyed.
    ControlsProbeWeapon* Weapon(GameObject& parent, WeaponBase::ControlledBy by, const char* tag) {
        GameObject* object = tw->CreateGameObject("Weapon");
        object->transform().SetParent(&parent.transform());
        object->SetTag(tag);
        auto* weapon = object->AddComponent<ControlsProbeWeapon>();
        weapon->controlledBy = by;
        return weapon;
    }

    // Depth is dropped, since the tests compare positions in the plane only.
    glm::vec2 AnchorAt() {
        const glm::vec3 p = anchor->transform().position();
        return {p.x, p.y};
    }
    // World point to the screen pixel over it.
    static glm::vec2 Screen(glm::vec2 world) { return {(world.x + 5) * 10, world.y * 10}; }

    engine::test::TestWorld tw;
    engine::InputSystem* input = nullptr;
    ScriptedInput* script = nullptr;
    // Set by Build and owned by the world. After a test destroys root they point at dead objects
    // until the next Build.
    GameObject* root = nullptr;
    GameObject* anchor = nullptr;
    FighterBase* fighter = nullptr;
    ControlsProbeWeapon* playerWeapon = nullptr;
    ControlsProbeWeapon* loadoutWeapon = nullptr;
    ControlsProbeWeapon* ownWeapon = nullptr;
};

using Device = std::function<void(ScriptedInput&)>;

// One device is pressed per case, on fresh objects, and the result is read at three places: the
// controller's own states, the fighter's charging flag and the three weapons. Input lives in the
// world and outlasts the objects, so each round must also let go of everything it may have
// pressed.
TEST_F(ControlsTest, EveryDesktopDeviceGivesTheFiringAndChargingStates) {
    struct Case {
        const char* name;
        Device press;
        bool firing;
        bool charging;
    };
    // The key is captured by value, because the returned function is called long after this
    // parameter is gone.
    const auto key = [](Key k) { return [k](ScriptedInput& s) { s.PressKey(k); }; };
    const auto pad = [](GamepadButton b) {
        return [b](ScriptedInput& s) { s.GamepadButtonEvent(b, true); };
    };
    const auto mouse = [](int b) { return [b](ScriptedInput& s) { s.MouseButton(b, true); }; };
    const Case cases[] = {
        {"nothing", [](ScriptedInput&) {}, false, false},
        {"space", key(Key::Space), true, false},
        {"Z", key(Key::Z), true, false},
        {"left mouse button", mouse(0), true, false},
        {"gamepad A", pad(GamepadButton::A), true, false},
        {"a bot's Fire", [](ScriptedInput& s) { s.HoldButton("Fire", true); }, true, false},
        {"X", key(Key::X), false, true},
        {"right mouse button", mouse(1), false, true},
        {"gamepad right shoulder", pad(GamepadButton::RightShoulder), false, true},
        {"space and X: the charge wins",
         [](ScriptedInput& s) {
             s.PressKey(Key::Space);
             s.PressKey(Key::X);
         },
         false, true},
        {"one finger",
         [](ScriptedInput& s) {
             s.TouchBegin(1, {50, 50});
         },
         true, false},
        {"two fingers",
         [](ScriptedInput& s) {
             // The case stands alone, so it has to put down the first finger as well; nothing is
             // left over from the case before.
             s.TouchBegin(1, {50, 50});
             s.TouchBegin(2, {60, 50});
         },
         false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& controller = Build<ControllerDesktop>();
        ownWeapon->FireStart(); // left to its own logic whatever the player does
        // Steps with no input first, so the press arrives at a controller that is already running.
        tw.Steps(2);
        c.press(*script);
        tw.Steps(2);
        EXPECT_EQ(controller.Firing(), c.firing);
        EXPECT_EQ(controller.Charging(), c.charging);
        // The fighter charges whenever it is not firing, which is more than the controller
        // reports. With nothing pressed, Charging() on the controller is false while the fighter's
        // is true.
        EXPECT_EQ(fighter->Charging(), c.charging || !c.firing);
        EXPECT_EQ(playerWeapon->Firing(), c.firing) << "a weapon controlled by the player";
        EXPECT_EQ(loadoutWeapon->Firing(), c.firing) << "a loadout's weapon";
        EXPECT_TRUE(ownWeapon->Firing());
        tw->DestroyImmediate(root);
        // Pad buttons are not released one by one; unplugging the pad lets go of them, and it is
        // connected again below. Were the right shoulder still held, the later one-finger case
        // would charge instead of fire.
        script->Queue(engine::InputEvent::PadConnectedEvent(false));
        for (int b = 0; b < 5; ++b)
            script->MouseButton(b, false);
        for (Key k : {Key::Space, Key::Z, Key::X})
            script->ReleaseKey(k);
        script->HoldButton("Fire", false);
        // Both fingers are lifted in every round, also in those where they never touched the
        // screen, so the cleanup need not know the case.
        script->TouchEnd(1, {50, 50});
        script->TouchEnd(2, {60, 50});
        script->ConnectGamepad(true);
        // Lets the releases take effect before the next controller is built.
        tw.Steps(3);
    }
}

// Measures the way travelled from a fixed start. Sticks answer at once and give an exact distance;
// keys and the d-pad ramp up, so only their direction and an upper limit can be checked.
TEST_F(ControlsTest, AxesMoveTheAnchorAtTheFightersSpeed) {
    // Ten steps of 0.02 s: 2 units at full speed 10, 1 while charging.
    struct Case {
        const char* name;
        Device press;
        glm::vec2 direction;
        float distance; // 0: keys glide in, so less than the full 2
    };
    const Case cases[] = {
        {"right arrow", [](ScriptedInput& s) { s.PressKey(Key::RightArrow); }, {1, 0}, 0},
        {"W", [](ScriptedInput& s) { s.PressKey(Key::W); }, {0, 1}, 0},
        {"left stick right",
         [](ScriptedInput& s) { s.GamepadAxisEvent(GamepadAxis::LeftX, 1); },
         {1, 0},
         2},
        {"left stick pushed up (reads negative)",
         [](ScriptedInput& s) { s.GamepadAxisEvent(GamepadAxis::LeftY, -1); },
         {0, 1},
         2},
        {"left stick inside its dead zone",
         [](ScriptedInput& s) { s.GamepadAxisEvent(GamepadAxis::LeftX, 0.1f); },
         {0, 0},
         0},
        {"d-pad down",
         [](ScriptedInput& s) { s.GamepadButtonEvent(GamepadButton::DpadDown, true); },
         {0, -1},
         0},
        {"a bot's stick left", [](ScriptedInput& s) { s.SetAxis("Horizontal", -1); }, {-1, 0}, 2},
        {"a bot's diagonal: no faster than straight",
         [](ScriptedInput& s) {
             s.SetAxis("Horizontal", 1);
             s.SetAxis("Vertical", 1);
         },
         glm::normalize(glm::vec2(1, 1)), 2},
        {"charging: the charging speed",
         [](ScriptedInput& s) {
             // Full stick with the charge key held: ten steps at speed 5 give 5 × 0.2 s = 1 unit.
             s.SetAxis("Horizontal", 1);
             s.PressKey(Key::X);
         },
         {1, 0},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build<ControllerDesktop>();
        anchor->transform().SetPosition({0, 5, 0});
        // The controller gets one step without input, so the ten counted steps all have the input
        // applied.
        tw.Step();
        c.press(*script);
        tw.Steps(10);
        const glm::vec2 moved = AnchorAt() - glm::vec2(0, 5);
        // Must be tested before the distance: the dead zone case also has distance 0, but there it
        // means no movement at all, not a key's ramp. The comparison is exact, so the slightest
        // drift fails.
        if (c.direction == glm::vec2(0)) {
            EXPECT_EQ(moved, glm::vec2(0));
        } else if (c.distance > 0) {
            // For the diagonal the direction is about (0.707, 0.707), so each axis moves 1.41 and
            // the whole way is still 2. Adding the axes without limiting them would give 2 on
            // each.
            EXPECT_NEAR(moved.x, c.direction.x * c.distance, 1e-4f);
            EXPECT_NEAR(moved.y, c.direction.y * c.distance, 1e-4f);
        } else {
            // The dot product is the part of the way along the expected direction, so moving
            // sideways or backwards fails even if the anchor went far enough.
            EXPECT_GT(glm::dot(moved, c.direction), 0.5f) << "moved that way";
            EXPECT_LE(glm::length(moved), 2.0f + 1e-4f) << "never past the speed";
        }
        tw->DestroyImmediate(root);
        for (Key k : {Key::RightArrow, Key::W, Key::X})
            script->ReleaseKey(k);
        script->GamepadAxisEvent(GamepadAxis::LeftX, 0);
        script->GamepadAxisEvent(GamepadAxis::LeftY, 0);
        script->GamepadButtonEvent(GamepadButton::DpadDown, false);
        script->SetAxis("Horizontal", 0);
        script->SetAxis("Vertical", 0);
        // Released key axes keep a value for a while. Without these 0.8 s the rest would push the
        // next case's anchor, and the dead zone case would no longer be still.
        tw.Steps(40); // the key axes glide back to rest
    }
}

// The anchor starts at (0, 0) and is pushed right and down. At about 7.07 units a second per axis,
// 60 steps would carry it some 8.5 units, well past the edge at x = 5, so the limit really has to
// hold.
TEST_F(ControlsTest, TheAnchorNeverLeavesThePlayableRectangleAtAStep) {
    Build<ControllerDesktop>();
    anchor->AddComponent<CommonPositionModifier>()->stayInPlayableRect = true;
    tw.Step();
    script->SetAxis("Horizontal", 1);
    script->SetAxis("Vertical", -1);
    // Checked after each step and not only at the end: an anchor that overshoots and is pulled
    // back one step later would also finish in the corner.
    for (int step = 0; step < 60; ++step) {
        tw.Step();
        ASSERT_LE(AnchorAt().x, 5) << "step " << step;
        ASSERT_GE(AnchorAt().y, 0) << "step " << step;
    }
    EXPECT_EQ(AnchorAt(), glm::vec2(5, 0)) << "pressed into the corner";
}

TEST_F(ControlsTest, DragsKeepTheOffsetAndMoveAtMostTheSpeedPerStep) {
    // Speed 10 and steps of 0.02 s: 0.2 a step. A target 0.15 away is reached in that step;
    // one 1 away is approached by 0.2. The mouse and a finger drag alike.
    struct Case {
        const char* name;
        // The first starts the drag at a pixel, the second moves the held pointer; both take
        // screen pixels, hence the calls to Screen.
        std::function<void(ScriptedInput&, glm::vec2 screen)> down, move;
    };
    const Case cases[] = {
        {"mouse",
         [](ScriptedInput& s, glm::vec2 p) {
             // The pointer has to be in place before the button goes down, or the grab would start
             // from wherever it was last.
             s.MouseMove(p);
             s.MouseButton(0, true);
         },
         [](ScriptedInput& s, glm::vec2 p) { s.MouseMove(p); }},
        {"finger", [](ScriptedInput& s, glm::vec2 p) { s.TouchBegin(7, p); },
         [](ScriptedInput& s, glm::vec2 p) { s.TouchMove(7, p); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build<ControllerDesktop>();
        anchor->transform().SetPosition({1, 2, 0});
        tw.Step();
        // Grabbed at (0, 10): the anchor keeps its offset (1, -8) to the pointer.
        c.down(*script, Screen({0, 10}));
        tw.Step();
        EXPECT_EQ(AnchorAt(), glm::vec2(1, 2)) << "grabbing does not move it";
        // The wanted spot is pointer plus offset: (0.15, 10) + (1, -8) = (1.15, 2). That is 0.15
        // away, less than one step's 0.2, so it is reached without overshooting.
        c.move(*script, Screen({0.15f, 10}));
        tw.Step();
        EXPECT_NEAR(AnchorAt().x, 1.15f, 1e-4f) << "reached";
        EXPECT_NEAR(AnchorAt().y, 2, 1e-4f);
        // The target is now x = 2.15, a full unit from 1.15, so one step gets only to 1.35.
        c.move(*script, Screen({1.15f, 10}));
        tw.Step();
        EXPECT_NEAR(AnchorAt().x, 1.35f, 1e-4f) << "approached by one step";
        // The remaining 0.8 units take four steps; the others show that the anchor then stays on
        // its target.
        tw.Steps(10);
        EXPECT_NEAR(AnchorAt().x, 2.15f, 1e-4f) << "and then reached";
        // Both devices are released whichever one this case used.
        script->MouseButton(0, false);
        script->TouchEnd(7, Screen({1.15f, 10}));
        tw.Steps(2);
        tw->DestroyImmediate(root);
    }
}

// The beats form one sequence on a single controller: fingers stay down from one beat to the next,
// so "two fingers" only adds the second. Unlike the desktop controller, this one reports charging
// with no finger on the screen.
TEST_F(ControlsTest, TouchControllerFiresWithOneFingerAndChargesWithTwoOrNone) {
    auto& controller = Build<MyController_Type2>();
    struct Beat {
        const char* name;
        Device input;
        bool firing;
        bool charging;
    };
    const Beat beats[] = {
        {"no finger", [](ScriptedInput&) {}, false, true},
        {"one finger",
         [](ScriptedInput& s) {
             s.TouchBegin(1, {50, 100});
         },
         true, false},
        {"two fingers",
         [](ScriptedInput& s) {
             s.TouchBegin(2, {70, 100});
         },
         false, true},
        {"back to one",
         [](ScriptedInput& s) {
             // Only the second finger goes; the first has been down since its own beat, so firing
             // resumes without a new touch.
             s.TouchEnd(2, {70, 100});
         },
         true, false},
        {"all lifted",
         [](ScriptedInput& s) {
             s.TouchEnd(1, {50, 100});
         },
         false, true},
    };
    for (const Beat& beat : beats) {
        SCOPED_TRACE(beat.name);
        beat.input(*script);
        // Two steps per beat give the new finger count time to pass from the controller to the
        // weapon before both are read.
        tw.Steps(2);
        EXPECT_EQ(controller.Firing(), beat.firing);
        EXPECT_EQ(controller.Charging(), beat.charging);
        EXPECT_EQ(playerWeapon->Firing(), beat.firing);
    }
    // The first finger drags the fighter.
    script->TouchBegin(3, Screen({0, 10}));
    tw.Step();
    script->TouchMove(3, Screen({0.1f, 10}));
    tw.Step();
    // 0.1 is within one step's reach of 0.2, so it is covered at once. Starting from x = 0 also
    // means that the beats before, which only tapped and lifted, left the anchor where it was.
    EXPECT_NEAR(AnchorAt().x, 0.1f, 1e-4f);
}

TEST_F(ControlsTest, ANewFingerOnALiftedFingersIdStartsItsOwnDrag) {
    // Frames shorter than a step: a finger is lifted in one frame and another touches down far
    // away in the next, before any step; it takes the freed id. Without a drag start of its
    // own the fighter would leap by the distance between the two.
    struct Case {
        const char* name;
        // Selects the controller; the same touch sequence and numbers have to hold for both.
        bool desktop;
    };
    for (const Case& c : {Case{"desktop", true}, Case{"touch screen", false}}) {
        SCOPED_TRACE(c.name);
        if (c.desktop)
            Build<ControllerDesktop>();
        else
            Build<MyController_Type2>();
        tw.Step();
        script->TouchBegin(1, Screen({0, 5}));
        tw.Step();
        script->TouchMove(1, Screen({0.1f, 5}));
        tw.Step();
        ASSERT_NEAR(AnchorAt().x, 0.1f, 1e-4f);
        script->TouchEnd(1, Screen({0.1f, 5}));
        // Two frames of 5 ms make 10 ms, half a step, so the lift and the new touch are both seen
        // by the next step together. A whole step in between would show the controller an empty
        // screen and hide the case being tested.
        tw.Frame(0.005);
        // Lands 3.9 units across and 10 up from where the first finger left.
        script->TouchBegin(2, Screen({4, 15}));
        tw.Frame(0.005);
        // If the old drag went on, the anchor would chase the new finger by 0.2 a step and be up
        // to 0.6 away after these three; even that partial leap fails the checks.
        tw.Steps(3);
        EXPECT_NEAR(AnchorAt().x, 0.1f, 1e-4f) << "grabbing again does not move it";
        EXPECT_NEAR(AnchorAt().y, 0, 1e-4f);
        // The finger moves from 4 to 4.1, and only this 0.1 is added to the anchor's 0.1.
        script->TouchMove(2, Screen({4.1f, 15}));
        tw.Step();
        EXPECT_NEAR(AnchorAt().x, 0.2f, 1e-4f) << "and it drags from there";
        script->TouchEnd(2, Screen({4.1f, 15}));
        tw.Steps(2);
        tw->DestroyImmediate(root);
    }
}

// This controller moves its own object, so no fighter is built. It has two ways to move: by the
// stick at a fixed speed, and by the finger's way on the screen.
TEST_F(ControlsTest, AxisControllerMovesAtFourUnitsPerSecondAndByTheFinger) {
    GameObject* object = tw->CreateGameObject("Pad");
    auto* controller = object->AddComponent<TouchController>();
    tw.Step();
    // Scaling a zero vector to length 1 would give no valid number, so the resting stick needs its
    // own answer.
    EXPECT_EQ(controller->MoveDirection, glm::vec3(0)) << "a resting stick has no direction";
    EXPECT_EQ(object->transform().position(), glm::vec3(0));
    // Half a stick still gives a direction of length 1, so the speed is the full one: 4 × 10 ×
    // 0.02 = 0.8 units, not 0.4.
    script->SetAxis("Horizontal", 0.5f);
    tw.Steps(10);
    EXPECT_EQ(controller->MoveDirection, glm::vec3(1, 0, 0));
    EXPECT_NEAR(object->transform().position().x, 0.8f, 1e-4f);
    // The stick is centred before the finger goes down, so that the movement below comes from the
    // finger alone.
    script->SetAxis("Horizontal", 0);
    script->TouchBegin(1, {10, 10});
    tw.Step();
    script->TouchMove(1, {13, 14});
    tw.Step();
    // The finger moves by (3, 4) pixels and the object by the same number of units: x goes from
    // 0.8 to 3.8. The screen mapping used by the other controllers plays no part.
    EXPECT_NEAR(object->transform().position().x, 3.8f, 1e-4f) << "pixels as world units";
    EXPECT_NEAR(object->transform().position().y, 4, 1e-4f);
}

// A shield can end in two ways, and each case puts the other one out of reach: no shots in the
// first, a duration of 100 s in the second. The cause told to the children says which way it was.
TEST_F(ControlsTest, ShieldEndsAfterItsDurationOrItsHits) {
    struct Case {
        const char* name;
        float duration;
        int maxHits;
        int hits;
        DeadCause cause;
    };
    const Case cases[] = {
        {"time runs out", 0.5f, 3, 0, DeadCause::endOfLife},
        {"hits use it up", 100, 2, 2, DeadCause::killed},
    };
    // Needed before the colliders are made; the shots count only through their contact with the
    // shield's trigger.
    engine::Physics2D::Install(tw.world());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build<ControllerDesktop>();
        GameObject* shieldObject = tw->CreateGameObject("Shield");
        shieldObject->AddComponent<engine::CircleCollider2D>()->SetIsTrigger(true);
        auto* shield = shieldObject->AddComponent<PlayerShield>();
        shield->shieldDuration = c.duration;
        shield->maxHitCount = c.maxHits;
        // A child of the shield, since the news of the end is expected on objects below it and not
        // just on the shield itself.
        auto* probe = tw->CreateGameObject("Bubble")->AddComponent<ControlsDeadProbe>();
        probe->transform().SetParent(&shieldObject->transform());
        ControlsDeadProbe::causes.clear();
        // Reads as false once the object is destroyed, which a plain pointer could not tell.
        engine::Ref<GameObject> alive(shieldObject);
        tw.Step();
        // Nothing here hands the fighter to the shield: it is not even in the same hierarchy, so
        // the shield has to find the fighter itself in this first step.
        EXPECT_TRUE(fighter->invulnerableByShield);
        EXPECT_TRUE(fighter->IsInvulnerable());
        for (int i = 0; i < c.hits; ++i) {
            GameObject* shot = tw->CreateGameObject("Shot");
            shot->transform().SetPosition({0, 0, 0});
            shot->AddComponent<engine::CircleCollider2D>()->SetIsTrigger(true);
            tw.Step();
            // Each shot is removed before the next appears, so the next one makes a new contact. A
            // single shot left in place would enter only once.
            tw->DestroyImmediate(shot);
        }
        // 30 steps are 0.6 s, longer than the first case's 0.5 s.
        tw.Steps(30);
        EXPECT_FALSE(alive) << "the shield object goes";
        // Compares the whole list, so a shield that reported its end twice would fail as well.
        EXPECT_EQ(ControlsDeadProbe::causes, std::vector<DeadCause>{c.cause});
        EXPECT_FALSE(fighter->invulnerableByShield);
        EXPECT_GT(fighter->shieldDestroyTime, 0);
        tw->DestroyImmediate(root);
    }
}

TEST_F(ControlsTest, StartMarkerAndBoxKeptInView) {
    GameObject* marker = tw->CreateGameObject("Start");
    marker->transform().SetPosition({2, -3, 1});
    // The position has to be set first: the marker's place is read as soon as the component is
    // added, without a step in between. Its depth of 1 is dropped.
    marker->AddComponent<PlayerStart>();
    EXPECT_EQ(PlayerStart::playerStartLocation, glm::vec2(2, -3));

    GameObject* cameraObject = tw->CreateGameObject("Camera");
    cameraObject->SetTag("MainCamera");
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    cameraObject->transform().SetPosition({0, 0, -10});
    const float viewRight = camera->ViewportToWorldPoint({1, 1, camera->nearClipPlane}).x;
    // The box reaches 1 unit to the right of its holder, so at x = 0 it is wholly in view only if
    // the view's edge is beyond 1. Otherwise the first round would already need a correction.
    ASSERT_GT(viewRight, 1);
    GameObject* holder = tw->CreateGameObject("Holder");
    GameObject* panel = tw->CreateGameObject("Panel");
    panel->transform().SetParent(&holder->transform());
    auto* box = panel->AddComponent<engine::BoxCollider2D>();
    box->SetSize({2, 2});
    auto* keep = panel->AddComponent<KeepInScreen>();
    keep->bounds = box;
    // The box's right edge is at the holder's x + 1; beyond the view it is moved back by the
    // overlap.
    for (float x : {0.0f, viewRight + 0.5f}) {
        // In the second round the right edge is at viewRight + 0.5 + 1, which is 1.5 too far, so
        // the panel's local x has to become -1.5.
        SCOPED_TRACE(x);
        holder->transform().SetPosition({x, 0, 0});
        // A leftover offset that must not survive: the correction is worked out from the holder's
        // place, not added to the panel's last one. Even when nothing sticks out, both axes go
        // back to 0.
        panel->transform().SetLocalPosition({7, 7, 0});
        // A frame and not a step, as the correction has to be in place for each picture drawn.
        tw.Frame();
        const glm::vec3 expected(x + 1 > viewRight ? viewRight - (x + 1) : 0, 0, 0);
        EXPECT_NEAR(panel->transform().localPosition().x, expected.x, 1e-4f);
        EXPECT_EQ(panel->transform().localPosition().y, 0);
    }
}

} // namespace
} // namespace Vexa
