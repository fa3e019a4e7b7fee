// Expression values: constants, chunks with and without caching, context slots, failures,
// integer conversion, copies, the registry and the data form.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/World.h"
#include "engine/data/DataStore.h"
#include "engine/data/JsonValue.h"
#include "engine/data/LoadContext.h"
#include "engine/data/Reflect.h"
#include "game/script/ExprSlotResolver.h"
#include "game/script/FzExprManager.h"
#include "game/script/FzExprValue.h"
#include "game/script/LuaMaster.h"
#include "game/script/VexaLuaClient.h"
#include "tests/support/TestWorld.h"

namespace Vexa {

namespace {

// Holds a tuning value as game components do.
class ExprHolder : public engine::Behaviour {
    ENGINE_OBJECT(ExprHolder)
public:
    // Reflected under the key "speed", so a template's data can fill it, and Instantiate has to
    // carry its definition over to the copy.
    FzFloatExprValue speed;
};

// Stands in for the loadout components that give an object its slot.
class SlotProbe : public engine::Component {
    ENGINE_OBJECT(SlotProbe)
public:
    // A probe added without further setup reports fighter; ObjectInSlot overwrites this with the
    // slot the test asks for.
    ELoadoutSlot slot = ELoadoutSlot::fighter;
};

} // namespace

ENGINE_REFLECT(ExprHolder, engine::Behaviour, r) {
    r.Field("speed", &ExprHolder::speed);
}
ENGINE_REFLECT(SlotProbe, engine::Component, r) {
    r.Field("slot", &SlotProbe::slot);
}

namespace {

using engine::LogLevel;

// Builds a value that runs its text. Switching useSimpleValue off is the essential step: with it
// on, Eval returns simpleValue and never looks at the text. The value is returned before anything
// evaluates it, so no cached result is involved yet.
FzFloatExprValue Chunk(std::string expr, bool isStatic = true, bool useContext = false) {
    FzFloatExprValue value;
    value.SetExpr(std::move(expr));
    value.useSimpleValue = false;
    value.staticValue = isStatic;
    value.useContext = useContext;
    return value;
}

// The lookup that the fixture installs. An empty result means the object exists but has no slot,
// which Eval reports as "not found context"; a missing object is a different case with its own
// message.
std::optional<ELoadoutSlot> ProbeSlot(const engine::GameObject& object) {
    if (const auto* probe = object.GetComponent<SlotProbe>())
        return probe->slot;
    return std::nullopt;
}

// A world with the game's interpreter host (real start-up script) and a slot lookup.
class ExprValue : public ::testing::Test {
protected:
    // The order matters. LuaMaster comes first so that VexaLuaClient::Instance has a host when the
    // test body starts, the old resolver is read before it is replaced, and the log is cleared
    // last so that start-up lines cannot turn up in a test's expected errors.
    ExprValue() {
        master = tw->CreateGameObject("Lua")->AddComponent<LuaMaster>();
        previousResolver_ = ExprSlotResolver::installed();
        ExprSlotResolver::Install(ProbeSlot);
        tw.log().Clear();
    }
    // The resolver is shared by the whole process, so the earlier one is put back; otherwise
    // ProbeSlot would still answer in tests that run later.
    ~ExprValue() override { ExprSlotResolver::Install(previousResolver_); }

    // Dereferences the client and its host unchecked, so it may be called only while a LuaMaster
    // is alive. The test that destroys the master uses it again only after adding a new one.
    engine::LuaHost& host() { return *VexaLuaClient::Instance->host(); }
    // An empty slot yields an object without a SlotProbe, for which ProbeSlot finds nothing. That
    // is not the same as passing no object to Eval.
    engine::GameObject* ObjectInSlot(std::optional<ELoadoutSlot> slot) {
        engine::GameObject* object = tw->CreateGameObject("Obj");
        if (slot)
            object->AddComponent<SlotProbe>()->slot = *slot;
        return object;
    }
    // Drains the log: only the error texts are returned, but entries of other levels are discarded
    // too. Two calls in a row therefore never report the same error twice, and the tests can tell
    // which evaluation logged what.
    std::vector<std::string> Errors() {
        std::vector<std::string> out;
        for (const auto& entry : tw.log().Entries())
            if (entry.level == LogLevel::Error)
                out.push_back(entry.text);
        tw.log().Clear();
        return out;
    }

    engine::test::TestWorld tw;
    // Kept so that a test can reach the host's object and destroy it.
    LuaMaster* master = nullptr;

private:
    ExprSlotResolver::Function previousResolver_ = nullptr;
};

using Lines = std::vector<std::string>;

} // namespace

// The rows share one interpreter and run in table order, so Lua globals set by one row are visible
// to the next. Rows cannot be reordered freely: the last one relies on the slot its predecessor
// left behind.
TEST_F(ExprValue, EvalFollowsTheRulesOfEachKindOfValue) {
    host().SetGlobalInteger("g_difficulty", 2);
    // The two slots get different levels, so the number a slotLevel() chunk returns shows which
    // slot it saw: 3 for striker0, 5 for fighter.
    host().Run("globalLoadoutSlotLevel.context_slot_striker0 = 3\n"
               "globalLoadoutSlotLevel.context_slot_fighter = 5");
    // The text does not compile, so if Eval touched it the row would log a syntax error. Getting
    // 4.5 with an empty error list shows that a constant never reaches the interpreter.
    FzFloatExprValue constantWithBrokenChunk(4.5f);
    constantWithBrokenChunk.SetExpr("return +");
    struct Case {
        const char* name;
        FzFloatExprValue value;
        // Two levels tell three situations apart: outer empty is no object, outer set with inner
        // empty is an object without a slot, and both set is an object in that slot. A bare {}
        // empties the outer level, which is why the middle situation spells out its inner
        // optional.
        std::optional<std::optional<ELoadoutSlot>> context; // outer empty: no context object
        float expected;
        Lines errors;
    };
    // Failing chunks give 0 plus one error line, while a number too large for a float is no
    // failure: 1e39 exceeds the float maximum of about 3.4e38 and becomes infinity silently. A
    // context problem is softer than a failing chunk: it is logged, yet the chunk still runs and
    // gives the fighter level 5.
    const Case cases[] = {
        {"constant", FzFloatExprValue(3.5f), {}, 3.5f, {}},
        {"constant ignores its chunk", constantWithBrokenChunk, {}, 4.5f, {}},
        {"chunk", Chunk("return 10 * g_difficulty"), {}, 20, {}},
        {"numeric string", Chunk("return '7.25'"), {}, 7.25f, {}},
        {"beyond float range",
         Chunk("return 1e39"),
         {},
         std::numeric_limits<float>::infinity(),
         {}},
        {"syntax error", Chunk("return 1 +"), {}, 0, {"chunk:1: unexpected symbol near '<eof>'"}},
        {"run-time error",
         Chunk("return g_nothing + 1"),
         {},
         0,
         {"chunk:1: attempt to perform arithmetic on global 'g_nothing' (a nil value)"}},
        {"not a number",
         Chunk("return 'fast'"),
         {},
         0,
         {"chunk: the result is string, not a number"}},
        {"context slot", Chunk("return slotLevel()", true, true), ELoadoutSlot::striker0, 3, {}},
        {"context object without a slot",
         Chunk("return slotLevel()", true, true),
         std::optional<ELoadoutSlot>{},
         5,
         {"expr: return slotLevel() not found context"}},
        // Without a context object the chunk sees the slot the global last held (fighter, from
        // the case before).
        {"no context object",
         Chunk("return slotLevel()", true, true),
         {},
         5,
         {"function :  return slotLevel() need context"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Dereferencing c.context yields the inner optional, which may itself be empty;
        // ObjectInSlot accepts that.
        const engine::GameObject* context = c.context ? ObjectInSlot(*c.context) : nullptr;
        // Exact comparison is fine here because the finite expected values, such as 7.25 and 4.5,
        // have exact float forms, and infinity equals itself.
        EXPECT_EQ(c.value.Eval(context), c.expected);
        EXPECT_EQ(Errors(), c.errors);
    }
}

TEST_F(ExprValue, WithoutAHostConstantsAndChunksGiveTheirConstantSilently) {
    // DestroyImmediate, because the next line already requires the client to be gone.
    tw->DestroyImmediate(&master->gameObject());
    ASSERT_EQ(VexaLuaClient::Instance, nullptr);
    FzFloatExprValue constant(2.5f);
    constant.SetExpr("return +");
    FzFloatExprValue chunk = Chunk("return 10 * g_difficulty");
    chunk.simpleValue = 6;
    EXPECT_EQ(constant.Eval(), 2.5f);
    EXPECT_EQ(chunk.Eval(), 6);
    EXPECT_FALSE(chunk.staticValueValid) << "nothing is cached";
    EXPECT_TRUE(tw.log().Lines().empty());

    // Once a host exists the same value runs its chunk.
    tw->CreateGameObject("Lua")->AddComponent<LuaMaster>();
    host().SetGlobalInteger("g_difficulty", 1);
    EXPECT_EQ(chunk.Eval(), 10);
}

// Both values run the same text, so only the static switch can cause a difference. With
// g_difficulty going from 1 to 3, the cached one stays at 10 and the live one moves to 30. They
// are const, yet Eval may still fill the cache.
TEST_F(ExprValue, StaticValuesKeepTheirFirstResultNonStaticOnesFollowTheGlobals) {
    host().SetGlobalInteger("g_difficulty", 1);
    const FzFloatExprValue cached = Chunk("return 10 * g_difficulty");
    const FzFloatExprValue live = Chunk("return 10 * g_difficulty", /*isStatic=*/false);
    EXPECT_EQ(cached.Eval(), 10);
    EXPECT_EQ(live.Eval(), 10);
    host().SetGlobalInteger("g_difficulty", 3);
    EXPECT_EQ(cached.Eval(), 10);
    EXPECT_EQ(live.Eval(), 30);
    EXPECT_FALSE(live.staticValueValid);

    // Setting the text keeps the cache; invalidating runs the new text.
    FzFloatExprValue edited = cached;
    // The source still holds 10 in its cache. The copy gives 10 * 3 = 30, so it took over the text
    // but not the stored result.
    EXPECT_EQ(edited.Eval(), 30) << "a copy evaluates for itself";
    edited.SetExpr("return 1 + g_difficulty");
    // Still the 30 computed from the old text: SetExpr alone does not make a static value run
    // again. Code that changes the text after an evaluation has to call Invalidate, after which
    // the new text gives 1 + 3 = 4.
    EXPECT_EQ(edited.Eval(), 30);
    edited.Invalidate();
    EXPECT_EQ(edited.Eval(), 4);
}

// A failure is never cached, even for a static value. The broken chunk is tried anew and logs its
// error in each of the three rounds, and a value that failed once recovers by itself as soon as
// its globals are valid.
TEST_F(ExprValue, AFailureGivesZeroEveryTimeAndClearsTheCache) {
    const FzFloatExprValue broken = Chunk("return 2 *");
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(broken.Eval(), 0);
        EXPECT_EQ(Errors(), (Lines{"chunk:1: unexpected symbol near '<eof>'"}));
    }

    host().SetGlobal("g_speed", 4);
    FzFloatExprValue value = Chunk("return g_speed * 2");
    EXPECT_EQ(value.Eval(), 8);
    host().SetGlobalNil("g_speed");
    // Needed to reach the failure at all: the value is static and would otherwise go on returning
    // its cached 8 without noticing that g_speed is gone.
    value.Invalidate();
    EXPECT_EQ(value.Eval(), 0);
    EXPECT_FALSE(value.staticValueValid);
    // The failure also overwrites the old 8, so no outdated number remains behind the cleared
    // flag.
    EXPECT_EQ(value.cachedValue, 0);
    EXPECT_EQ(Errors().size(), 1u);
    host().SetGlobal("g_speed", 5);
    // No Invalidate comes before this. The failed evaluation left the cache invalid, so the chunk
    // runs again and gives 5 * 2 = 10.
    EXPECT_EQ(value.Eval(), 10) << "the next evaluation tries again";
}

// One cache entry serves all contexts. The first evaluation, for the striker, stores 100 + 2 =
// 102, and the shield object then gets 102 as well instead of 107. Values shared between slots
// therefore need an invalidation when the context changes.
TEST_F(ExprValue, ContextAwareCachesHoldTheFirstSlotUntilInvalidated) {
    host().Run("globalLoadoutSlotLevel.context_slot_striker0 = 2\n"
               "globalLoadoutSlotLevel.context_slot_shield = 7");
    const FzFloatExprValue perSlot = Chunk("return 100 + slotLevel()", true, true);
    // Reads the shield level directly and leaves useContext off, which makes it the control: the
    // bulk invalidation must pass it by.
    const FzFloatExprValue plain = Chunk("return globalLoadoutSlotLevel.context_slot_shield");
    engine::GameObject* striker = ObjectInSlot(ELoadoutSlot::striker0);
    engine::GameObject* shield = ObjectInSlot(ELoadoutSlot::shield);
    EXPECT_EQ(perSlot.Eval(striker), 102);
    EXPECT_EQ(perSlot.Eval(shield), 102) << "the cache is not keyed by context";
    EXPECT_EQ(plain.Eval(), 7);

    host().Run("globalLoadoutSlotLevel.context_slot_shield = 8");
    // Clears the caches of values with useContext set, so perSlot runs again and sees the new
    // level: 100 + 8 = 108. The plain value keeps 7 although the table now says 8.
    FzExprManager::InvalidateContextAwareExpressions();
    EXPECT_EQ(perSlot.Eval(shield), 108);
    EXPECT_EQ(plain.Eval(), 7) << "values without useContext keep their caches";
    // Evaluating with a context leaves the slot's name in this Lua global, where a later
    // evaluation without a context object finds it.
    EXPECT_EQ(host().GetGlobalString("context_loadoutSlot"), "context_slot_shield");
}

// A plain C++ cast of a NaN or an out-of-range number to an integer is undefined, so the
// conversion has to settle these cases itself. NaN and both infinities become 0, finite numbers
// beyond the range stop at the nearest limit, and a failed chunk gives 0 as well.
TEST_F(ExprValue, IntegerConversionRoundsTowardZeroAndSaturates) {
    struct Case {
        const char* chunk;
        int expected;
    };
    const Case cases[] = {
        {"return 2.9", 2},
        {"return -2.9", -2},
        {"return 0/0", 0},
        {"return 1/0", 0},
        {"return -1/0", 0},
        {"return 1e20", std::numeric_limits<int>::max()},
        {"return -1e20", std::numeric_limits<int>::min()},
        {"return 2147483647.5", std::numeric_limits<int>::max()},
        {"return 'x'", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chunk);
        // The same chunk goes through both routes, the cast of a float value and the generic
        // integer value, and they must agree, also on 2147483647.5, which as a float rounds to
        // 2147483648, one above the int maximum.
        EXPECT_EQ(static_cast<int>(Chunk(c.chunk)), c.expected);
        FzExprValue<int> generic;
        generic.SetExpr(c.chunk);
        generic.useSimpleValue = false;
        EXPECT_EQ(generic.Eval(), c.expected);
    }
    EXPECT_EQ(LuaNumberToInteger<long long>(1e300), std::numeric_limits<long long>::max());
    // Just below the smallest long long, about -9.22e18, so it tests the lower limit closely where
    // 1e300 overshoots the upper one by far.
    EXPECT_EQ(LuaNumberToInteger<long long>(-9.3e18), std::numeric_limits<long long>::min());
    const FzFloatExprValue constant = 2.9f;
    EXPECT_EQ(static_cast<int>(constant), 2);
    EXPECT_FLOAT_EQ(constant * 2, 5.8f) << "arithmetic goes through the float conversion";
}

TEST_F(ExprValue, TheStringFormReturnsText) {
    FzExprValue<std::string> name;
    name.SetExpr("return 'striker' .. g_difficulty");
    name.useSimpleValue = false;
    // Setting the global after SetExpr is early enough, because the text runs only when Eval is
    // called. Lua's concatenation turns the number 1 into "1".
    host().SetGlobalInteger("g_difficulty", 1);
    EXPECT_EQ(name.Eval(), "striker1");
}

// The global changes from 2 to 3 between filling the template's cache and copying, so the result
// shows where it came from: 20 would be a copied cache, 30 is a fresh evaluation.
TEST_F(ExprValue, CopiesGetTheDefinitionAndAFreshCache) {
    host().SetGlobalInteger("g_difficulty", 2);
    auto tmpl = tw->CreateDetached("Enemy");
    auto* holder = tmpl->AddComponent<ExprHolder>();
    holder->speed = Chunk("return 10 * g_difficulty");
    EXPECT_EQ(holder->speed.Eval(), 20);
    ASSERT_TRUE(holder->speed.staticValueValid);

    host().SetGlobalInteger("g_difficulty", 3);
    engine::GameObject* copy = tw->Instantiate(*tmpl);
    const FzFloatExprValue& copied = copy->GetComponent<ExprHolder>()->speed;
    EXPECT_FALSE(copied.staticValueValid);
    EXPECT_EQ(copied.Expr(), "return 10 * g_difficulty");
    EXPECT_EQ(copied.Eval(), 30);
    EXPECT_EQ(holder->speed.Eval(), 20) << "the template keeps its own cache";

    FzFloatExprValue assigned = FzFloatExprValue(1);
    // Assignment follows the same rule as copying: the text and switches come over, the cached 20
    // does not.
    assigned = holder->speed;
    EXPECT_FALSE(assigned.staticValueValid);
    EXPECT_EQ(assigned.Eval(), 30);
    // Assigning a plain number turns the value back into a constant, so the text it took over a
    // moment ago no longer counts.
    assigned = 4.0f;
    EXPECT_TRUE(assigned.useSimpleValue);
    EXPECT_EQ(assigned.Eval(), 4);
}

TEST_F(ExprValue, TheRegistryHoldsWeakReferencesUntilCleaned) {
    // Removes dead entries left by earlier tests before counting. Otherwise the later Clean would
    // drop those too, and the size would fall below the expected count.
    FzExprManager::Clean();
    const std::size_t before = FzExprManager::allExprs().size();
    // Held by pointer so that the test can end its lifetime at a chosen moment, while the registry
    // still has an entry for it.
    auto first = std::make_unique<FzFloatExprValue>();
    first->SetExpr("return 1");
    first->useSimpleValue = false;
    {
        // A copy registers itself as a separate entry, and the integer form shares the registry
        // with the float form. The entries are first at index before, second at before + 1 and
        // third at before + 2.
        const FzFloatExprValue second = *first;
        FzExprValue<int> third;
        EXPECT_EQ(FzExprManager::allExprs().size(), before + 3);
    }
    EXPECT_EQ(FzExprManager::allExprs().size(), before + 3) << "dead entries stay until Clean";
    // Destroying a value only nulls its entry, so code that walks the registry has to expect null
    // pointers until the next Clean.
    EXPECT_EQ(FzExprManager::allExprs()[before + 1], nullptr);
    FzExprManager::Clean();
    ASSERT_EQ(FzExprManager::allExprs().size(), before + 1);
    EXPECT_EQ(FzExprManager::allExprs()[before], first.get());

    // A value made after cleaning still unregisters from its own, moved entry.
    first->useContext = true;
    EXPECT_EQ(first->Eval(), 1);
    FzExprManager::InvalidateContextAwareExpressions();
    EXPECT_FALSE(first->staticValueValid);
    first.reset();
    FzExprManager::Clean();
    EXPECT_EQ(FzExprManager::allExprs().size(), before);
}

// Clean is not called after the loop. If each temporary left a dead entry behind, the registry
// would end 100000 entries larger; the limit allows fewer than 1024, which leaves room for tidying
// in batches.
TEST_F(ExprValue, ManyShortLivedValuesDoNotGrowTheRegistryWithoutBound) {
    FzExprManager::Clean();
    const std::size_t before = FzExprManager::allExprs().size();
    for (int i = 0; i < 100000; ++i) {
        const FzFloatExprValue transient(1.0f);
    }
    EXPECT_LT(FzExprManager::allExprs().size(), before + 1024);
}

namespace {

// Reads the data form through the engine's loader context.
class ExprData : public ::testing::Test {
protected:
    // The JSON is handed over directly, so the file name serves only to label errors. The guard
    // from Push has to live until ReadValue returns, since it supplies the "/maxHP" part of the
    // place. The value is returned after the context and store are gone, yet it can still name
    // that place when its chunk fails later.
    FzFloatExprValue Read(const nlohmann::json& json) {
        engine::DataStore store(tw.world(), tw.persistentFolder());
        engine::LoadContext ctx(store, "templates/enemy.json");
        auto at = ctx.Push("maxHP");
        FzFloatExprValue value;
        ReadValue(json, value, ctx);
        return value;
    }
    // The marker text makes wrongly accepted JSON fail the comparison visibly. Exceptions of other
    // types are not caught and fail the test as well.
    std::string ErrorOf(const nlohmann::json& json) {
        try {
            Read(json);
        } catch (const engine::DataError& e) {
            return e.what();
        }
        return "(no error)";
    }
    engine::test::TestWorld tw;
};

} // namespace

TEST_F(ExprData, ReadsConstantsAndChunksWithTheirSwitches) {
    const FzFloatExprValue constant = Read(12.5);
    EXPECT_TRUE(constant.useSimpleValue);
    EXPECT_EQ(constant.simpleValue, 12.5f);

    const FzFloatExprValue defaults = Read({{"expr", "return 10 * g_difficulty"}});
    EXPECT_FALSE(defaults.useSimpleValue);
    EXPECT_EQ(defaults.Expr(), "return 10 * g_difficulty");
    EXPECT_TRUE(defaults.staticValue);
    EXPECT_FALSE(defaults.useContext);
    EXPECT_EQ(defaults.simpleValue, 0);

    const FzFloatExprValue all = Read(
        {{"expr", "return slotLevel()"}, {"static", false}, {"useContext", true}, {"value", 2}});
    EXPECT_FALSE(all.staticValue);
    EXPECT_TRUE(all.useContext);
    EXPECT_EQ(all.simpleValue, 2);
}

TEST_F(ExprData, BadDataNamesTheFileAndThePlace) {
    struct Case {
        nlohmann::json json;
        std::string error;
    };
    // Errors about the value as a whole end here, while those about one member add its key, as in
    // "/maxHP/static". A bare string is not taken as chunk text: it goes down the constant's path,
    // hence "expected a number".
    const std::string at = "templates/enemy.json: /maxHP";
    const Case cases[] = {
        {{{"static", true}}, at + ": an expression value needs \"expr\" (or is a plain constant)"},
        {{{"expr", "return 1"}, {"cached", true}},
         at + "/cached: unknown key 'cached' (expected one of: expr, static, useContext, value)"},
        {{{"expr", 3}}, at + "/expr: expected a string, got number"},
        {{{"expr", "return 1"}, {"static", "yes"}},
         at + "/static: expected true or false, got string"},
        {"fast", at + ": expected a number, got string"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ErrorOf(c.json), c.error) << c.json.dump();
}

TEST_F(ExprData, TemplatesCarryChunksIntoEveryCopy) {
    const auto root = tw.persistentFolder() / "data";
    std::filesystem::create_directories(root / "templates");
    // The temporary stream closes at the end of this statement, so the file is complete on disk
    // before the store reads it.
    std::ofstream(root / "templates" / "enemy.json") << R"({
        "name": "Enemy",
        "components": [ { "type": "ExprHolder",
                          "speed": { "expr": "return 1.5 * g_difficulty", "value": 1 } } ] })";
    engine::DataStore store(tw.world(), root);
    const engine::GameObject* tmpl = store.Template("enemy");
    ASSERT_NE(tmpl, nullptr);
    EXPECT_EQ(tw->Instantiate(*tmpl)->GetComponent<ExprHolder>()->speed.Eval(), 1)
        << "no host yet: the constant stands in";

    tw->CreateGameObject("Lua")->AddComponent<LuaMaster>();
    VexaLuaClient::Instance->host()->SetGlobalInteger("g_difficulty", 2);
    EXPECT_EQ(tw->Instantiate(*tmpl)->GetComponent<ExprHolder>()->speed.Eval(), 3);
}

TEST_F(ExprData, RunawayAndEscapingChunksFailNamingTheirPlaceWhileOtherValuesEvaluate) {
    const auto root = tw.persistentFolder() / "data";
    std::filesystem::create_directories(root / "templates");
    // The limits come from the template's data, which also tests that they reach the host. They
    // are small so that the runaway chunks end quickly: 8 MiB is 8 * 2^20 = 8388608 bytes.
    std::ofstream(root / "templates" / "lua.json") << R"({
        "name": "Lua",
        "components": [ { "type": "LuaMaster", "instructionBudget": 100000, "memoryCapMiB": 8,
                          "timeLimitMs": 2000 } ]
    })";
    engine::DataStore store(tw.world(), root);
    tw->Instantiate(*store.Template("lua"));
    engine::LuaHost& host = *VexaLuaClient::Instance->host();
    EXPECT_EQ(host.limits().instructionBudget, 100000u);
    EXPECT_EQ(host.limits().memoryCap, std::size_t{8} << 20);
    EXPECT_EQ(host.limits().timeLimit, std::chrono::milliseconds(2000));
    // Globals are set through the host because chunks themselves may not assign them, as one of
    // the cases below shows.
    host.SetGlobalInteger("g_difficulty", 2);
    host.SetTableNumber("globalLoadoutSlotLevel", "context_slot_fighter", 3);
    tw.log().Clear();

    const std::string at = "templates/enemy.json: /maxHP: ";
    const std::string stopped = " and was stopped";
    struct Case {
        FzFloatExprValue value;
        std::string error;
    };
    // Budget and memory messages quote the chunk's first line, with "..." when more lines follow.
    // The string of 2^30 bytes is far beyond the cap of 2^23 bytes, so it fails on memory although
    // it needs few instructions.
    const Case cases[] = {
        {Read({{"expr", "while true do end"}}),
         at + "Lua chunk \"while true do end\" ran past its budget of 100000 instructions" +
             stopped},
        {Read({{"expr", "local n = 0\nwhile true do n = n + 1 end"}, {"static", false}}),
         at + "Lua chunk \"local n = 0...\" ran past its budget of 100000 instructions" + stopped},
        {Read({{"expr", "return #string.rep('x', 2^30)"}}),
         at + "Lua chunk \"return #string.rep('x', 2^30)\" reached the memory cap of 8 MiB" +
             stopped},
        // Made in code: the text is the only name it has.
        {Chunk("for i = 1, 1e18 do end"),
         "Lua chunk \"for i = 1, 1e18 do end\" ran past its budget of 100000 instructions" +
             stopped},
        {Read({{"expr", "debug.sethook() return 1"}}),
         at + "chunk:1: attempt to index global 'debug' (a nil value)"},
        {Read({{"expr", "g_difficulty = 50 return 1"}}),
         at + "chunk:1: assignment to global 'g_difficulty': chunks cannot set globals (use a "
              "local)"},
        {Read({{"expr", "math.floor = nil return 1"}}),
         at + "chunk:1: math.floor cannot be changed: the libraries are shared and read-only"},
    };
    // The control for the harmful chunks: 10 * 2 + 2 = 22. Had the assignment gone through,
    // g_difficulty = 50 would give 502, and without math.floor the chunk would fail. Not being
    // static, it really runs after each case.
    const FzFloatExprValue scaled = Chunk("return 10 * g_difficulty + math.floor(2.5)", false);
    // Both terms read the fighter level, once through the slot name held in the global and once
    // through slotLevel(), so the sum is 3 + 3 = 6.
    const FzFloatExprValue perSlot =
        Chunk("return globalLoadoutSlotLevel[context_loadoutSlot] + slotLevel()", false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        // The second attempt must fail with the same single line, which shows that a stopped chunk
        // is neither cached nor able to upset the interpreter for the next run.
        for (int attempt = 0; attempt < 2; ++attempt) {
            EXPECT_EQ(c.value.Eval(), 0);
            EXPECT_FALSE(c.value.staticValueValid);
            EXPECT_EQ(tw.log().Lines(), (Lines{c.error}));
            // The emptiness check keeps a missing log line from indexing an empty list; the
            // comparison before it has already reported that.
            EXPECT_TRUE(tw.log().Entries().empty() ||
                        tw.log().Entries()[0].level == LogLevel::Error);
            tw.log().Clear();
        }
        EXPECT_EQ(scaled.Eval(), 22);
        EXPECT_EQ(perSlot.Eval(), 6);
        EXPECT_TRUE(tw.log().Lines().empty());
    }
}

} // namespace Vexa
