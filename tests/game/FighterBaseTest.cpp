// The fighter: its hits (sound, hit points, hurt flag, protected time, camera kick), its death
// (continue page or loss screen), the exit played once at the level's end and then the win
// screen, the protected layer after spawning and once every enemy is dead, and a resurrected
// fighter's hit points.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <algorithm>
#include <functional>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/Reflect.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/buffs/BuffContainer.h"
#include "game/buffs/PlayerWeaponBoost.h"
#include "game/combat/ControllerBase.h"
#include "game/combat/FighterBase.h"
#include "game/combat/Player.h"
#include "game/control/ConsumableButton.h"
#include "game/effects/Flashing.h"
#include "game/effects/RealShake.h"
#include "game/level/LevelStatistics.h"
#include "game/loadout/Loadout.h"
#include "game/movement/PositionNudge.h"
#include "game/weapons/WeaponBase.h"
#include "game/weapons/WeaponControl.h"
#include "tests/game/GameFlowFixture.h"
#include "tests/support/NullAudio.h"

namespace Vexa {
namespace {

using engine::GameObject;

class FakeController : public ControllerBase {
    ENGINE_OBJECT(FakeController)
};
ENGINE_REFLECT(FakeController, ControllerBase, r) {}

// Firing has no effect of its own here, so the tests judge a shot by the saved count, the weapon's
// script or its enabled state instead of by projectiles.
class FakeWeapon : public WeaponBase {
    ENGINE_OBJECT(FakeWeapon)
public:
    void ShootProjectiles() override {}
    void FireForDuration(float) override {}
};
ENGINE_REFLECT(FakeWeapon, WeaponBase, r) {}

// Idle, and a half-second "FighterLeave" that lifts the fighter 10 units.
engine::AnimatorController& LeaveController() {
    // Built once and kept for the whole run, so the pointer stored in each animator and its clones
    // stays valid from one test to the next.
    static engine::AnimatorController* controller = [] {
        auto* c = new engine::AnimatorController();
        engine::AnimatorLayer layer;
        layer.name = "Base";
        engine::AnimatorState idle;
        idle.name = "Idle";
        idle.loop = true;
        engine::AnimatorState leave;
        leave.name = "FighterLeave";
        leave.duration = 0.5f;
        // The curve's time is the fraction of the state played, not seconds: it reaches 10 at 1,
        // which is 0.5 s into the clip. The level end test relies on this when it expects a height
        // of about 10 after some 30 frames.
        leave.tracks.push_back({"", "position.y", engine::AnimationCurve::Linear(0, 0, 1, 10)});
        layer.states = {idle, leave};
        c->layers.push_back(layer);
        c->Prepare();
        return c;
    }();
    return *controller;
}

class FighterBaseTest : public test::GameFlowFixture {
protected:
    // The names must exist before a fighter spawns, because the protected layer test looks both
    // layers up by name and compares them with the fighter's own.
    FighterBaseTest() {
        tw->settings().SetLayerName(8, "Player");
        tw->settings().SetLayerName(13, "VoidPlayer");
    }

    // The taxi's template: root → anchor (controller) → fighter, a wingman loadout under the
    // root and a main weapon under the fighter's weapon node.
    // Without `fakeController` the spawn attaches the platform's own controller.
    void BuildFighter(bool withAnimator, const std::function<void(FighterBase&)>& extra = {},
                      bool fakeController = true) {
        GameObject* root = tw->CreateGameObject("Taxi");
        GameObject* anchor = tw->CreateGameObject("Anchor");
        anchor->transform().SetParent(&root->transform());
        if (fakeController)
            anchor->AddComponent<FakeController>();
        GameObject* fighter = tw->CreateGameObject("Fighter");
        fighter->transform().SetParent(&anchor->transform());
        auto* f = fighter->AddComponent<FighterBase>();
        f->maxHP = 100;
        f->initialHP = 100;
        // Both values are 100, so a fresh fighter starts full. The resurrection test shows that a
        // reduced start does not lower the maximum along with it.
        f->initialHPAsMaxHP = true;
        if (withAnimator)
            fighter->AddComponent<engine::Animator>()->controller = &LeaveController();
        GameObject* weapons = tw->CreateGameObject("Weapons");
        weapons->transform().SetParent(&fighter->transform());
        weapons->AddComponent<FakeWeapon>();
        // The reference points into the original tree. The spawned copy needs its own weapon node
        // here, which the test drive and protected layer tests go through.
        f->weaponNode = weapons;
        GameObject* wingman = tw->CreateGameObject("Wingman");
        wingman->transform().SetParent(&root->transform());
        wingman->AddComponent<Loadout>();
        // Runs on the original before it is cloned, so whatever it adds or sets ends up in the
        // template and in each fighter spawned from it.
        if (extra)
            extra(*f);
        // The fixture keeps the template while the player item only points at it. Building again
        // replaces the template, so the item has to be pointed at the new one before the next
        // level start.
        fighterTemplate = tw->CloneDetached(*root);
        items.playerItems[0].prefab = fighterTemplate.get();
        // Leaves only the detached template, so that the fighter found after StartLevel is the
        // spawned one and the original takes no part in the level.
        tw->DestroyImmediate(root);
    }

    // Looks the fighter up on every call, so after a respawn it returns the new one. A pointer
    // saved earlier would still refer to the fighter that died.
    FighterBase* Fighter() { return gm().players[0]->GetFighter(); }

    // A bomb and a super weapon below the fighter.
    void ArmSpecials(FighterBase& f) {
        // Walks over pointers to the two members, so both weapons are set up by the same code,
        // each on its own child object.
        for (auto member : {&FighterBase::bombWeapon, &FighterBase::ultWeapon}) {
            GameObject* special = tw->CreateGameObject("Special");
            special->transform().SetParent(&f.transform());
            f.*member = special->AddComponent<FakeWeapon>();
        }
    }

    int Posted(std::string_view event) const { return engine::test::PostedCount(sounds, event); }

    // Initialised before the constructor's body and before any fighter exists, so the sounds of
    // every spawned fighter go to this recorder.
    engine::NullAudioBackend& sounds = engine::test::InstallNullAudio(tw.world());
};

// Each case starts its own level and sends the same hit of 10 at a fighter with 100 hit points.
// Only the state just before the hit differs, so a changed expectation points at one protection
// rule.
TEST_F(FighterBaseTest, Hits) {
    struct Case {
        const char* name;
        bool invulnerable2;
        float shieldEndedAgo; // seconds; negative: no shield
        bool insideWindow;    // a drop just before
        float hp;
        int sounds;
        bool hurt;
    };
    // The two shield cases bracket the grace period: 0.05 s after the shield's end the hit is
    // swallowed, 0.2 s after it costs the full 10. The last case expects 99 because the earlier
    // drop of 1 has already opened the window.
    const Case cases[] = {
        {"a plain hit", false, -1, false, 90, 1, true},
        {"0.05 s after the shield ended: nothing but the kick", false, 0.05f, false, 100, 0, false},
        {"0.2 s after the shield ended: a plain hit", false, 0.2f, false, 90, 1, true},
        {"forced invulnerability: nothing but the kick", true, -1, false, 100, 0, false},
        {"inside the window after a drop: the sound, no drop, not hurt", false, -1, true, 99, 1,
         false},
    };
    BuildFighter(false);
    AddSection(1000);
    // The attacker moves right; the kick pushes the camera left.
    GameObject* attacker = tw->CreateGameObject("Ram");
    auto* ram = attacker->AddComponent<GamePlayObjectBase>();
    ram->maxHP = ram->initialHP = 1;
    // The tangent comes from movement between frames. One frame passes at the origin, then the
    // move to (1, 0, 0) and a second frame give (1, 0), which the kick direction below depends on.
    tw.Frame();
    attacker->transform().SetPosition({1, 0, 0});
    tw.Frame();
    ASSERT_EQ(ram->Tangent(), glm::vec2(1, 0));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartLevel();
        // A level camera with its spring (a level start replaces the current camera).
        GameObject* rig = tw->CreateGameObject("GameCamera");
        auto* spring = tw->CreateGameObject("Camera")->AddComponent<RealShake>();
        spring->transform().SetParent(&rig->transform());
        gm().currentCamera = rig;
        FighterBase* fighter = Fighter();
        fighter->onHitAudioEvent = "hurt";
        fighter->invulnerableTimeAfterTakeDamage = 1;
        tw.Frames(30); // past the shield grace at the world's start
        // Set in every case, false included, because half a second after spawning the fighter is
        // still within its three seconds of protection and the value left by the spawn cannot be
        // relied on.
        fighter->invulnerable2 = c.invulnerable2;
        // Moves the shield's end into the past instead of waiting, so the age at the moment of the
        // hit is exact.
        if (c.shieldEndedAgo >= 0)
            fighter->shieldDestroyTime = static_cast<float>(tw->time().time) - c.shieldEndedAgo;
        // Going from 100 to 99 is the drop that opens the one-second window set above. It has to
        // happen before the sounds are cleared, so that only the hit itself is counted.
        if (c.insideWindow)
            fighter->SetHP(99);
        sounds.Clear();
        spring->velocity = 0;
        // The statistics are shared by all cases. Without this reset the flag raised by the first
        // plain hit would make the later cases that expect no hurt fail.
        LevelStatistics::Instance().playerHurted = false;

        DamageInfoBase hit;
        hit.baseDamage = 10;
        // Maps damage 0 to 20 onto a kick of 0 to 4, so the hit of 10 gives 2. The kick is
        // expected even where no hit points are lost.
        fighter->DamangeResponseImpact = engine::AnimationCurve::Linear(0, 0, 20, 4);
        fighter->TakeDamage(hit, ram);
        EXPECT_EQ(fighter->Hp(), c.hp);
        EXPECT_EQ(Posted("hurt"), c.sounds);
        EXPECT_EQ(LevelStatistics::Instance().playerHurted, c.hurt);
        EXPECT_EQ(fighter->lastColliedByEnemyTime(), static_cast<float>(tw->time().fixedTime))
            << "the protected time restarts, hit or not";
        EXPECT_EQ(spring->velocity, 2) << "the damange response curve at 10";
        EXPECT_EQ(spring->direction, glm::vec2(-1, 0));
        // The fighter has to be gone, and a frame run, before the next case starts its level and
        // looks up its own fighter.
        gm().players[0]->DestroyGameObject();
        tw.Frame();
    }
}

// The hit has no attacker, so this also covers damage from a null source. The scripted input and
// the platform system are installed before the fighter is built, and the gamepad is connected
// before the hit.
TEST_F(FighterBaseTest, AHitRumblesTheGamepad) {
    engine::ScriptedInput& script = *engine::CreateInputSystem(tw.world(), true).scripted();
    engine::CreatePlatformSystem(tw.world(), true, tw.persistentFolder());
    script.ConnectGamepad(true);
    BuildFighter(false);
    AddSection(1000);
    StartLevel();
    tw.Frames(30); // past the shield grace at the world's start
    Fighter()->invulnerable2 = false;
    DamageInfoBase hit;
    hit.baseDamage = 10;
    Fighter()->TakeDamage(hit, nullptr);
    // Exactly one rumble is expected, so a hit that triggered the pulse twice would fail here
    // before the shape is compared.
    ASSERT_EQ(script.rumbles().size(), 1u);
    const engine::HapticShape medium = engine::ShapeOf(engine::HapticPulse::Medium);
    EXPECT_EQ(script.rumbles()[0].milliseconds, medium.milliseconds);
    EXPECT_FLOAT_EQ(script.rumbles()[0].high, medium.strength);
}

TEST_F(FighterBaseTest, DeathOpensTheContinuePageWhileAResurrectionIsLeftElseTheLossScreen) {
    for (int resurrections : {1, 0}) {
        SCOPED_TRACE(resurrections);
        BuildFighter(false);
        AddSection(1000);
        gm().maxResurrectionCount = resurrections;
        StartLevel();
        // A reference that turns false once the object is destroyed, which lets the test ask about
        // the fighter after it has gone. A plain pointer would dangle.
        engine::Ref<GameObject> fighter(&Fighter()->gameObject());
        tw.Frame();
        Fighter()->invulnerable2 = false;
        Fighter()->SetHP(0);
        Fighter()->Dead(DeadCause::killed);
        tw.Frames(3);
        EXPECT_FALSE(fighter) << "the fighter goes";
        EXPECT_EQ(windows().FindWindow("ContinuePage") != nullptr, resurrections > 0);
        EXPECT_EQ(windows().FindWindow("PlayerDeadWindow") != nullptr, resurrections == 0);
        // The level has no result while the player may still continue. It counts as lost only when
        // no resurrection remains.
        EXPECT_EQ(gm().lastLevelWon(), resurrections ? std::nullopt : std::optional<bool>(false));
        // The page opened by the first pass would otherwise still be found in the second, which
        // expects none. In the second pass there is nothing to close.
        windows().CloseWindow("ContinuePage");
    }
}

TEST_F(FighterBaseTest, StartSpawnsTheInitialFireBuffWhileAResurrectionIsLeft) {
    struct Case {
        int upgradeLevel;
        int resurrections;
        bool spawned;
    };
    // The buff needs both an upgrade level and a remaining resurrection, so each of the last two
    // cases takes away one of the two conditions.
    const Case cases[] = {{1, 1, true}, {0, 1, false}, {1, 0, false}};
    // Created outside the loop because the fighters only point at it, so it has to outlive every
    // template and spawned copy.
    auto buff = tw->CreateDetached("InitialFire");
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.upgradeLevel << ", " << c.resurrections);
        BuildFighter(false, [&](FighterBase& f) {
            f.initialFireRateBuffPrefab = buff.get();
            f.gameObject().AddComponent<Flashing>();
            // A child with a nudge component serves as the thruster that the flashing should pick
            // up in the spawned copy.
            GameObject* thruster = tw->CreateGameObject("Thruster");
            thruster->transform().SetParent(&f.transform());
            thruster->AddComponent<PositionNudge>();
        });
        AddSection(1000);
        gm().gameData->SetPrincipleBuffLevel("initialfire", c.upgradeLevel);
        gm().maxResurrectionCount = c.resurrections;
        StartLevel();
        tw.Step();
        GameObject* copy = tw->Find("InitialFire(Clone)");
        EXPECT_EQ(copy != nullptr, c.spawned);
        // The first case spawns a copy and the later ones expect none, so a copy left in the world
        // would be found by name and fail them.
        if (copy)
            tw->DestroyImmediate(copy);
        const auto& along = Fighter()->GetComponent<Flashing>()->alsoFlahingObject;
        // Depends on the resurrections alone: the case with upgrade level 0 and one resurrection
        // spawns no buff but still lists the thruster.
        EXPECT_EQ(along.size(), c.resurrections > 0 ? 1u : 0u) << "the thruster flashes along";
        gm().players[0]->DestroyGameObject();
        tw.Frame();
    }
}

// The package index is the stack count, capped at the maximum, less one. 3 of 20 gives index 2,
// and 7 of 5 is capped to 5 and gives index 4. 7 of 20 would need index 6, beyond the five
// packages, so nothing drops, and neither does it with no stacks.
TEST_F(FighterBaseTest, DeathDropsThePackageOfTheFireRateBoost) {
    struct Case {
        int stacks;
        int maxStacks;
        int dropped; // package index, -1: none
    };
    const Case cases[] = {{3, 20, 2}, {7, 5, 4}, {7, 20, -1}, {1, 20, 0}, {0, 20, -1}};
    // Owns the five prefabs for the whole test, since each fighter's list only points at them.
    std::vector<std::unique_ptr<GameObject>> packages;
    for (int i = 0; i < 5; ++i)
        packages.push_back(tw->CreateDetached("Package" + std::to_string(i)));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stacks << " of " << c.maxStacks);
        BuildFighter(false);
        AddSection(1000);
        StartLevel();
        FighterBase* fighter = Fighter();
        for (const auto& p : packages)
            fighter->fighterDeadBuffPackage.emplace_back(p.get());
        auto* container = fighter->gameObject().AddComponent<BuffContainer>();
        auto boost = std::make_unique<PlayerWeaponBoost>();
        boost->stacks = c.stacks;
        boost->maxStacks = c.maxStacks;
        container->AddBuff(std::move(boost));
        // Taken before the death, because the package must appear where the fighter was and the
        // fighter may no longer be usable afterwards.
        const glm::vec3 at = fighter->transform().position();
        fighter->Dead(DeadCause::killed);
        // No frame runs between the death and this search, so the package has to be created within
        // the call itself. All five names are checked, which also catches a second package
        // dropping beside the right one.
        for (int i = 0; i < 5; ++i) {
            GameObject* copy = tw->Find("Package" + std::to_string(i) + "(Clone)");
            EXPECT_EQ(copy != nullptr, i == c.dropped) << i;
            if (copy) {
                EXPECT_EQ(copy->transform().position(), at);
                // Removed at once so that the next case's search by name cannot find it.
                tw->DestroyImmediate(copy);
            }
        }
        windows().CloseWindow("ContinuePage");
        tw.Frame();
    }
}

TEST_F(FighterBaseTest, LevelEndPlaysTheExitOnceThenShowsTheWinScreen) {
    struct Case {
        bool withAnimator;
        // Frames at 60 per second until the fighter is gone: the half-second exit, or at once.
        int minFrames;
        int maxFrames;
    };
    // Half a second at 60 frames per second is 30 frames, and two more are allowed for starting
    // and finishing the clip. Without an animator the fighter has to vanish in the very first
    // frame.
    for (const Case c : {Case{true, 30, 32}, Case{false, 1, 1}}) {
        SCOPED_TRACE(c.withAnimator ? "exit animation" : "no exit animation");
        BuildFighter(c.withAnimator);
        AddSection(10);
        StartLevel();
        FighterBase* fighter = Fighter();
        ASSERT_NE(fighter, nullptr);
        GameObject* root = fighter->GetRoot();
        // Both references are taken while the fighter is whole, so their turning false later shows
        // that the wingman and the controller were really destroyed.
        engine::Ref<GameObject> wingman(&root->transform().Find("Wingman")->gameObject());
        engine::Ref<ControllerBase> controller(
            fighter->GetAnchor()->GetComponent<FakeController>());
        tw.Step();
        // Puts the scrolling at the end of the section, so the level counts as travelled through
        // before the fighter is told that it has finished.
        LevelInfo::Instance()->progress = LevelInfo::Instance()->Height();

        fighter->OnLevelFinished();
        EXPECT_TRUE(fighter->levelIsFinished());
        EXPECT_TRUE(fighter->cinematicMode());
        int frames = 0;
        // The limit of 100 frames makes an exit that never ends fail the range check below instead
        // of hanging the test.
        while (fighter->gameObject().activeSelf() && frames < 100) {
            tw.Frame();
            ++frames;
            EXPECT_FALSE(controller) << "the controller goes at once";
            // A restart at frame 10 would put the end near frame 40, well past the allowed 32. The
            // case without an animator ends before it gets here.
            if (frames == 10)
                fighter->OnLevelFinished(); // must not restart the exit
        }
        EXPECT_GE(frames, c.minFrames);
        EXPECT_LE(frames, c.maxFrames);
        EXPECT_FALSE(fighter->cinematicMode());
        EXPECT_EQ(tw.log().Contains("fighterLeaveplaying"), c.withAnimator);
        if (c.withAnimator) {
            EXPECT_NEAR(fighter->transform().localPosition().y, 10, 0.5f) << "flew up";
        }
        tw.Frames(3);
        EXPECT_FALSE(wingman) << "the wingmen go with the fighter";
        EXPECT_EQ(gm().lastLevelWon(), std::optional<bool>(true));
        EXPECT_NE(windows().FindWindow("PlayerWinWindow"), nullptr);

        windows().CloseWindow("PlayerWinWindow");
        gm().players[0]->DestroyGameObject();
        tw.Frame();
        // The second case expects the exit's message to be absent, so the one logged by the first
        // must not remain.
        tw.log().Clear();
    }
}

TEST_F(FighterBaseTest, ProtectedLayerAfterSpawningAndOnceEveryEnemyIsDead) {
    BuildFighter(false);
    AddSection(1000);
    StartLevel();
    FighterBase* fighter = Fighter();
    const int player = tw->settings().NameToLayer("Player");
    const int voidPlayer = tw->settings().NameToLayer("VoidPlayer");
    // Steps last 0.02 s, so 149 and then 151 steps put the two checks just before and just after
    // three seconds.
    tw.Steps(149);
    EXPECT_EQ(fighter->gameObject().layer(), voidPlayer) << "2.98 s of spawn protection";
    tw.Steps(2);
    EXPECT_EQ(fighter->gameObject().layer(), player) << "3.02 s after spawning";

    fighter->OnAllEnemyKilled();
    EXPECT_TRUE(fighter->invulnerable2);
    EXPECT_TRUE(fighter->postLevelState());
    // Checked without a step in between: the layer has to change inside the call, leaving no
    // moment in which a late bullet could still hit.
    EXPECT_EQ(fighter->gameObject().layer(), voidPlayer);
    auto* weapon = fighter->weaponNode->GetComponent<FakeWeapon>();
    tw.Steps(295);
    EXPECT_TRUE(weapon->enabled()) << "5.9 s later";
    tw.Steps(10);
    EXPECT_FALSE(weapon->enabled()) << "6 s later the main weapons are off";
    // More than six seconds have passed, twice the length of the spawn protection, and the layer
    // is unchanged, so this protection does not run out the same way.
    EXPECT_EQ(fighter->gameObject().layer(), voidPlayer);
}

TEST_F(FighterBaseTest, AResurrectedFighterStartsAtThirtyPercent) {
    BuildFighter(false);
    AddSection(1000);
    StartLevel();
    gm().players[0]->DestroyGameObject();
    tw.Frame();
    // The old fighter is destroyed and a frame run first, so the fighter looked up below is the
    // new one.
    gm().RespawnPlayer();
    tw.Step();
    FighterBase* fighter = Fighter();
    ASSERT_NE(fighter, nullptr);
    EXPECT_FLOAT_EQ(fighter->Hp(), 30);
    EXPECT_EQ(fighter->maxHP.Eval(nullptr), 100);
    // Healing past the maximum shows where the limit lies: 150 is cut to 100, not to the 30 hit
    // points the fighter came back with.
    fighter->SetHP(150);
    EXPECT_EQ(fighter->Hp(), 100);
}

// The same body runs for both specials through pointers to members. Each case gets a new fighter,
// and the remaining count is stored as a buff level under the special's id.
TEST_F(FighterBaseTest, BombAndSuperWeaponSpendOneSavedCountAndStartTheirScript) {
    struct Case {
        const char* name;
        int count;
        bool saves;
        bool weaponReady;
        bool fires;
    };
    const Case cases[] = {
        {"one of two", 2, true, true, true},
        {"none left", 0, true, true, false},
        {"the save fails: the count is kept and nothing fires", 2, false, true, false},
        {"the weapon cannot fire yet", 2, true, false, false},
    };
    struct Kind {
        const char* id;
        engine::Ref<WeaponBase> FighterBase::*weapon;
        bool (Player::*available)() const;
        bool (Player::*use)();
        int (Player::*count)() const;
    };
    const Kind kinds[] = {
        {"bomb", &FighterBase::bombWeapon, &Player::BombAvialable, &Player::UseBomb,
         &Player::BombCount},
        {"superpower", &FighterBase::ultWeapon, &Player::UltPowerAvialable, &Player::UseUltWeapon,
         &Player::UltWeaponCount},
    };
    for (const Kind& kind : kinds)
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << kind.id << ": " << c.name);
            BuildFighter(false, [&](FighterBase& f) {
                GameObject* special = tw->CreateGameObject("Special");
                special->transform().SetParent(&f.transform());
                f.*kind.weapon = special->AddComponent<FakeWeapon>();
                // Switched off in the template, so finding it enabled after the use proves that
                // the use started it.
                special->AddComponent<WeaponControl>()->SetEnabled(false);
            });
            AddSection(1000);
            StartLevel();
            tw.Step();
            Player& player = *gm().players[0];
            WeaponBase* weapon = (Fighter()->*kind.weapon).get();
            ASSERT_NE(weapon, nullptr);
            // A shot stamped with the current time leaves the weapon no time to recover, so it
            // cannot fire yet.
            if (!c.weaponReady)
                weapon->lastShotTime = static_cast<float>(tw->time().time);
            gm().gameData->SetPrincipleBuffLevel(kind.id, c.count);
            // Saving is turned off only after the count is stored, so the failing case also starts
            // with two.
            gm().gameData->CanSave(c.saves);
            // Being available depends on the count and the weapon only. When the save fails the
            // special is still offered, and it is the use that refuses and leaves the count alone.
            EXPECT_EQ((player.*kind.available)(), c.count > 0 && c.weaponReady);
            EXPECT_EQ((player.*kind.use)(), c.fires);
            EXPECT_EQ((player.*kind.count)(), c.fires ? c.count - 1 : c.count);
            EXPECT_EQ(weapon->GetComponent<WeaponControl>()->enabled(), c.fires)
                << "the weapon's script starts";
            // The game data is shared with the following cases, which need saving to work again.
            gm().gameData->CanSave(true);
            player.DestroyGameObject();
            tw.Frame();
        }
}

TEST_F(FighterBaseTest, KeysSpendBombsAndSuperWeaponsThroughTheSpawnedDesktopController) {
    engine::ScriptedInput& script = *engine::CreateInputSystem(tw.world(), true).scripted();
    BuildFighter(
        false, [&](FighterBase& f) { ArmSpecials(f); },
        /*fakeController=*/false);
    AddSection(1000);
    StartLevel();
    tw.Step();
    ASSERT_NE(Fighter()->GetController(), nullptr) << "the spawn gives the anchor a controller";
    EXPECT_EQ(Fighter()->GetController()->type().name, "ControllerDesktop");
    // Starting from three leaves room for mistakes to show: a key that kept spending would bring
    // the count below 2 rather than stop at zero.
    gm().gameData->SetPrincipleBuffLevel("bomb", 3);
    gm().gameData->SetPrincipleBuffLevel("superpower", 3);
    // B stays down for three steps and is released only when V goes down, so the count of 2 shows
    // that holding a key does not spend again.
    script.PressKey(engine::Key::B);
    tw.Steps(3);
    script.PressKey(engine::Key::V);
    script.ReleaseKey(engine::Key::B);
    tw.Steps(3);
    EXPECT_EQ(gm().players[0]->BombCount(), 2) << "one press, one bomb";
    EXPECT_EQ(gm().players[0]->UltWeaponCount(), 2);
}

TEST_F(FighterBaseTest, AResurrectedFighterIsSteeredByTheSameInputAsTheOneThatDied) {
    engine::ScriptedInput& script = *engine::CreateInputSystem(tw.world(), true).scripted();
    BuildFighter(
        false, [](FighterBase& f) { f.moveSpeed = 10; }, /*fakeController=*/false);
    AddSection(1000);
    gm().maxResurrectionCount = 1;
    StartLevel();
    tw.Step();
    // Set once and never touched again, so the second fighter can only move if it is connected to
    // the input that is already held.
    script.SetAxis("Horizontal", 1);
    tw.Steps(5);
    const float before = Fighter()->GetAnchor()->transform().position().x;
    // Five steps are 0.1 s, at most one unit at speed 10. Half of that is enough to show movement
    // and leaves room for a gradual start.
    EXPECT_GT(before, 0.5f) << "the first fighter flies right";
    Fighter()->invulnerable2 = false;
    Fighter()->SetHP(0);
    Fighter()->Dead(DeadCause::killed);
    tw.Frames(2);
    ASSERT_NE(windows().FindWindow("ContinuePage"), nullptr);
    windows().CloseWindow("ContinuePage");
    gm().RespawnPlayer();
    tw.Step();
    ASSERT_NE(Fighter(), nullptr);
    // Measured from where the new fighter stands, so its progress is not mixed up with the
    // distance the first one had covered.
    const float start = Fighter()->GetAnchor()->transform().position().x;
    tw.Steps(5);
    EXPECT_GT(Fighter()->GetAnchor()->transform().position().x, start + 0.5f)
        << "the new fighter answers the held stick";
}

TEST_F(FighterBaseTest, BombAndSuperButtonsFollowTheFirstPlayersCountsAndSpendOnClick) {
    BuildFighter(false, [&](FighterBase& f) { ArmSpecials(f); });
    AddSection(1000);
    StartLevel();
    tw.Step();
    // One bomb and no super weapon give one usable and one blocked button in the same scene.
    gm().gameData->SetPrincipleBuffLevel("bomb", 1);
    gm().gameData->SetPrincipleBuffLevel("superpower", 0);
    struct Shown {
        engine::ui::Button* button;
        engine::ui::Text* label;
    };
    // The component type cannot be deduced from the arguments, so the calls below have to name it
    // through the call operator. The label is wired before the first frame, when the button first
    // shows its count.
    const auto make = [&]<class T>(const char* name) {
        GameObject* object = tw->CreateGameObject(name);
        Shown shown{object->AddComponent<engine::ui::Button>(),
                    tw->CreateGameObject("Count")->AddComponent<engine::ui::Text>()};
        object->AddComponent<T>()->countText = shown.label;
        return shown;
    };
    const Shown bomb = make.operator()<BoombButton>("BombButton");
    const Shown super = make.operator()<UltWeaponButton>("SuperButton");
    tw.Frame();
    EXPECT_TRUE(bomb.button->interactable);
    EXPECT_EQ(bomb.label->text, "1");
    EXPECT_FALSE(super.button->interactable) << "none left";
    EXPECT_EQ(super.label->text, "0");

    bomb.button->Press();
    // Pressing a button that is not interactable must do nothing: the count stays at 0 and does
    // not go below it.
    super.button->Press();
    tw.Frame();
    EXPECT_EQ(gm().players[0]->BombCount(), 0);
    EXPECT_FALSE(bomb.button->interactable);
    EXPECT_EQ(bomb.label->text, "0");
    EXPECT_EQ(gm().players[0]->UltWeaponCount(), 0);
}

TEST_F(FighterBaseTest, LoadoutsAreFoundUnderTheRootAndATestDriveFighterHooksItsWeapons) {
    BuildFighter(false);
    AddSection(1000);
    StartLevel();
    FighterBase* fighter = Fighter();
    ASSERT_EQ(fighter->GetAllLoadouts().size(), 1u) << "the wingman";
    Loadout* wingman = fighter->GetAllLoadouts()[0];
    // The slot is assigned by hand, because the wingman in the template was never installed into
    // one. Lookups by slot then have to find this loadout and nothing for striker0.
    wingman->installedInSlot = ELoadoutSlot::striker1;
    EXPECT_EQ(fighter->GetLoadout(ELoadoutSlot::striker1), wingman);
    EXPECT_EQ(fighter->GetLoadoutRoot(ELoadoutSlot::striker1), &wingman->gameObject());
    EXPECT_TRUE(fighter->LoadoutSlotEmpty(ELoadoutSlot::striker1)) << "true when occupied";
    EXPECT_EQ(fighter->GetLoadout(ELoadoutSlot::striker0), nullptr);
    gm().players[0]->DestroyGameObject();
    tw.Frame();

    // A test drive instantiates a ready-made fighter: its weapons fire from the fighter.
    GameObject* root = gm().players[0]->SpawnGameObject(*fighterTemplate);
    ASSERT_NE(root, nullptr);
    FighterBase* demo = root->GetComponentInChildren<FighterBase>();
    ASSERT_NE(demo, nullptr);
    auto* weapon = demo->weaponNode->GetComponent<FakeWeapon>();
    // Checked before any step has run, so the weapons have to be hooked up during the spawn
    // itself.
    EXPECT_EQ(weapon->barrelSocketOwner.get(), &demo->gameObject());
    engine::Ref<GameObject> alive(root);
    demo->OnFighterLeftTestDrive();
    tw.Frame();
    EXPECT_FALSE(alive) << "the whole tree goes";
}

} // namespace
} // namespace Vexa
