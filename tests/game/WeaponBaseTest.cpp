// Weapons: the geometry of a volley, firing patterns, heat, charge, sweep, weapon scripts taking
// the timing over, and the loadout slot handed to what a weapon spawns.

#include <cmath>
#include <functional>
#include <optional>
#include <vector>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflect.h"
#include "engine/log/Log.h"
#include "game/core/GameManager.h"
#include "game/loadout/LoadoutContext.h"
#include "game/movement/MovementComponent.h"
#include "game/pool/ObjectPool.h"
#include "game/pool/ObjectPoolManager.h"
#include "game/script/ExprSlotResolver.h"
#include "game/script/LuaMaster.h"
#include "game/weapons/ProjectileBase.h"
#include "game/weapons/WeaponBase.h"
#include "game/weapons/WeaponControl.h"
#include "tests/support/BoundCases.h"
#include "tests/support/TestWorld.h"

namespace Vexa {

// Records every projectile it places (angle and position) instead of anything else seeing it.
class RecordingWeapon : public WeaponBase {
    ENGINE_OBJECT(RecordingWeapon)
public:
    struct Shot {
        float angle;
        glm::vec3 position;
    };
    // Grows over all volleys of a weapon; a test that wants a single volley clears it first.
    std::vector<Shot> shots;
    int volleys = 0;
    // Counts the call before handing over, so a volley that places no projectile is counted too.
    // The base call has to stay: it places the projectiles and reaches ModifyProjectile for each
    // of them.
    void ShootProjectiles() override {
        ++volleys;
        WeaponBase::ShootProjectiles();
    }

protected:
    // Copies the values at the moment of placing, so later movement of the projectile does not
    // change the record. Aiming at the player has already been applied by then.
    void ModifyProjectile(engine::GameObject& projectile) override {
        shots.push_back({projectile.transform().eulerZ(), projectile.transform().position()});
    }
};
// Adds no data fields of its own; the recorded shots and the counter are test state only.
ENGINE_REFLECT(RecordingWeapon, WeaponBase, r) {}

namespace {

using engine::GameObject;
using engine::LogLevel;

// Angles in (-180, 180].
float Wrapped(float degrees) {
    // fmod keeps the sign and leaves a value strictly between -360 and 360, so one correction by a
    // full turn is enough: 185 becomes -175.
    float a = std::fmod(degrees, 360.0f);
    if (a > 180)
        a -= 360;
    // Includes -180 itself, which becomes 180, so that half a turn has one form only.
    if (a <= -180)
        a += 360;
    return a;
}

class WeaponBaseTest : public ::testing::Test {
protected:
    // Makes a new host on each call, so weapons of earlier cases stay in the world but keep their
    // own shots. Tests set the fields and then step once before shooting, which is when the firing
    // patterns get parsed.
    RecordingWeapon* NewWeapon(int barrelCount = 1) {
        GameObject* host = tw->CreateGameObject("Gun");
        auto* weapon = host->AddComponent<RecordingWeapon>();
        weapon->projectile = bullet;
        weapon->barrels.resize(barrelCount);
        return weapon;
    }
    // Runs `seconds` of physics steps.
    void Run(float seconds) {
        // Rounds instead of truncating: 0.46 / 0.02 may come out just under 23 in floating point,
        // and a cast alone would then lose a step.
        tw.Steps(static_cast<int>(std::lround(seconds / tw->time().fixedDeltaTime)));
    }

    // Has to stay above `bullet`, whose initialiser creates an object in this world.
    engine::test::TestWorld tw;
    GameObject* bullet = [this] {
        GameObject* b = tw->CreateGameObject("Bullet");
        // The template stays inactive so that it takes no part in the world itself; the copies a
        // weapon fires are active.
        b->SetActive(false);
        return b;
    }();
};

TEST_F(WeaponBaseTest, ABurstCoversItsConeEvenlyAroundTheBarrelAxis) {
    struct Case {
        const char* name;
        float burst;
        float cone;
        float hostRotation;
        std::vector<float> angles;
    };
    // The cone is split into one slice per shot and each shot flies through the middle of its
    // slice. Three over 30 gives slices of 10 and the angles -10, 0 and 10. Four over 360 gives
    // slices of 90, so no two shots meet where the ring closes. The turned host adds 180 to -5 and
    // 5: 175 and 185, the latter wrapped to -175.
    const Case cases[] = {
        {"no burst is one shot", 0, 30, 0, {0}},
        {"one shot on the axis", 1, 30, 0, {0}},
        {"a fraction rounds down", 1.9f, 30, 0, {0}},
        {"three over thirty degrees", 3, 30, 0, {-10, 0, 10}},
        {"four over a full ring", 4, 360, 0, {-135, -45, 45, 135}},
        {"a turned host turns the fan", 2, 20, 180, {175, -175}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingWeapon* weapon = NewWeapon();
        weapon->transform().SetEulerZ(c.hostRotation);
        weapon->barrels[0].burst = c.burst;
        weapon->barrels[0].burstCone = c.cone;
        tw.Step();
        // Called directly, without FireStart, so fire rate, heat and charge have no say in when
        // the volley happens.
        weapon->ShootProjectiles();
        // Stops the test on a mismatch, since the loop below indexes the shots by the number of
        // expected angles.
        ASSERT_EQ(weapon->shots.size(), c.angles.size());
        for (std::size_t i = 0; i < c.angles.size(); ++i)
            EXPECT_NEAR(Wrapped(weapon->shots[i].angle), c.angles[i], 1e-3f) << i;
    }
}

TEST_F(WeaponBaseTest, RandomSpreadAndOffsetStayWithinHalfTheirWidthEitherWay) {
    RecordingWeapon* weapon = NewWeapon();
    WeaponBarrel& barrel = weapon->barrels[0];
    barrel.burst = 5;
    barrel.randomInitialSpread = 20;
    barrel.randomInitialOffsetX = 2;
    barrel.randomInitialOffsetY = 1;
    tw.Step();
    // 200 shots in all, enough to make it very unlikely that either side of the range stays
    // unvisited.
    for (int i = 0; i < 40; ++i)
        weapon->ShootProjectiles();
    // Both start at 0, so a range that reached to one side only would leave the other value at 0
    // and fail the checks below.
    float lowest = 0, highest = 0;
    for (const RecordingWeapon::Shot& shot : weapon->shots) {
        const float angle = Wrapped(shot.angle);
        lowest = std::min(lowest, angle);
        highest = std::max(highest, angle);
        // The fields give full widths: a spread of 20 allows 10 degrees either way, and offsets of
        // 2 and 1 allow 1 and 0.5.
        EXPECT_LE(std::fabs(angle), 10.0f);
        EXPECT_LE(std::fabs(shot.position.x), 1.0f);
        EXPECT_LE(std::fabs(shot.position.y), 0.5f);
    }
    // Both sides are reached: the range is centred, not shifted.
    EXPECT_LT(lowest, -5.0f);
    EXPECT_GT(highest, 5.0f);
    // One offset per barrel shot: the five of a burst start together.
    for (std::size_t i = 0; i < weapon->shots.size(); i += 5)
        for (std::size_t k = 1; k < 5; ++k)
            EXPECT_EQ(weapon->shots[i + k].position, weapon->shots[i].position);
}

TEST_F(WeaponBaseTest, FiringPatternsPickTheBarrelsOfEachVolleyInTurn) {
    struct Case {
        const char* name;
        std::vector<std::string> patterns;
        std::vector<std::vector<int>> parsed;
        bool error;
    };
    // In the parsed form an empty list is a rest. "-1" and an empty string both stand for all
    // barrels, and no patterns at all give one list with every barrel. A pattern with a bad word
    // becomes a rest while its neighbours keep their meaning.
    const Case cases[] = {
        {"no pattern fires every barrel", {}, {{0, 1, 2}}, false},
        {"lists, rests and all",
         {"0,2", "x", " 1 ", "-1", ""},
         {{0, 2}, {}, {1}, {0, 1, 2}, {0, 1, 2}},
         false},
        {"repeats keep their order", {"2, 2,0"}, {{2, 2, 0}}, false},
        {"a word is refused where it stands", {"1", "0,two"}, {{1}, {}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The log belongs to the whole fixture; without clearing it, the error count would include
        // earlier cases.
        tw.log().Clear();
        RecordingWeapon* weapon = NewWeapon(3);
        weapon->firingPatterns = c.patterns;
        tw.Step();
        EXPECT_EQ(weapon->parsedFiringPatterns(), c.parsed);
        EXPECT_EQ(tw.log().Count(LogLevel::Error), c.error ? 1u : 0u);
    }

    // Volleys walk the patterns; a rest beat fires nothing and still counts as a volley.
    RecordingWeapon* weapon = NewWeapon(3);
    // Totals after each volley: barrels 0 and 2 make 2, the rest leaves 2, barrel 1 makes 3, and
    // the fourth volley starts over with two more for 5.
    weapon->firingPatterns = {"0,2", "x", "1"};
    weapon->heatPerShot = 0.1f;
    // High enough that four volleys cannot overheat the weapon.
    weapon->maxHeat = 100;
    tw.Step();
    std::vector<std::size_t> shots;
    for (int i = 0; i < 4; ++i) {
        weapon->ShootProjectiles();
        shots.push_back(weapon->shots.size());
    }
    EXPECT_EQ(shots, (std::vector<std::size_t>{2, 2, 3, 5}));
    // Heat is added per volley, not per projectile: 4 times 0.1, although five projectiles flew
    // and one volley was a rest. No step runs in between, so nothing cools off.
    EXPECT_NEAR(weapon->currentHeat(), 0.4f, 1e-5f);

    // A pattern index out of range fires barrel 0 and falls back to every barrel.
    tw.log().Clear();
    weapon->currentFiringPatternIndex = 7;
    weapon->ShootProjectiles();
    // Five shots so far plus the single one from barrel 0.
    EXPECT_EQ(weapon->shots.size(), 6u);
    EXPECT_EQ(weapon->parsedFiringPatterns(), (std::vector<std::vector<int>>{{0, 1, 2}}));
    EXPECT_EQ(tw.log().Count(LogLevel::Error), 1u);

    // Taken from its pool again with other patterns: parsed afresh over the last parse.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("again: ") + c.name);
        // Four patterns, more than a case has except the longest one, so entries left over from
        // this parse would show up in the next comparison. The direct calls to OnUnpooled stand in
        // for the pool handing the weapon out.
        weapon->firingPatterns = {"2", "1,0", "x", "0"};
        weapon->OnUnpooled();
        weapon->firingPatterns = c.patterns;
        weapon->OnUnpooled();
        EXPECT_EQ(weapon->parsedFiringPatterns(), c.parsed);
    }
}

TEST_F(WeaponBaseTest, HeatStopsTheFireUntilItCoolsDown) {
    struct Case {
        const char* name;
        bool fullyCoolDown;
        // Seconds from the first volley to the second.
        float pause;
    };
    // heatPerShot 0.5, maxHeat 1, cooling 1/s: the first volley overheats (0.5 + 0.5 >= 1);
    // firing resumes once the heat is below 0.5, or at 0 with fullyCoolDown.
    const Case cases[] = {{"below the limit", false, 0.02f}, {"fully cooled", true, 0.5f}};
    // Cooling from 0.5 by 0.02 per step gives 0.48 after one step, already below the limit, hence
    // a pause of 0.02 s. Cooling down to 0 takes 25 steps, or 0.5 s.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingWeapon* weapon = NewWeapon();
        weapon->heatPerShot = 0.5f;
        weapon->fullyCoolDown = c.fullyCoolDown;
        // A period of 1 ms is shorter than a step, which leaves heat as the only thing that holds
        // back the second volley.
        weapon->SetFireRate(1000);
        weapon->FireStart();
        int steps = 0;
        // The step limits here and below turn a weapon that never fires into a failed check
        // instead of an endless loop.
        while (weapon->volleys < 1 && steps < 100)
            tw.Step(), ++steps;
        ASSERT_EQ(weapon->volleys, 1);
        EXPECT_TRUE(weapon->overHeated());
        EXPECT_FALSE(weapon->CanFire());
        int pauseSteps = 0;
        while (weapon->volleys < 2 && pauseSteps < 200)
            tw.Step(), ++pauseSteps;
        // The tolerance is one and a half steps, as a volley can only fall on a step.
        EXPECT_NEAR(pauseSteps * tw->time().fixedDeltaTime, c.pause, 0.03);
    }

    // With no heat per shot the weapon never overheats.
    RecordingWeapon* cool = NewWeapon();
    cool->SetFireRate(10);
    cool->FireStart();
    Run(1.0f);
    EXPECT_FALSE(cool->overHeated());
    EXPECT_GE(cool->volleys, 8);
}

TEST_F(WeaponBaseTest, FireRateAllowsOneVolleyPerPeriodAndFireForDurationStops) {
    RecordingWeapon* weapon = NewWeapon();
    weapon->SetFireRate(10);
    weapon->FireForDuration(1.0f);
    // Runs twice as long as the firing lasts. A weapon that did not stop would reach about 17
    // volleys and break the upper bound.
    Run(2.0f);
    // More than 0.1 s must pass, and volleys are considered once per 0.02 s step: every 0.12 s.
    EXPECT_GE(weapon->volleys, 8);
    EXPECT_LE(weapon->volleys, 10);
    EXPECT_FALSE(weapon->Firing());
}

TEST_F(WeaponBaseTest, AChargeDelaysTheFirstVolleyAndAScriptHoldsItUntilFire) {
    // On its own the weapon counts its charge down.
    RecordingWeapon* alone = NewWeapon();
    alone->chargingTime = 0.5f;
    alone->FireStart();
    // 23 of the 25 steps the charge takes; the next run adds 5 and so passes its end.
    Run(0.46f);
    EXPECT_EQ(alone->volleys, 0);
    EXPECT_EQ(alone->firingState(), WeaponBase::FiringState::charging);
    Run(0.1f);
    EXPECT_EQ(alone->volleys, 1);

    struct Case {
        const char* name;
        WeaponActionType after;
        bool fires;
    };
    // A scripted charge is never counted down by the weapon: only a fire action ends it.
    const Case cases[] = {{"charge then rest", WeaponActionType::idle, false},
                          {"charge then fire", WeaponActionType::fire, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingWeapon* weapon = NewWeapon();
        // Sits on the weapon's own object and, with allWeapons, takes the weapon over without
        // naming it.
        auto* script = weapon->gameObject().AddComponent<WeaponControl>();
        script->allWeapons = true;
        script->loop = false;
        WeaponAction charge, next;
        charge.action = WeaponActionType::charge;
        charge.duration = 0.5f;
        next.action = c.after;
        next.duration = 1.0f;
        script->weaponActions = {charge, next};
        // 20 steps, still inside the charge of 25.
        Run(0.4f);
        EXPECT_EQ(weapon->firingState(), WeaponBase::FiringState::charging);
        EXPECT_EQ(weapon->volleys, 0);
        // Ends 1.4 s after the start, past the charge and before the second action runs out at 1.5
        // s. Had the weapon counted the charge down itself, the idle case would have fired by now.
        Run(1.0f);
        EXPECT_EQ(weapon->volleys > 0, c.fires);
        EXPECT_EQ(weapon->controller(), script);
    }
}

TEST_F(WeaponBaseTest, SweepModesRunTheirAnglesBetweenTheLimits) {
    struct Case {
        const char* name;
        WeaponBase::SweepMode mode;
        WeaponBase::SweepDrive drive;
        float seconds; // ByTime: firing time
        int volleys;   // PerFire: volleys fired
        float angle;
    };
    // Limits -45..45: 90 degrees per second by time, 30 per volley.
    const Case cases[] = {
        {"half way out", WeaponBase::SweepMode::TickTock, WeaponBase::SweepDrive::ByTime, 0.5f, 0,
         0},
        {"tock on the way back", WeaponBase::SweepMode::TickTock, WeaponBase::SweepDrive::ByTime,
         1.2f, 0, 27},
        {"tick starts over", WeaponBase::SweepMode::TickTick, WeaponBase::SweepDrive::ByTime, 1.2f,
         0, -27},
        {"per volley wraps at the range", WeaponBase::SweepMode::TickTock,
         WeaponBase::SweepDrive::PerFire, 0, 4, -15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingWeapon* weapon = NewWeapon();
        weapon->sweep = true;
        weapon->sweepMode = c.mode;
        weapon->sweepDrive = c.drive;
        weapon->sweepStart = -45;
        weapon->sweepEnd = 45;
        weapon->sweepSpeed = c.drive == WeaponBase::SweepDrive::ByTime ? 90.0f : 30.0f;
        // One volley per 1000 s, so the firing time drives the sweep without a series of volleys
        // beside it.
        weapon->SetFireRate(0.001f);
        tw.Step();
        // By time, the angle moves only while the weapon fires and the world steps. Per volley,
        // calling ShootProjectiles is enough and no time has to pass.
        if (c.drive == WeaponBase::SweepDrive::ByTime) {
            weapon->FireStart();
            Run(c.seconds);
        } else {
            for (int i = 0; i < c.volleys; ++i)
                weapon->ShootProjectiles();
        }
        // One step by time turns the sweep 1.8 degrees, so being a single step out already fails.
        EXPECT_NEAR(weapon->SweepAngle(), c.angle, 1e-2f);
    }
}

TEST_F(WeaponBaseTest, ProjectilesComeFromTheManagersPoolWhichIsAskedAnewAfterAClear) {
    // The game manager as far as weapons read it: its pool manager.
    struct ManagerScope {
        GameManager manager;
        ManagerScope() { GameManager::Instance = &manager; }
        // Runs also when an ASSERT leaves the test early, so later tests do not find a pointer to
        // a dead manager. An instance that someone else has set meanwhile is left alone.
        ~ManagerScope() {
            if (GameManager::Instance == &manager)
                GameManager::Instance = nullptr;
        }
    } scope;
    GameManager& manager = scope.manager;
    manager.poolManager = tw->CreateGameObject("Pools")->AddComponent<ObjectPoolManager>();
    // Makes the template poolable. The "Plain" object gets no such component and so has no pool.
    bullet->AddComponent<SimpleProjectile>();
    GameObject* plain = tw->CreateGameObject("Plain");
    plain->SetActive(false);

    RecordingWeapon* weapon = NewWeapon();
    RecordingWeapon* unpooled = NewWeapon();
    unpooled->projectile = plain;
    tw.Step();
    ObjectPool* pool = weapon->GetProjectilePool();
    ASSERT_NE(pool, nullptr);
    // The weapon must use the manager's pool for this template, not one of its own.
    EXPECT_EQ(pool, manager.poolManager->GetPool(bullet).get());
    EXPECT_EQ(unpooled->GetProjectilePool(), nullptr) << "a root that cannot be pooled";

    weapon->ShootProjectiles();
    unpooled->ShootProjectiles();
    GameObject* shot = weapon->lastProjectile.get();
    ASSERT_NE(shot, nullptr);
    EXPECT_TRUE(shot->activeSelf());
    // The projectile knows the pool it came from.
    EXPECT_EQ(shot->GetComponent<SimpleProjectile>()->GetPool(), pool);
    ASSERT_NE(unpooled->lastProjectile.get(), nullptr) << "a plain copy instead";
    EXPECT_TRUE(unpooled->lastProjectile->activeSelf());

    // A level load clears the manager's pools; the weapon registers its template again.
    manager.poolManager->Clear();
    ObjectPool* renewed = weapon->GetProjectilePool();
    ASSERT_NE(renewed, nullptr);
    // A pool remembered from before the clear would report itself cleared, so asking again must
    // bring a usable one.
    EXPECT_FALSE(renewed->isCleared());
    weapon->ShootProjectiles();
    EXPECT_EQ(weapon->lastProjectile->GetComponent<SimpleProjectile>()->GetPool(), renewed);
}

TEST_F(WeaponBaseTest, AimedProjectilesTurnToWhicheverPlayerThereIsNow) {
    // Goes on the template before the first shot, so each copy has a mover whose destination can
    // be read.
    bullet->AddComponent<MovementComponent>();
    RecordingWeapon* weapon = NewWeapon();
    weapon->projectileLookAtPlayer = true;
    weapon->barrels[0].burst = 3;
    weapon->barrels[0].burstCone = 30;
    tw.Step();
    const auto player = [this](glm::vec3 at) {
        GameObject* p = tw->CreateGameObject("Fighter");
        p->SetTag("Player");
        p->transform().SetPosition(at);
        return p;
    };

    struct Case {
        const char* name;
        std::function<void()> change;
        // Every shot of the burst: its rotation and heading.
        float angle;
        glm::vec2 heading;
    };
    // Filled by the second case, moved by the third and destroyed by the fourth, so the cases only
    // work in this order.
    GameObject* first = nullptr;
    // Angle 0 points along +Y and grows towards -X. A player at (3, 4) gives atan2(-3, 4) = -36.87
    // degrees and the heading (0.6, 0.8), one at (-4, 0) gives 90, and one straight below gives
    // 180.
    const Case cases[] = {
        {"no player: the fan as it is", [] {}, 0, {0, 0}},
        {"towards the player",
         [&] {
             first = player({3, 4, 0});
         },
         -36.8699f,
         {0.6f, 0.8f}},
        {"the player moved",
         [&] {
             first->transform().SetPosition({-4, 0, 0});
         },
         90,
         {-1, 0}},
        {"that player gone, another one there",
         [&] {
             tw->DestroyImmediate(first);
             player({0, -2, 0});
         },
         180,
         {0, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        weapon->shots.clear();
        weapon->ShootProjectiles();
        ASSERT_EQ(weapon->shots.size(), 3u);
        // A zero heading marks the case without a player. There the fan of three over 30 degrees
        // stays as it is, and its first shot lies at -10.
        if (c.heading == glm::vec2(0, 0)) {
            EXPECT_NEAR(Wrapped(weapon->shots[0].angle), -10, 1e-3f);
            continue;
        }
        // Aiming replaces the fan: all three shots share one rotation instead of spreading around
        // it.
        for (const RecordingWeapon::Shot& shot : weapon->shots)
            EXPECT_NEAR(Wrapped(shot.angle), Wrapped(c.angle), 1e-3f);
        const auto* mover = weapon->lastProjectile->GetComponent<MovementComponent>();
        // The gun stands at the origin, so the destination itself serves as the direction.
        const glm::vec2 heading = glm::normalize(glm::vec2(mover->destination));
        EXPECT_NEAR(heading.x, c.heading.x, 1e-4f);
        EXPECT_NEAR(heading.y, c.heading.y, 1e-4f);
    }
}

TEST(WeaponData, ABrokenFiringPatternIsRefusedWithItsFileAndPlace) {
    // The pointer ends at the index of the pattern, and the message quotes only the piece that
    // failed: "two" out of "1,two". An empty string as a whole pattern is accepted, but an empty
    // piece after a comma is refused.
    const engine::test::BoundCase cases[] = {
        {"patterns that parse", R"("components": [{"type": "WeaponBase", "barrels": [{}, {}],
              "firingPatterns": ["0, 1", "x", "-1", "", "1,1,0"]}])",
         engine::test::BoundOutcome::Accepted},
        {"a word where a barrel index goes",
         R"("components": [{"type": "WeaponBase", "firingPatterns": ["0", "1,two"]}])",
         engine::test::BoundOutcome::Error,
         "scenes/probe.json: /objects/0/components/0/firingPatterns/1: \"two\" is not a barrel "
         "index"},
        {"a dangling comma", R"("components": [{"type": "WeaponBase", "firingPatterns": ["0,"]}])",
         engine::test::BoundOutcome::Error,
         "scenes/probe.json: /objects/0/components/0/firingPatterns/0: \"\" is not a barrel "
         "index"},
    };
    engine::test::ExpectBoundCases(cases);
}

// An object without a context gives nullopt, which is different from any slot. The signature also
// fits ExprSlotResolver, where this function is installed below.
std::optional<ELoadoutSlot> ContextSlot(const GameObject& object) {
    if (const auto* context = object.GetComponent<LoadoutContext>())
        return context->slot;
    return std::nullopt;
}

TEST_F(WeaponBaseTest, AWeaponHandsItsLoadoutSlotToTheContextsOfWhatItSpawns) {
    // The bullet's root and one child take their weapon's slot; another child keeps its own.
    auto* rootContext = bullet->AddComponent<LoadoutContext>();
    rootContext->autoSlot = true;
    GameObject* trail = tw->CreateGameObject("Trail");
    // Parented first and so child 0, with "Fixed" as child 1; the checks below address the
    // children by these positions.
    trail->transform().SetParent(&bullet->transform());
    trail->AddComponent<LoadoutContext>()->autoSlot = true;
    GameObject* fixed = tw->CreateGameObject("Fixed");
    fixed->transform().SetParent(&bullet->transform());
    // autoSlot is not switched on here, so the shield slot has to survive whatever the weapon
    // hands out.
    fixed->AddComponent<LoadoutContext>()->slot = ELoadoutSlot::shield;

    struct Case {
        const char* name;
        std::optional<ELoadoutSlot> weaponSlot;
        ELoadoutSlot expected;
    };
    const Case cases[] = {
        {"a striker's bullets work for the striker", ELoadoutSlot::striker1,
         ELoadoutSlot::striker1},
        {"a weapon of no slot hands nothing", std::nullopt, ELoadoutSlot::fighter},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingWeapon* weapon = NewWeapon();
        // Without a slot the gun gets no context at all. The bullet's contexts then keep the slot
        // they had, which is expected to be fighter.
        if (c.weaponSlot)
            weapon->gameObject().AddComponent<LoadoutContext>()->slot = *c.weaponSlot;
        tw.Step();
        weapon->ShootProjectiles();
        GameObject* shot = weapon->lastProjectile.get();
        ASSERT_NE(shot, nullptr);
        const std::vector<GameObject*> parts{shot, shot->children()[0].get(),
                                             shot->children()[1].get()};
        EXPECT_EQ(ContextSlot(*parts[0]), c.expected);
        EXPECT_EQ(ContextSlot(*parts[1]), c.expected);
        EXPECT_EQ(ContextSlot(*parts[2]), ELoadoutSlot::shield);
    }

    // A slot-aware value evaluated for the bullet sees the striker's slot.
    tw->CreateGameObject("Lua")->AddComponent<LuaMaster>();
    // The resolver is shared by the whole program, so the one found here is put back at the end of
    // the test.
    const ExprSlotResolver::Function previous = ExprSlotResolver::installed();
    ExprSlotResolver::Install(ContextSlot);
    FzFloatExprValue value;
    // Gives 7 for the striker slot and 1 for anything else, so a result of 1 would mean the slot
    // did not reach the expression.
    value.SetExpr("return context_loadoutSlot == 'context_slot_striker1' and 7 or 1");
    // Both flags matter: the expression is used instead of the simple value, and the context
    // supplies the slot.
    value.useSimpleValue = false;
    value.useContext = true;
    RecordingWeapon* striker = NewWeapon();
    striker->gameObject().AddComponent<LoadoutContext>()->slot = ELoadoutSlot::striker1;
    tw.Step();
    striker->ShootProjectiles();
    // Evaluated for the bullet, not the gun: the slot went from the gun's context to the bullet's
    // when it was fired and is read there by the resolver.
    EXPECT_EQ(value.Eval(striker->lastProjectile.get()), 7);
    ExprSlotResolver::Install(previous);
}

} // namespace
} // namespace Vexa
