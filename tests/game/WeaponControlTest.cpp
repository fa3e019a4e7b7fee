// Weapon scripts: their schedule over many loops, the end of a script that does not loop, what
// they do while their weapons are switched off, and a script replaced while it runs.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "game/level/WeaponControlEvent.h"
#include "game/weapons/WeaponBase.h"
#include "game/weapons/WeaponControl.h"
#include "tests/support/TestWorld.h"

namespace Vexa {
namespace {

using engine::GameObject;

// Runs weapon scripts in 0.02 s steps and checks at which step the weapon changes between rest,
// charge and fire. Tests build a list of timed actions, give it to a script on the same object as
// the weapon, and step the world through a recorder that notes only changes. Durations therefore
// turn into step counts, 0.5 s being 25 steps. The switched-off cases read the script's own action
// index and timer instead, as a disabled weapon says little about them.
WeaponAction Action(WeaponActionType type, float duration) {
    WeaponAction a;
    a.action = type;
    a.duration = duration;
    return a;
}

// What the weapon is doing: "rest", "charge" or "fire".
std::string StateOf(const WeaponBase& weapon) {
    // Asked first because a charging weapon also counts as firing; only then does the firing state
    // tell charge from fire.
    if (!weapon.Firing())
        return "rest";
    return weapon.firingState() == WeaponBase::FiringState::charging ? "charge" : "fire";
}

class WeaponControlTest : public ::testing::Test {
protected:
    struct Change {
        int step;
        std::string state;
        // Lets whole lists of changes be compared at once, step and state together.
        friend bool operator==(const Change&, const Change&) = default;
    };

    void SetUp() override {
        weapon = owner->AddComponent<WeaponBase>();
        weapon->SetFireRate(1);
        script = owner->AddComponent<WeaponControl>();
        script->allWeapons = true;
    }
    // Steps `count` times and lists the state changes of the weapon, by step number from 1.
    std::vector<Change> Changes(int count) {
        std::vector<Change> changes;
        // Taken before the first step, so a weapon that begins at rest and stays there gives an
        // empty list.
        std::string last = StateOf(*weapon);
        for (int i = 1; i <= count; ++i) {
            tw.Step();
            // Counts over several calls, but only steps made here; steps run directly on the world
            // do not move the numbers.
            ++steps;
            if (const std::string now = StateOf(*weapon); now != last)
                changes.push_back({steps, last = now});
        }
        return changes;
    }

    engine::test::TestWorld tw;
    GameObject* owner = tw->CreateGameObject("Turret");
    WeaponBase* weapon = nullptr;
    WeaponControl* script = nullptr;
    int steps = 0;
};

TEST_F(WeaponControlTest, ALoopingScriptKeepsItsScheduleWithoutDrift) {
    script->delay = 1;
    script->weaponActions = {Action(WeaponActionType::charge, 0.5f),
                             Action(WeaponActionType::fire, 2), Action(WeaponActionType::idle, 1)};
    // Delay plus three full cycles of 25 + 100 + 50 steps. The fourth charge may just begin on the
    // last step, so at least nine changes are required, not exactly nine.
    const std::vector<Change> changes = Changes(51 + 3 * 175);
    ASSERT_GE(changes.size(), 9u);
    // 0.02 s steps: the delay is used up at step 51, and each cycle takes 175 steps.
    const int start = changes[0].step;
    EXPECT_EQ(start, 51);
    // The second cycle, for example, must charge at 226, fire at 251 and rest at 351. A remainder
    // lost at each change of action would push these later cycles off.
    for (int cycle = 0; cycle < 3; ++cycle) {
        SCOPED_TRACE(cycle);
        const int at = start + cycle * 175;
        EXPECT_EQ(changes[cycle * 3 + 0], (Change{at, "charge"}));
        EXPECT_EQ(changes[cycle * 3 + 1], (Change{at + 25, "fire"}));
        EXPECT_EQ(changes[cycle * 3 + 2], (Change{at + 125, "rest"}));
    }
}

TEST_F(WeaponControlTest, AScriptThatDoesNotLoopRestsAfterItsLastAction) {
    script->loop = false;
    script->weaponActions = {Action(WeaponActionType::fire, 0.2f)};
    // 0.2 s is 10 steps: firing from step 1, at rest from step 11, and no change in the remaining
    // 489.
    EXPECT_EQ(Changes(500), (std::vector<Change>{{1, "fire"}, {11, "rest"}}));
    // One past the last index marks a script that has run out.
    EXPECT_EQ(script->currentAction(), 1);
}

TEST_F(WeaponControlTest, SwitchedOffWeaponsPauseOrResetTheScript) {
    struct Case {
        const char* name;
        WeaponControl::TargetDisabledResponse response;
        float timeInActionAfter;
        int actionAfter;
    };
    // 10 steps before the switch-off make 0.2 s, and the 50 after it would add 1 s. Pause keeps
    // 0.2 and None reaches 1.2. Reset stands at -1, the delay, with the time of a single step, so
    // it does not move on while the weapon is off.
    const Case cases[] = {
        {"pause freezes it", WeaponControl::TargetDisabledResponse::Pause, 0.2f, 0},
        {"reset goes back to the delay", WeaponControl::TargetDisabledResponse::Reset, 0.02f, -1},
        {"none runs on", WeaponControl::TargetDisabledResponse::None, 1.2f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* turret = tw->CreateGameObject("Turret");
        auto* gun = turret->AddComponent<WeaponBase>();
        auto* control = turret->AddComponent<WeaponControl>();
        control->allWeapons = true;
        control->targetDisabledResponse = c.response;
        // Longer than the 1.2 s of the test, so the action cannot end by itself.
        control->weaponActions = {Action(WeaponActionType::fire, 5)};
        tw.Steps(10);
        gun->SetEnabled(false);
        tw.Steps(50);
        EXPECT_EQ(control->currentAction(), c.actionAfter);
        EXPECT_NEAR(control->durationOfCurrentAction(), c.timeInActionAfter, 1e-4f);
        if (c.response == WeaponControl::TargetDisabledResponse::Reset) {
            EXPECT_FALSE(gun->Firing());
        }
    }
}

TEST_F(WeaponControlTest, AnEventReplacesTheScriptWhileItRuns) {
    script->weaponActions = {Action(WeaponActionType::fire, 10)};
    tw.Steps(20);
    ASSERT_EQ(StateOf(*weapon), "fire");

    // The event's script starts from its first action at the next step, on the same weapons.
    auto* event = tw->CreateGameObject("Event")->AddComponent<WeaponControlEvent>();
    event->weaponActions = {Action(WeaponActionType::idle, 0.5f),
                            Action(WeaponActionType::charge, 1)};
    event->loop = false;
    float t = 0;
    // `owner` is the object whose script gets replaced.
    event->OnTriggered(t, owner, nullptr);
    // Numbered from 1 because the 20 steps above were not recorded. Idle takes 25 steps and the
    // charge 50, hence 26 and 76. The old fire action, with most of its 10 s left, must not come
    // back.
    EXPECT_EQ(Changes(100), (std::vector<Change>{{1, "rest"}, {26, "charge"}, {76, "rest"}}));
}

} // namespace
} // namespace Vexa
