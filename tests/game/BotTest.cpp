// The autopilot: what it sees of a small world, which way it dodges, when it spends bombs and
// the super weapon, how its hands reach the input layer, and that a run repeats exactly.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "app/CommandLine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "game/bot/BotAim.h"
#include "game/bot/BotSight.h"
#include "game/bot/DodgePlanner.h"
#include "game/bot/PilotBrain.h"
#include "game/bot/PilotHands.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TestWorld.h"

namespace Vexa {
namespace {

// The value `firstHit` must have when a planned move meets nothing. The planner test compares it
// with EXPECT_EQ, so a merely large finite time would fail.
constexpr float kInf = std::numeric_limits<float>::infinity();

// A play area 9 wide and 16 high, as Level1's sections are.
constexpr glm::vec2 kArea{9, 16};

// `half` is a half extent used on both axes, so the default 0.15 gives a square 0.3 across. The
// closing `false` says the shot is no boss.
SeenThing Shot(glm::vec2 at, glm::vec2 velocity = {0, 0}, float half = 0.15f) {
    return {at, {half, half}, velocity, false};
}

// Twelve big shots around `center`, all flying at it: no move gets out.
std::vector<SeenThing> ClosingRing(glm::vec2 center) {
    std::vector<SeenThing> ring;
    for (int i = 0; i < 12; ++i) {
        // Steps of 30 degrees around the circle: i = 0 points right, i = 3 gives 90 degrees and
        // points straight up.
        const float a = 6.2831853f * static_cast<float>(i) / 12;
        const glm::vec2 out(std::cos(a), std::sin(a));
        // Neighbouring shots start about 0.62 apart (2 * 1.2 * sin 15°), less than the fighter's
        // diameter of 1, so there is no way out between them. Flying inwards at 6 per second from
        // 1.2 away, they reach the centre after 0.2 s and touch the fighter well before that.
        ring.push_back(Shot(center + 1.2f * out, -6.0f * out, 0.3f));
    }
    return ring;
}

// The lists default to empty, so a test names what matters to it; pass `{}` to skip one, as the
// enemy cases do for shots. The view has a fighter from the start, and a test that wants none must
// clear `hasFighter` itself.
BotView ViewWith(glm::vec2 fighter, std::vector<SeenThing> shots = {},
                 std::vector<SeenThing> enemies = {}, std::vector<SeenThing> pickups = {}) {
    BotView view;
    view.area = kArea;
    view.hasFighter = true;
    view.fighter = fighter;
    view.fighterRadius = 0.5f;
    view.shots = std::move(shots);
    view.enemies = std::move(enemies);
    view.pickups = std::move(pickups);
    return view;
}

// --- Perception -----------------------------------------------------------------------------

class BotSightTest : public ::testing::Test {
protected:
    // The layer numbers here are the ones the test hands to Add, so the two must change together.
    // The names have to be in place before BotSight is built from these settings, and the tag
    // before an object is given it.
    BotSightTest() {
        auto& settings = world->settings();
        settings.SetLayerName(8, "Player");
        settings.SetLayerName(9, "Enemy");
        settings.SetLayerName(10, "EnemyProjectile");
        settings.SetLayerName(12, "PickUp");
        settings.DefineTag("Boss");
    }

    // Puts an object with a trigger circle into the world at `at`, in world coordinates rather
    // than view coordinates. Without a parent it stays at the root; with one it is attached before
    // it is placed.
    engine::GameObject* Add(const std::string& name, glm::vec2 at, int layer, float radius = 0.25f,
                            engine::GameObject* parent = nullptr) {
        engine::GameObject* o = world->CreateGameObject(name);
        if (parent)
            o->transform().SetParent(&parent->transform());
        o->transform().SetPosition({at, 0});
        o->SetLayer(layer);
        auto* circle = o->AddComponent<engine::CircleCollider2D>();
        circle->SetIsTrigger(true);
        circle->SetRadius(radius);
        return o;
    }

    engine::test::TestWorld world;
    // Has to stay below `world`, because members are built in the order they are declared and this
    // one is installed into that world.
    engine::Physics2D& physics = engine::Physics2D::Install(world.world());
    // The play area scrolled up to 10: view coordinates start at its bottom left corner.
    engine::Rect area{-4.5f, 10, 9, 16};
};

// One sight and one view go through four Looks: the first has no earlier position, the second
// gives a speed, the third sees a jump and the last has no fighter. View coordinates are world
// coordinates minus the corner (-4.5, 10), so the fighter at (0, 12) is expected at (4.5, 2).
TEST_F(BotSightTest, SeesWhatIsOnScreenByLayerInViewCoordinatesWithSpeeds) {
    engine::GameObject* fighter = Add("Fighter", {0, 12}, 8, 0.5f);
    Add("Scout", {2, 20}, 9, 0.3f);
    engine::GameObject* shot = Add("Bullet", {0, 15}, 10, 0.1f);
    Add("Coin", {-3, 11}, 12);
    Add("Far", {0, 40}, 9);        // above the screen
    Add("Decoration", {1, 13}, 0); // not a layer the pilot cares about
    // The tagged object gets no collider of its own; the Core below it has one. It therefore adds
    // a single enemy to the view, and the boss mark has to be found by looking up from the part to
    // its parent.
    engine::GameObject* boss = world->CreateGameObject("Boss");
    boss->SetTag("Boss");
    Add("Core", {-1, 24}, 9, 0.5f, boss);
    world.Step();

    BotSight sight(world->settings());
    BotView view;
    // No time has passed at the first Look, and the bullet's velocity must still come out as a
    // plain zero.
    sight.Look(physics, area, fighter, 0, view);
    ASSERT_TRUE(view.hasFighter);
    EXPECT_EQ(view.area, glm::vec2(9, 16));
    EXPECT_NEAR(view.fighter.x, 4.5f, 1e-4f);
    EXPECT_NEAR(view.fighter.y, 2, 1e-4f);
    EXPECT_NEAR(view.fighterRadius, 0.5f, 1e-4f);
    // The area ends at 10 + 16 = 26, so the object at height 40 is left out. This is an ASSERT
    // because the lines below index into the list.
    ASSERT_EQ(view.enemies.size(), 2u) << "the far one is off screen";
    // The Scout at (2, 20) becomes (6.5, 10) and the Core at (-1, 24) becomes (3.5, 14), so the
    // Scout comes first although both were added to the same layer.
    EXPECT_NEAR(view.enemies[0].center.x, 6.5f, 1e-4f) << "sorted bottom to top";
    EXPECT_FALSE(view.enemies[0].boss);
    EXPECT_TRUE(view.enemies[1].boss) << "a part below the object tagged Boss";
    ASSERT_EQ(view.shots.size(), 1u);
    EXPECT_NEAR(view.shots[0].center.y, 5, 1e-4f);
    EXPECT_NEAR(view.shots[0].halfSize.x, 0.1f, 1e-4f);
    EXPECT_EQ(view.shots[0].velocity, glm::vec2(0, 0)) << "nothing to compare with yet";
    ASSERT_EQ(view.pickups.size(), 1u);

    // The bullet falls 0.2 in 0.05 s; a pooled bullet placed far away reads as still.
    shot->transform().SetPosition({0, 14.8f, 0});
    world.Step();
    sight.Look(physics, area, fighter, 0.05f, view);
    ASSERT_EQ(view.shots.size(), 1u);
    EXPECT_NEAR(view.shots[0].velocity.x, 0, 1e-3f);
    // From 15 to 14.8 in 0.05 s is -0.2 / 0.05 = -4 per second.
    EXPECT_NEAR(view.shots[0].velocity.y, -4, 1e-3f);
    EXPECT_NEAR(view.enemies[0].velocity.y, 0, 1e-3f);
    // This jump covers about 10 units in 0.05 s, or 200 per second. The new place is still on
    // screen, so the shot stays in the list and just its velocity is dropped.
    shot->transform().SetPosition({-4, 24, 0});
    world.Step();
    sight.Look(physics, area, fighter, 0.05f, view);
    EXPECT_EQ(view.shots[0].velocity, glm::vec2(0, 0));

    // Without a fighter the pilot still sees the screen.
    sight.Look(physics, area, nullptr, 0.05f, view);
    // The same view held a fighter after the Look before, so Look must reset the flag rather than
    // leave the old value standing.
    EXPECT_FALSE(view.hasFighter);
    EXPECT_EQ(view.enemies.size(), 2u);
}

// --- Dodging --------------------------------------------------------------------------------

TEST(DodgePlanner, ChoosesTheMoveThatStaysClear) {
    // The expected direction of one stick axis. `Any` skips the check where more than one answer
    // is good, for example leaving a falling shot to the left or to the right.
    enum Sign { Negative = -1, Zero = 0, Positive = 1, Any = 2 };
    struct Case {
        const char* name;
        BotView view;
        glm::vec2 goal;
        Sign x, y;
        bool clear;
    };
    const glm::vec2 home{4.5f, 3};
    std::vector<SeenThing> curtain;
    // Steps of 0.5 are exact in a float, so 8.5 is reached and the curtain has 13 shots. Each is
    // 0.3 wide, which leaves slits of 0.2. The open space is left of 2.35, while at the right side
    // just 0.35 remains, too little for a fighter 1 across.
    for (float x = 2.5f; x <= 8.5f; x += 0.5f)
        curtain.push_back(Shot({x, 5}, {0, -8}));
    const std::vector<SeenThing> cage = ClosingRing(home);
    const Case cases[] = {
        {"nothing near and at the goal: still", ViewWith(home), home, Zero, Zero, true},
        {"nothing near, goal far right: full right", ViewWith(home), {8, 3}, Positive, Zero, true},
        {"a shot falling on it: sideways", ViewWith(home, {Shot({4.5f, 5}, {0, -6})}), home, Any,
         Any, true},
        {"against the left side: away from it",
         ViewWith({0.5f, 3}, {Shot({0.5f, 5}, {0, -6})}),
         {0.5f, 3},
         Positive,
         Any,
         true},
        {"a curtain with a gap on the left: into the gap", ViewWith(home, curtain), home, Negative,
         Any, true},
        {"an enemy flying in from the right: not towards it",
         ViewWith(home, {}, {{{7.5f, 3}, {0.4f, 0.4f}, {-8, 0}, false}}), home, Any, Any, true},
        {"closing in from every side: hit whatever it does", ViewWith(home, cage), home, Any, Any,
         false},
    };
    BotTuning tuning;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new planner for each case, so that nothing can carry over from the case before and the
        // order of the table does not matter.
        DodgePlanner planner(tuning);
        const PlannedMove move = planner.Plan(c.view, c.goal, 10, {0, 0});
        // Values within 0.0001 of zero count as still, so rounding in the stick does not read as a
        // direction.
        const auto sign = [](float v) {
            return v > 1e-4f ? Positive : v < -1e-4f ? Negative : Zero;
        };
        if (c.x != Any) {
            EXPECT_EQ(sign(move.stick.x), c.x) << move.stick.x;
        }
        if (c.y != Any) {
            EXPECT_EQ(sign(move.stick.y), c.y) << move.stick.y;
        }
        if (c.clear) {
            EXPECT_EQ(move.firstHit, kInf);
        } else {
            // A hit this close is what makes the pilot bomb; the PilotBrain test uses the same
            // ring for that.
            EXPECT_LE(move.firstHit, tuning.bombWhenHitWithin);
        }
        // Of the cases above, this picks just the single shot falling on the fighter. Either side
        // will do, but the stick must move clearly sideways, since fleeing straight down would
        // stay in the shot's path.
        if (c.x == Any && c.clear && c.view.shots.size() == 1) {
            EXPECT_GT(std::abs(move.stick.x), 0.1f) << "a falling shot is left sideways";
        }
    }
}

// Two separate planners must agree to the last bit, hence no tolerance. Randomness or hidden state
// in the planner would break this, and with it the repeatable runs tested at the end.
TEST(DodgePlanner, SameViewSameChoice) {
    BotTuning tuning;
    const BotView view =
        ViewWith({4.5f, 3}, {Shot({4.4f, 6}, {0.5f, -5}), Shot({5.2f, 4}, {-1, -3})});
    DodgePlanner a(tuning), b(tuning);
    const PlannedMove first = a.Plan(view, {4.5f, 3}, 10, {0, 0});
    const PlannedMove second = b.Plan(view, {4.5f, 3}, 10, {0, 0});
    EXPECT_EQ(first.stick, second.stick);
    EXPECT_EQ(first.cost, second.cost);
}

// --- Aiming ---------------------------------------------------------------------------------

TEST(BotAim, GoesUnderTheTargetBossFirstAndFetchesNearPickups) {
    BotTuning tuning;
    const SeenThing low{{1, 1}, {0.3f, 0.3f}, {}, false};
    const SeenThing left{{2, 12}, {0.3f, 0.3f}, {}, false};
    const SeenThing right{{6, 12}, {0.3f, 0.3f}, {}, false};
    const SeenThing boss{{7, 14}, {1, 1}, {}, true};
    const SeenThing coin{{4, 4}, {0.2f, 0.2f}, {}, false};
    // Cruise height is a share of the area's height. Taking it from the tuning keeps the expected
    // goals right when that share changes.
    const float cruise = tuning.cruiseHeight * kArea.y;
    struct Case {
        const char* name;
        BotView view;
        glm::vec2 goal;
    };
    // With the fighter at x = 5, `right` is 1 away across, `left` 3 and `low` 4, so the goal is x
    // = 6. In the boss case `left` is straight above at x = 2, yet the boss 5 away wins. The low
    // enemy at height 5 puts the goal at 2, a standoff of 3.
    const Case cases[] = {
        {"no enemy: the middle at cruise height", ViewWith({3, 3}), {4.5f, cruise}},
        {"the enemy nearest across, not the one below",
         ViewWith({5, 3}, {}, {low, left, right}),
         {6, cruise}},
        {"a boss before anything", ViewWith({2, 3}, {}, {left, boss}), {7, cruise}},
        {"a near pickup first", ViewWith({3.5f, 3}, {}, {left}, {coin}), {4, 4}},
        {"the standoff below a low enemy",
         ViewWith({5, 1.5f}, {}, {{{5, 5}, {0.3f, 0.3f}, {}, false}}),
         {5, 2}},
        {"an enemy under the cruise line does not pull it down",
         ViewWith({5, 3}, {}, {{{6, 2}, {0.3f, 0.3f}, {}, false}}),
         {6, cruise}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const glm::vec2 goal = PickGoal(c.view, tuning);
        EXPECT_NEAR(goal.x, c.goal.x, 1e-4f);
        EXPECT_NEAR(goal.y, c.goal.y, 1e-4f);
    }
}

// --- Decisions ------------------------------------------------------------------------------

TEST(PilotBrain, BombsWhenCorneredAndSupersABossWithCooldowns) {
    BotTuning tuning;
    // The same brain takes all the decisions below because it remembers when it last used a bomb
    // or the super. The last argument of Decide is the current time, which therefore goes forward
    // from call to call.
    PilotBrain brain(tuning);
    const glm::vec2 home{4.5f, 3};
    const std::vector<SeenThing> cage = ClosingRing(home);
    const SeenThing boss{{4.5f, 13}, {1, 1}, {}, true};

    EXPECT_EQ(brain.Decide(ViewWith(home), 10, 0), (PilotCommand{{0, 0}, true, false, false}))
        << "nothing to do but hold fire";

    EXPECT_TRUE(brain.Decide(ViewWith(home, cage), 10, 2).bomb);
    // The refusal halfway through must not restart the wait: the next bomb is due one cooldown
    // after the one at time 2.
    EXPECT_FALSE(brain.Decide(ViewWith(home, cage), 10, 2 + tuning.bombCooldown / 2).bomb);
    EXPECT_TRUE(brain.Decide(ViewWith(home, cage), 10, 2 + tuning.bombCooldown).bomb);

    const PilotCommand atBoss = brain.Decide(ViewWith(home, {}, {boss}), 10, 20);
    EXPECT_TRUE(atBoss.super);
    EXPECT_TRUE(atBoss.fire);
    EXPECT_FALSE(atBoss.bomb) << "nothing close";
    EXPECT_FALSE(brain.Decide(ViewWith(home, {}, {boss}), 10, 21).super);
    EXPECT_TRUE(brain.Decide(ViewWith(home, {}, {boss}), 10, 20 + tuning.superCooldown).super);

    // Both temptations are in view, the ring for a bomb and the boss for the super, and at time
    // 100. The empty command must win because there is no fighter.
    BotView gone = ViewWith(home, cage, {boss});
    gone.hasFighter = false;
    EXPECT_EQ(brain.Decide(gone, 10, 100), PilotCommand{}) << "no fighter: hands off";
}

// --- Hands ----------------------------------------------------------------------------------

TEST(PilotHands, DriveTheAxesAndButtonsAPlayerUses) {
    engine::test::TestWorld world;
    engine::InputSystem& input = engine::CreateInputSystem(world.world(), true);
    engine::ScriptedInput* script = input.scripted();
    ASSERT_NE(script, nullptr);
    PilotHands hands;

    hands.Apply({{1, -0.5f}, true, true, false}, *script);
    // The frame is what carries the script's state into the input system, so Apply has to come
    // before it and the checks after it.
    world.Frame();
    EXPECT_FLOAT_EQ(input.GetAxisRaw("Horizontal"), 1);
    EXPECT_FLOAT_EQ(input.GetAxisRaw("Vertical"), -0.5f);
    EXPECT_TRUE(input.GetButton("Fire"));
    EXPECT_TRUE(input.GetButtonDown("Bomb"));

    hands.Apply({{1, -0.5f}, true, false, true}, *script);
    world.Frame();
    EXPECT_TRUE(input.GetButton("Fire")) << "fire stays held";
    // Fire was already held in the frame before, so it is down but not newly pressed.
    EXPECT_FALSE(input.GetButtonDown("Fire"));
    EXPECT_FALSE(input.GetButton("Bomb")) << "a bomb is one press";
    EXPECT_TRUE(input.GetButtonDown("Super"));

    // An empty command must also centre the axes and release what the last command held.
    hands.Apply({}, *script);
    world.Frame();
    EXPECT_FLOAT_EQ(input.GetAxisRaw("Horizontal"), 0);
    EXPECT_FLOAT_EQ(input.GetAxisRaw("Vertical"), 0);
    EXPECT_FALSE(input.GetButton("Fire"));
    EXPECT_FALSE(input.GetButton("Super"));
}

// --- Whole runs -----------------------------------------------------------------------------

class AutoplayRun : public ::testing::Test {
protected:
    // The error code overload keeps a failed removal from throwing, which in a destructor would
    // end the test program.
    ~AutoplayRun() override {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    // A fresh data folder for each run, so that the second starts from the same save.
    std::string Summary(std::uint64_t seed, double seconds) {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
        AppOptions options;
        options.level = "level1";
        options.difficulty = 0;
        options.seed = seed;
        options.seconds = seconds;
        options.autoplay = true;
        options.summary = true;
        const engine::test::ProgramRun run = engine::test::RunProgram(options, dir_);
        // Logged errors do not fail the test by themselves; they are gathered to explain a bad
        // exit status.
        std::string errors;
        for (const engine::CapturedLine& line : log_.Entries())
            if (line.level >= engine::LogLevel::Error)
                errors += line.text + "\n";
        // EXPECT rather than ASSERT, because an ASSERT can't be used in a function that returns a
        // value.
        EXPECT_EQ(run.status, 0) << run.err << errors;
        return run.out;
    }
    engine::CaptureSink log_;
    // Declared after `log_`, so it is destroyed first and does not outlast the sink it refers to.
    engine::ScopedSink scope_{log_};
    // The process id keeps test programs running at the same time out of each other's folder.
    std::filesystem::path dir_ =
        std::filesystem::temp_directory_path() / ("vexa-bot-" + std::to_string(::getpid()));
};

TEST_F(AutoplayRun, TheSameSeedFliesTheSameRun) {
    const std::string first = Summary(2, 12);
    const std::string second = Summary(2, 12);
    // Two empty outputs would be equal too, so this has to be checked before the comparison.
    ASSERT_FALSE(first.empty());
    // The raw text is compared, so the summary can't hold anything that differs between runs, such
    // as a clock time.
    EXPECT_EQ(first, second);
    const nlohmann::json summary = nlohmann::json::parse(first);
    EXPECT_EQ(summary["level"], "level1");
    EXPECT_FALSE(summary["fighter"].is_null());
    // Shows that the pilot really fought: two runs in which nothing happened would also be
    // identical.
    EXPECT_GT(summary["kills"].get<int>(), 0) << "the first scouts are shot down";
}

} // namespace
} // namespace Vexa
