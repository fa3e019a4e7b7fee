// What deaths and one-off events leave behind: effects by cause, forced invulnerability on a
// tree of gameplay objects, the fighter told that every enemy is dead, the intro marked as
// finished, and a hub whose own event kills its object in the middle of a dispatch.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/DataStore.h"
#include "engine/data/Reflect.h"
#include "engine/render/ParticleSystem.h"
#include "game/combat/EnemyBase.h"
#include "game/combat/FighterBase.h"
#include "game/combat/GamePlayObjectBase.h"
#include "game/combat/InvulnerabilityControl.h"
#include "game/level/AllEnemyKilledFlag.h"
#include "game/level/IntroLevelFinishedFlag.h"
#include "game/level/MessageHub.h"
#include "game/level/Messenger.h"
#include "game/level/PlayEffectsByEvent.h"
#include "game/weapons/WeaponBase.h"
#include "tests/game/GameFlowFixture.h"
#include "tests/support/TestWorld.h"

namespace Vexa {
namespace {

using engine::GameObject;

// Counts its volleys and shoots nothing. FireForDuration leaves the count alone, so a volley
// recorded here came through ShootProjectiles.
class EffectsTestWeapon : public WeaponBase {
    ENGINE_OBJECT(EffectsTestWeapon)
public:
    int volleys = 0;
    void ShootProjectiles() override { ++volleys; }
    void FireForDuration(float) override {}
};
ENGINE_REFLECT(EffectsTestWeapon, WeaponBase, r) {}

// Marks the copies of the debris template.
class EffectsTestDebris : public engine::Component {
    ENGINE_OBJECT(EffectsTestDebris)
};
ENGINE_REFLECT(EffectsTestDebris, engine::Component, r) {}

// An event that counts its triggers and can run code supplied by the test, which lets a test do
// something drastic, such as killing the hub's object, from inside a running dispatch.
class EffectsTestEvent : public EventBase {
    ENGINE_OBJECT(EffectsTestEvent)
public:
    int triggers = 0;
    // May be empty, and is tested before the call because calling an empty std::function throws.
    std::function<void()> action;
    void OnTriggered(float& t, GameObject* gameObject, const EventPoint* ept) override {
        EventBase::OnTriggered(t, gameObject, ept);
        // Counted before the action runs, so the trigger is already on record if the action sets
        // off further events.
        ++triggers;
        if (action)
            action();
    }
};
ENGINE_REFLECT(EffectsTestEvent, EventBase, r) {}

class EventEffectsTest : public ::testing::Test {
protected:
    engine::test::TestWorld tw;
};

// Calls OnDead directly for each pairing of an entry's flags with a cause of death, and checks
// particles, spawned objects and weapons together, since all three lists follow the same rule.
TEST_F(EventEffectsTest, DeathEffectsPlayOnlyForTheirCauses) {
    // lifeEnded and killed are the flags of the entry, and cause is what really happened. An entry
    // plays if the flag for that cause is set and the component is enabled: a killed-only entry
    // stays silent on endOfLife.
    struct Case {
        const char* name;
        bool lifeEnded;
        bool killed;
        DeadCause cause;
        bool enabled;
        bool plays;
    };
    const Case cases[] = {
        {"killed-only entry, expiry", false, true, DeadCause::endOfLife, true, false},
        {"killed-only entry, kill", false, true, DeadCause::killed, true, true},
        {"life-end-only entry, expiry", true, false, DeadCause::endOfLife, true, true},
        {"life-end-only entry, kill", true, false, DeadCause::killed, true, false},
        {"both flags, expiry", true, true, DeadCause::endOfLife, true, true},
        {"both flags, kill", true, true, DeadCause::killed, true, true},
        {"disabled component", true, true, DeadCause::killed, false, false},
    };
    // Detached templates must not be found by the searches below: a played case expects exactly
    // one debris object, the copy. Both templates are held here for the whole test, as each case
    // refers to them again.
    auto debris = tw->CreateDetached("Debris");
    debris->AddComponent<EffectsTestDebris>();
    auto spark = tw->CreateDetached("Spark");
    auto* sparkParticles = spark->AddComponent<engine::ParticleSystem>();
    // Off, so that a playing copy proves the effect started it and it did not simply begin on
    // waking.
    sparkParticles->playOnAwake = false;
    const glm::vec3 at(2, 3, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* ship = tw->CreateGameObject("Ship");
        ship->transform().SetPosition(at);
        auto* weapon = ship->AddComponent<EffectsTestWeapon>();
        auto* effects = ship->AddComponent<PlayEffectsByEvent>();
        // OnDead is called by hand even on the disabled component, so it has to check its own
        // enabled state.
        effects->SetEnabled(c.enabled);
        effects->particlesOnDead.push_back({sparkParticles, c.lifeEnded, c.killed});
        effects->spawnObjectOnDead.push_back({debris.get(), c.lifeEnded, c.killed});
        // An entry without an object, set for both causes. It must be skipped without harm and
        // without adding to the counts; the weapon list gets one too.
        effects->spawnObjectOnDead.push_back({nullptr, true, true});
        effects->fireWeaponOnDead.push_back({weapon, c.lifeEnded, c.killed});
        effects->fireWeaponOnDead.push_back({nullptr, true, true});
        effects->OnDead(c.cause);

        std::vector<EffectsTestDebris*> debrisCopies;
        tw->FindObjectsOfType(debrisCopies);
        std::vector<engine::ParticleSystem*> sparks;
        tw->FindObjectsOfType(sparks);
        // Asserts, because the first element of each list is read below. In the cases that do not
        // play both lists must be empty.
        ASSERT_EQ(debrisCopies.size(), c.plays ? 1u : 0u);
        ASSERT_EQ(sparks.size(), c.plays ? 1u : 0u);
        // The weapon is the ship's own and not a copy, so its counter can be read directly.
        EXPECT_EQ(weapon->volleys, c.plays ? 1 : 0);
        if (c.plays) {
            EXPECT_EQ(debrisCopies[0]->transform().position(), at);
            EXPECT_EQ(sparks[0]->transform().position(), at);
            EXPECT_TRUE(sparks[0]->isPlaying());
            // The copies do not belong to the ship and would outlive it, so they are removed at
            // once; left behind, they would make the next case count two.
            tw->DestroyImmediate(&debrisCopies[0]->gameObject());
            tw->DestroyImmediate(&sparks[0]->gameObject());
        }
        tw->DestroyImmediate(ship);
    }
}

// Sets and then clears invulnerability through one control, once for the boss alone and once with
// its children.
TEST_F(EventEffectsTest, InvulnerabilityReachesChildrenOnlyWhenAsked) {
    for (const bool includeChild : {false, true}) {
        SCOPED_TRACE(includeChild ? "with children" : "own only");
        GameObject* boss = tw->CreateGameObject("Boss");
        GameObject* turret = tw->CreateGameObject("Turret");
        GameObject* barrel = tw->CreateGameObject("Barrel");
        turret->transform().SetParent(&boss->transform());
        // The barrel hangs from the turret, not from the boss, so the case with children has to
        // reach a grandchild and not just the direct children.
        barrel->transform().SetParent(&turret->transform());
        std::vector<GamePlayObjectBase*> parts;
        for (GameObject* o : {boss, turret, barrel})
            parts.push_back(o->AddComponent<GamePlayObjectBase>());

        // The control sits outside the tree, so it must take its target from the trigger.
        auto* control = tw->CreateGameObject("Path")->AddComponent<InvulnerabilityControl>();
        control->invulnerable = true;
        control->includeChild = includeChild;
        // An arbitrary distance that is not zero. It is passed by reference to both triggers and
        // must come back as 4, since this event has no business moving anything along a path.
        float t = 4;
        control->OnTriggered(t, boss, nullptr);
        EXPECT_TRUE(parts[0]->invulnerable2);
        EXPECT_EQ(parts[1]->invulnerable2, includeChild);
        EXPECT_EQ(parts[2]->invulnerable2, includeChild);

        // The first trigger chose the target for good: a later trigger by another object acts
        // on the boss again.
        GameObject* other = tw->CreateGameObject("Other");
        // A possible target for the second trigger. The flag being false afterwards would not
        // prove much alone, so the test also checks target and that the boss's parts were cleared.
        auto* otherPart = other->AddComponent<GamePlayObjectBase>();
        control->invulnerable = false;
        control->OnTriggered(t, other, nullptr);
        EXPECT_EQ(control->target.get(), boss);
        EXPECT_FALSE(otherPart->invulnerable2);
        for (GamePlayObjectBase* part : parts)
            EXPECT_FALSE(part->invulnerable2);
        EXPECT_EQ(t, 4.0f);
    }
}

// Triggers the same flag with and then without a missing fighter, so an early failure must not
// stop it from working later.
TEST_F(EventEffectsTest, AllEnemyKilledTellsThePlayersFighter) {
    auto* flag = tw->CreateGameObject("Flag")->AddComponent<AllEnemyKilledFlag>();
    float t = 0;
    // Nobody is there to tell yet: this has to end in a warning, and the null object must do no
    // harm.
    flag->OnTriggered(t, nullptr, nullptr);
    EXPECT_TRUE(tw.log().Contains(engine::LogLevel::Warning, "no fighter to tell"));

    GameObject* player = tw->CreateGameObject("Taxi");
    // The object is named Taxi, so its name does not mark it as the player's; the tag does.
    player->SetTag("Player");
    auto* fighter = player->AddComponent<FighterBase>();
    flag->OnTriggered(t, nullptr, nullptr);
    EXPECT_TRUE(fighter->postLevelState());
    EXPECT_TRUE(fighter->invulnerable2);
}

// A boss phase: the respond for "phase1" kills the hub's own object, whose messenger broadcasts
// "bossDown" back into the same hub while the first dispatch is still running.
TEST_F(EventEffectsTest, AHubEventThatKillsItsOwnObject) {
    GameObject* boss = tw->CreateGameObject("Boss");
    auto* body = boss->AddComponent<GamePlayObjectBase>();
    // Makes the death lead to the destruction of the object that also holds the hub, which is what
    // puts the running dispatch at risk.
    body->destroyAfterDead = true;
    auto* hub = boss->AddComponent<MessageHub>();
    boss->AddComponent<Messenger>()->messagesOnDead.push_back({true, nullptr, "bossDown", ""});
    GameObject* events = tw->CreateGameObject("Events");
    auto* kill = events->AddComponent<EffectsTestEvent>();
    auto* afterKill = events->AddComponent<EffectsTestEvent>();
    auto* down = events->AddComponent<EffectsTestEvent>();
    kill->action = [body] { body->Dead(DeadCause::killed); };

    MessageRespond phase;
    phase.conditions.emplace_back().id = "phase1";
    // The order matters: afterKill comes after the event that kills the hub's owner, so its count
    // shows that the rest of the list is still worked through.
    phase.events = {kill, afterKill};
    MessageRespond bossDown;
    bossDown.conditions.emplace_back().id = "bossDown";
    bossDown.events = {down};
    hub->messageResponses = {phase, bossDown};

    // Reads as false once the object is gone, whereas the plain boss pointer would dangle and
    // could not be asked.
    const engine::Ref<GameObject> bossRef(boss);
    // The path is: phase1 triggers kill, the body dies, the messenger sends bossDown, and the hub
    // triggers down before returning to afterKill. Each event must run exactly once.
    hub->OnMessage("phase1", "");
    EXPECT_EQ(kill->triggers, 1);
    EXPECT_EQ(afterKill->triggers, 1);
    EXPECT_EQ(down->triggers, 1);
    // Must be read before the step below, which removes the object and the body with it.
    EXPECT_TRUE(body->isDead);
    tw.Step();
    EXPECT_FALSE(bossRef);
}

// The sample chain in the templates: two relays whose deaths broadcast "relayDown" lift the
// shield of the boss core and show its glow, once both have fallen.
TEST_F(EventEffectsTest, SampleChainLiftsTheShieldAfterBothRelays) {
    engine::DataStore store(tw.world(), engine::test::TestWorld::DataRoot());
    // Has to run before a template can be looked up by name.
    store.LoadProject();
    GameObject* phase = tw->Instantiate(*store.Template("level_events/boss_phase"));
    GameObject* relays[] = {tw->Instantiate(*store.Template("level_events/relay")),
                            tw->Instantiate(*store.Template("level_events/relay"))};
    // Gives the new instances a first frame before the state of the core is read and a relay dies.
    tw.Step();
    engine::Transform* core = phase->transform().Find("Core");
    engine::Transform* glowAt = phase->transform().Find("Core/Glow");
    // Both transforms are dereferenced next, so a renamed child in the template should stop the
    // test here with a clear failure.
    ASSERT_TRUE(core && glowAt);
    auto* coreBody = core->gameObject().GetComponent<EnemyBase>();
    GameObject* glow = &glowAt->gameObject();
    EXPECT_TRUE(coreBody->invulnerable2);

    // One relay is killed and the other reaches the end of its life, so the chain must accept
    // either cause. After the first death the core is still shielded and the glow still hidden.
    relays[0]->GetComponent<EnemyBase>()->Dead(DeadCause::killed);
    EXPECT_TRUE(coreBody->invulnerable2);
    EXPECT_FALSE(glow->activeSelf());
    relays[1]->GetComponent<EnemyBase>()->Dead(DeadCause::endOfLife);
    EXPECT_FALSE(coreBody->invulnerable2);
    EXPECT_TRUE(glow->activeSelf());
    EXPECT_TRUE(phase->GetComponent<MessageHub>()->messageResponses[0].triggered);
}

using EventIntroFlagTest = test::GameFlowFixture;

// The flag must act on its first frame, not when it is added, and must reach both the game data in
// memory and the saved record.
TEST_F(EventIntroFlagTest, ReachingTheFlagMarksTheIntroFinishedAndSaves) {
    gm();
    ASSERT_FALSE(gm().gameData->IsIntroFinished());
    tw->CreateGameObject("IntroEnd")->AddComponent<IntroLevelFinishedFlag>();
    EXPECT_FALSE(gm().gameData->IsIntroFinished()) << "before its first frame";
    tw.Step();
    EXPECT_TRUE(gm().gameData->IsIntroFinished());
    // The default is false, so a record without this key fails here as well as one that says
    // false.
    EXPECT_EQ(SavedData().value("introFinished", false), true);
}

// This fixture has just a bare world, without the manager that the test above relies on. The
// missing record must lead to a warning and not to a null access.
TEST_F(EventEffectsTest, IntroFlagWithoutAGameManagerIsReported) {
    tw->CreateGameObject("IntroEnd")->AddComponent<IntroLevelFinishedFlag>();
    tw.Step();
    EXPECT_TRUE(tw.log().Contains(engine::LogLevel::Warning, "no save record to mark"));
}

} // namespace
} // namespace Vexa
