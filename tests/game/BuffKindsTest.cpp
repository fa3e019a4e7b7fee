// The concrete buff kinds: the fire-rate power-up and its stacking, the super boost and its
// lifetime by upgrade level, the movement modifier's scaling, and the stored buff assets.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/data/DataStore.h"
#include "game/buffs/ApplyBuffWhenCollide.h"
#include "game/buffs/BuffContainer.h"
#include "game/buffs/MoveSpeedModifierBuff.h"
#include "game/buffs/PlayerSuperBoost.h"
#include "game/buffs/PlayerWeaponBoost.h"
#include "game/core/GameManager.h"
#include "game/persistence/GameDataModel.h"
#include "tests/support/TestWorld.h"

namespace Vexa::test {

namespace {

// Fixture for the buff tests. A test configures a buff asset, adds clones of it to the current
// container and reads the result back through Evaluate, Eval or FindBuff. GameManager::Instance is
// global while the manager lives in the fixture, so the destructor clears the pointer before the
// member goes away, but only when it still points at this manager.
class BuffKindsTest : public ::testing::Test {
protected:
    ~BuffKindsTest() override {
        if (GameManager::Instance == &manager)
            GameManager::Instance = nullptr;
    }
    // The game manager as far as the buffs read it: the boost times and the save record.
    void UseManager(std::vector<float> crazyGunTimeSpans, int crazyGunLevel) {
        // Taken by value and moved, so a test's table of cases keeps its own list. The save record
        // is made anew on each call, so no level carries over from an earlier case.
        manager.crazyGunTimeSpans = std::move(crazyGunTimeSpans);
        manager.gameData = std::make_unique<GameDataModel>();
        manager.gameData->SetPrincipleBuffLevel("crazygun", crazyGunLevel);
        GameManager::Instance = &manager;
    }
    // Reads whichever container the pointer holds at the time of the call; tests that loop over
    // cases point it at a fresh one first.
    float FireRate(float base) { return BuffContainer::Evaluate(container, "firerate", base); }

    engine::test::TestWorld tw;
    GameManager manager;
    // The initialiser uses tw, so tw has to stay declared above it.
    BuffContainer* container = tw->CreateGameObject("Fighter")->AddComponent<BuffContainer>();
};

TEST_F(BuffKindsTest, PowerUpsStackUpToTheirMaximumAndKeepTheFirstLifetime) {
    PlayerWeaponBoost asset;
    asset.baseValueMultipler = 0.2f;
    asset.lifeSpan = 10;
    EXPECT_TRUE(tw.log().Contains("player weapon boost init: stacks 1"));
    struct Case {
        int pickups;
        int stacks;
        float fireRate; // base 10
    };
    // Each stack adds 0.2 to a factor that starts at 1: 3 stacks give 10 × 1.6 = 16 and 20 give 10
    // × 5 = 50. The 25th pickup changes nothing, as stacking ends at 20.
    const std::vector<Case> cases = {{1, 1, 12}, {3, 3, 16}, {20, 20, 50}, {25, 20, 50}};
    for (const Case& c : cases) {
        container = tw->CreateGameObject("Fighter")->AddComponent<BuffContainer>();
        container->AddBuff(asset.Clone());
        // Time passes between the first pickup and the rest, so the held buff is down to 9.9 when
        // the others arrive. A pickup that renewed the lifetime would show as 10.
        tw.Steps(5);
        for (int i = 1; i < c.pickups; ++i)
            container->AddBuff(asset.Clone());
        // Later pickups merge into the buff already held, so it is looked up by id and slot.
        const auto* boost =
            dynamic_cast<PlayerWeaponBoost*>(container->FindBuff("firerate_boost", "firerate"));
        ASSERT_NE(boost, nullptr);
        EXPECT_EQ(boost->stacks, c.stacks) << c.pickups;
        EXPECT_FLOAT_EQ(FireRate(10), c.fireRate) << c.pickups;
        EXPECT_NEAR(boost->lifeSpan, 10 - 5 * 0.02f, 1e-4f) << c.pickups;
    }
    EXPECT_TRUE(tw.log().Contains("copy properties 1, 1"));
}

TEST_F(BuffKindsTest, SuperBoostTimesTenWhateverTheOtherFactorsKeepingTheirBias) {
    PlayerWeaponBoost boost;
    boost.baseValueMultipler = 0.2f;
    boost.baseValueBias = 1;
    boost.stacks = 2;
    boost.lifeSpan = 10;
    PlayerSuperBoost super;
    // The default id equals the weapon boost's, and the same id in the same slot would meet the
    // held buff as a stack. Its own id lets both be held at once.
    super.id = "firerate_super_boost";
    super.lifeSpan = 5;
    // Both orders are tried, since the result must not depend on which buff was added first.
    for (const bool superFirst : {false, true}) {
        container = tw->CreateGameObject("Fighter")->AddComponent<BuffContainer>();
        if (superFirst)
            container->AddBuff(super.Clone());
        container->AddBuff(boost.Clone());
        if (!superFirst)
            container->AddBuff(super.Clone());
        // The bias counts per stack, 1 × 2 = 2, and is kept, while the boost's factor of 1.4 gives
        // way to the 10: 12 × 10 = 120. Multiplying both factors in would give 168.
        EXPECT_FLOAT_EQ(FireRate(10), (10 + 2) * 10) << superFirst;
    }
    // Alone, the weapon boost's own factor counts.
    container = tw->CreateGameObject("Fighter")->AddComponent<BuffContainer>();
    container->AddBuff(boost.Clone());
    EXPECT_FLOAT_EQ(FireRate(10), (10 + 2) * 1.4f);
}

TEST_F(BuffKindsTest, StackingOntoAnotherKindChangesNothing) {
    PlayerWeaponBoost boost;
    boost.stacks = 2;
    boost.lifeSpan = 10;
    PlayerSuperBoost sameId; // its default id is the weapon boost's
    sameId.lifeSpan = 50;
    container->AddBuff(boost.Clone());
    container->AddBuff(sameId.Clone());
    const auto* kept =
        dynamic_cast<PlayerWeaponBoost*>(container->FindBuff("firerate_boost", "firerate"));
    // The cast succeeds only if the held buff is still the weapon boost, so the newcomer has not
    // replaced it.
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->stacks, 2);
    EXPECT_EQ(kept->lifeSpan, 10);
    EXPECT_EQ(container->Buffs("firerate").size(), 1u);

    // Two super boosts keep the longer lifetime.
    PlayerSuperBoost super;
    super.id = "super";
    // 9 after 4 must raise the lifetime, and 6 after 9 must not lower it. No steps run in between,
    // so the values compare exactly.
    for (const float life : {4.0f, 9.0f, 6.0f}) {
        super.lifeSpan = life;
        container->AddBuff(super.Clone());
    }
    EXPECT_EQ(container->FindBuff("super", "firerate")->lifeSpan, 9);
}

TEST_F(BuffKindsTest, SuperBoostCloneLastsTheTimeOfTheCrazyGunLevel) {
    struct Case {
        const char* name;
        bool manager;
        std::vector<float> spans;
        int level;
        float lifeSpan;
    };
    // The level is an index into the times, held to the ends of the list: 9 reads the last entry,
    // 12, and -3 the first, 5. With nothing to read, the asset's own 7 stays.
    const std::vector<Case> cases = {
        {"level 0", true, {5, 8, 12}, 0, 5},
        {"level 1", true, {5, 8, 12}, 1, 8},
        {"last level", true, {5, 8, 12}, 2, 12},
        {"above the list", true, {5, 8, 12}, 9, 12},
        {"below the list", true, {5, 8, 12}, -3, 5},
        {"empty list keeps the asset's", true, {}, 2, 7},
        {"no game manager keeps the asset's", false, {5}, 0, 7},
    };
    for (const Case& c : cases) {
        // Cleared in each round, or the case without a manager would still see the one set by the
        // case before it.
        GameManager::Instance = nullptr;
        if (c.manager)
            UseManager(c.spans, c.level);
        PlayerSuperBoost asset;
        asset.lifeSpan = 7;
        tw.log().Clear();
        const std::unique_ptr<BuffObj> clone = asset.Clone();
        const auto* boost = dynamic_cast<const PlayerSuperBoost*>(clone.get());
        ASSERT_NE(boost, nullptr) << c.name;
        EXPECT_FALSE(boost->raw()) << c.name;
        EXPECT_EQ(boost->lifeSpan, c.lifeSpan) << c.name;
        EXPECT_EQ(boost->priority, 1000) << c.name;
        // The message gives the raw state of the asset being cloned, hence True, although the
        // clone itself is no longer raw.
        EXPECT_TRUE(tw.log().Contains("[BuffClone] copy lifespan => " +
                                      std::to_string(static_cast<int>(c.lifeSpan)) + ", raw True"))
            << c.name;

        // A clone of a clone is a plain copy.
        tw.log().Clear();
        // The lifetime is looked up only when cloning a raw asset. With the log just cleared, the
        // missing message shows that no second lookup took place.
        const std::unique_ptr<BuffObj> copy = boost->Clone();
        EXPECT_EQ(copy->lifeSpan, c.lifeSpan) << c.name;
        EXPECT_FALSE(dynamic_cast<const PlayerSuperBoost&>(*copy).raw()) << c.name;
        EXPECT_FALSE(tw.log().Contains("[BuffClone]")) << c.name;
    }
}

TEST_F(BuffKindsTest, MovementBuffScalesSpeedUpsButNotSlowDowns) {
    struct Case {
        float multiplier, bias, multipler;
        float effectScale;
        // What the buff adds to each field of the value.
        float addedMultiplier, addedBias, addedMultipler;
    };
    // The sign decides whether effectScale applies. For the first two fields positive values are
    // scaled, 0.5 × 2 = 1 and 2 × 3 = 6, and negative ones pass unchanged. The third field is the
    // other way round: -1 becomes -2 and 1 stays 1.
    const std::vector<Case> cases = {
        {-0.5f, 0, 0, 2, -0.5f, 0, 0}, {0.5f, 0, 0, 2, 1, 0, 0}, {0, 2, 0, 3, 0, 6, 0},
        {0, -2, 0, 3, 0, -2, 0},       {0, 0, -1, 2, 0, 0, -2},  {0, 0, 1, 2, 0, 0, 1},
        {0.5f, 1, -1, 1, 0.5f, 1, -1},
    };
    for (const Case& c : cases) {
        MoveSpeedModifierBuff asset;
        asset.baseValueMultipler = c.multiplier;
        asset.baseValueBias = c.bias;
        asset.multipler = c.multipler;
        container->effectScale = c.effectScale;
        BuffObj* buff = container->AddBuff(asset.Clone());
        BuffValue value;
        container->Eval(value, "movespeed");
        EXPECT_FLOAT_EQ(value.baseValueMultipler, 1 + c.addedMultiplier) << c.multiplier;
        EXPECT_FLOAT_EQ(value.baseValueBias, c.addedBias) << c.bias;
        EXPECT_FLOAT_EQ(value.multipler, 1 + c.addedMultipler) << c.multipler;
        // The container outlives the case, so a buff left behind would add to the next case's
        // value.
        container->RemoveBuff(buff);
    }
    // Outside a container the scale is 1.
    MoveSpeedModifierBuff loose;
    loose.baseValueMultipler = 0.5f;
    BuffValue value;
    loose.Eval(value);
    EXPECT_FLOAT_EQ(value.baseValueMultipler, 1.5f);
}

// A clone carries all the data of its kind, the stack limit too: stacking on the clone in the
// container stops at the asset's limit, not at the kind's default.
TEST_F(BuffKindsTest, StackingStopsAtTheLimitStoredInTheAsset) {
    PlayerWeaponBoost boost;
    MoveSpeedModifierBuff slow;
    struct Case {
        BuffObj* asset;
        // The base type gives no access to the stack count, so each row brings a function that
        // casts to its own kind.
        int (*stacks)(const BuffObj&);
    };
    const Case cases[] = {
        {&boost, [](const BuffObj& b) { return dynamic_cast<const PlayerWeaponBoost&>(b).stacks; }},
        {&slow,
         [](const BuffObj& b) { return dynamic_cast<const MoveSpeedModifierBuff&>(b).stacks; }},
    };
    // Lower than the five clones added below, so a clone that lost the stored limit would show a
    // higher count.
    boost.maxStacks = 3;
    slow.maxStacks = 3;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asset->type().name);
        c.asset->lifeSpan = 10;
        container = tw->CreateGameObject("Fighter")->AddComponent<BuffContainer>();
        for (int i = 0; i < 5; ++i)
            container->AddBuff(c.asset->Clone());
        const BuffObj* held = container->FindBuff(c.asset->id, c.asset->slot);
        ASSERT_NE(held, nullptr);
        EXPECT_EQ(c.stacks(*held), 3);
    }
}

TEST_F(BuffKindsTest, StoredBuffAssetsCarryTheirKindsAndValues) {
    engine::DataStore store(tw.world(), engine::test::TestWorld::DataRoot());
    const auto* boost = store.Asset<PlayerWeaponBoost>("buffs/firerate_boost");
    EXPECT_EQ(boost->id, "firerate_boost");
    EXPECT_EQ(boost->slot, "firerate");
    EXPECT_FLOAT_EQ(boost->baseValueMultipler, 0.2f);
    EXPECT_GT(boost->lifeSpan, 0);

    const auto* super = store.Asset<PlayerSuperBoost>("buffs/firerate_super_boost");
    EXPECT_EQ(super->id, "firerate_super_boost");
    EXPECT_EQ(super->priority, 1000);
    // The stored asset stays raw; only its clones take a lifetime by level.
    EXPECT_TRUE(super->raw());

    const auto* slow = store.Asset<MoveSpeedModifierBuff>("buffs/slow_zone");
    EXPECT_EQ(slow->slot, "movespeed");
    EXPECT_FLOAT_EQ(slow->baseValueMultipler, -0.5f);
    EXPECT_TRUE(slow->enableColorOverride);
    EXPECT_TRUE(slow->displayParticle);

    container->AddBuff(boost->Clone());
    container->AddBuff(super->Clone());
    // The weapon boost's 0.2 is overridden here as well: 10 × 10 = 100.
    EXPECT_FLOAT_EQ(FireRate(10), 100);
}

TEST_F(BuffKindsTest, BuffAssetWithoutAnIdIsReportedWithItsFileAndRefused) {
    const std::filesystem::path root = tw.persistentFolder() / "data";
    // An output stream does not create missing folders, so they are made first. The temporary
    // stream closes at the end of its statement, so the text is on disk before the store reads it.
    const auto write = [&](const std::string& file, const std::string& text) {
        std::filesystem::create_directories((root / file).parent_path());
        std::ofstream(root / file) << text;
    };
    write("assets/buffs/nameless.json",
          R"({"type": "MoveSpeedModifierBuff", "slot": "movespeed", "id": ""})");
    write("templates/zone.json", R"({"components": [{"type": "ApplyBuffWhenCollide",
        "buffs": [{"asset": "buffs/nameless"}]}]})");
    engine::DataStore store(tw.world(), root);
    // Loading the template pulls in the asset it refers to, and the error names both places: the
    // field in the asset and the reference in the template.
    const engine::GameObject* zone = store.Template("zone");
    EXPECT_TRUE(tw.log().Contains(
        engine::LogLevel::Error,
        "[buff] assets/buffs/nameless.json: /id: a buff needs an \"id\"; buffs made from it are "
        "not added (referred to from templates/zone.json: /components/0/buffs/0)"));

    // The faulty buff is still built and handed to the component; it is AddBuff that turns its
    // clone away, returning null and leaving the slot empty.
    const BuffObj* nameless = zone->GetComponent<ApplyBuffWhenCollide>()->buffs.at(0).get();
    ASSERT_NE(nameless, nullptr);
    EXPECT_EQ(container->AddBuff(nameless->Clone()), nullptr);
    EXPECT_TRUE(
        tw.log().Contains(engine::LogLevel::Error, "[buff] buff \"nameless\" has no \"id\""));
    EXPECT_TRUE(container->Buffs("movespeed").empty());
}

} // namespace

} // namespace Vexa::test
