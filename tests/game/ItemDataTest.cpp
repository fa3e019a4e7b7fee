// The game's item data as the rules need it: the fighters, a choice of loadouts for every slot
// on every fighter, a variant of every design for every fighter, an empty-slot icon per type,
// price and text rows for every item the save data can name, property prices up to the
// property's maximum and the buy-able upgrades.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/data/DataStore.h"
#include "engine/data/LoadContext.h"
#include "game/buffs/PrincipleBuff.h"
#include "game/loadout/Assembly.h"
#include "game/persistence/FighterDescription.h"
#include "game/persistence/FighterPropertyDef.h"
#include "game/persistence/PlayerItemsDB.h"
#include "game/persistence/Prices.h"
#include "tests/support/TestWorld.h"

namespace Vexa {
namespace {

// The fighter type is left out on purpose: it has no variants, choices or empty-slot icon, and a
// test of its own covers it.
constexpr ELoadoutType kLoadoutTypes[] = {ELoadoutType::rescurer,     ELoadoutType::thruster,
                                          ELoadoutType::repairDrones, ELoadoutType::shield,
                                          ELoadoutType::cargo,        ELoadoutType::striker,
                                          ELoadoutType::magnet};

class ItemDataTest : public ::testing::Test {
protected:
    // The project has to be loaded before any asset is asked for. The store is built in the test
    // world, so tw_ must stay declared before store_.
    ItemDataTest() : store_(tw_.world(), engine::test::TestWorld::DataRoot()) {
        store_.LoadProject();
        items_ = store_.Asset<PlayerItemsDB>("items/player_items");
        prices_ = store_.Asset<Prices>("items/prices");
        for (const auto& fighter :
             store_.Asset<FighterDescriptionCollection>("fighters/fighter_collection")->fighters)
            fighters_.push_back(fighter.get());
    }
    // The ids the save data and the hangar use for loadouts: no fighters, no variants, no icons.
    std::vector<const PlayerItem*> SavedLoadouts() const {
        // The pointers lead into the item list of the store, so they are good only while the
        // fixture lives.
        std::vector<const PlayerItem*> loadouts;
        for (const PlayerItem& item : items_->playerItems)
            if (item.type != ELoadoutType::fighter && item.parentID.empty() &&
                !item.isIconForDefault)
                loadouts.push_back(&item);
        return loadouts;
    }

    engine::test::TestWorld tw_;
    engine::DataStore store_;
    // Plain pointers to assets kept by store_; the fixture does not delete them.
    const PlayerItemsDB* items_ = nullptr;
    const Prices* prices_ = nullptr;
    std::vector<const FighterDescription*> fighters_;
};

TEST_F(ItemDataTest, FightersHaveDescriptionsItemsAndWeapons) {
    // An ASSERT, because the front() calls below are undefined on an empty list.
    ASSERT_GE(fighters_.size(), 4u);
    ASSERT_FALSE(items_->playerItems.empty());
    // The first entry of both lists has to be the same fighter, and it is the one that costs
    // nothing; all the others need both prices above zero.
    EXPECT_EQ(items_->playerItems.front().id, "taxi");
    EXPECT_EQ(fighters_.front()->id, "taxi");
    EXPECT_EQ(fighters_.front()->price1, 0);
    for (const FighterDescription* fighter : fighters_) {
        SCOPED_TRACE(fighter->id);
        const PlayerItem* item = items_->GetItemByID(fighter->id);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->type, ELoadoutType::fighter);
        EXPECT_EQ(item->fighterID, fighter->id);
        EXPECT_NE(item->prefab.get(), nullptr);
        EXPECT_FALSE(item->autoEquipOnUnlock) << "a fighter has no slot";
        EXPECT_GT(fighter->initialLDP, 0);
        ASSERT_TRUE(fighter->assembly);
        // A fighter's assembly holds one entry, the fighter, so loadouts have to come from
        // somewhere other than this data.
        ASSERT_EQ(fighter->assembly->itemEquipments->size(), 1u) << "only the fighter itself";
        EXPECT_EQ(fighter->assembly->GetSlot(ELoadoutSlot::fighter)->itemID, fighter->id);
        // One weapon per weapon step of the attack property.
        const auto* atk = store_.Asset<FighterPropertyDef>("properties/atk");
        // Integer division, plus one for the weapon of the lowest step. A maximum level of 10 with
        // a step of 3, for example, needs 10 / 3 + 1 = 4 weapons.
        EXPECT_EQ(fighter->weaponsByATK.size(),
                  static_cast<std::size_t>(atk->maxLevel / fighter->weaponStepLevel + 1));
        for (const auto& weapon : fighter->weaponsByATK)
            EXPECT_NE(weapon.get(), nullptr);
        EXPECT_FALSE(fighter->sprite.empty());
        EXPECT_FALSE(fighter->lockedSprite.empty());
        if (fighter != fighters_.front()) {
            EXPECT_GT(fighter->price1, 0);
            EXPECT_GT(fighter->price2, 0);
        }
    }
}

TEST_F(ItemDataTest, EverySlotOffersAChoiceAndEveryDesignAVariant) {
    for (const FighterDescription* fighter : fighters_) {
        for (const ELoadoutType type : kLoadoutTypes) {
            SCOPED_TRACE(fighter->id + " " + std::string(engine::EnumName(type)));
            // Two at least, since a single item would leave the player nothing to choose between.
            EXPECT_GE(items_->index().GetFightersItem(fighter->id, type).size(), 2u);
        }
    }
    for (const PlayerItem& item : items_->playerItems) {
        SCOPED_TRACE(item.id);
        // The lookup gives back one item per id. If two shared an id, at least one of them would
        // get the address of the other and fail here.
        EXPECT_EQ(&item, items_->GetItemByID(item.id)) << "ids are unique";
        EXPECT_NE(item.prefab.get(), nullptr);
        // From here on only designs shared by all fighters are checked; each needs a variant of
        // the same type for each fighter.
        if (!items_->IsTemplate(&item))
            continue;
        EXPECT_EQ(item.fighterID, "all");
        for (const FighterDescription* fighter : fighters_) {
            const PlayerItem* variant = items_->GetSubItem(fighter->id, item.id);
            ASSERT_NE(variant, nullptr) << fighter->id;
            EXPECT_EQ(variant->type, item.type);
        }
    }
    for (const ELoadoutType type : kLoadoutTypes) {
        const PlayerItem* icon = items_->index().GetDefaultIconItem(type);
        ASSERT_NE(icon, nullptr) << engine::EnumName(type);
        EXPECT_NE(icon->id.find("empty"), std::string::npos);
        for (const FighterDescription* fighter : fighters_) {
            // The icon is an ordinary entry of the item list, so the list offered to a fighter has
            // to filter it out, or an empty slot could be equipped like an item.
            const auto offered = items_->GetFightersItem(fighter->id);
            EXPECT_EQ(std::find(offered.begin(), offered.end(), icon), offered.end())
                << "an empty-slot icon is offered to " << fighter->id;
        }
    }
    // The first striker goes to striker1 and the second to striker0 on unlock.
    int autoStrikers = 0;
    for (const PlayerItem* striker : items_->index().GetItemsOfType(ELoadoutType::striker))
        autoStrikers += striker->autoEquipOnUnlock ? 1 : 0;
    // Exactly two, one for each striker slot; a third would have no free slot to go to.
    EXPECT_EQ(autoStrikers, 2);
}

TEST_F(ItemDataTest, PricesAndTextsCoverEveryLevel) {
    for (const PlayerItem* item : SavedLoadouts()) {
        SCOPED_TRACE(item->id);
        const LoadoutPriceItem* row = prices_->FindLoadoutPrice(item->id);
        ASSERT_NE(row, nullptr);
        EXPECT_FALSE(row->level0.empty());
        // Starting at 0 makes the level 2 price positive, and each later one must be strictly
        // higher. Level 1 has no price check here, only the level0 text above.
        int previous = 0;
        for (int level = 2; level <= 5; ++level) {
            EXPECT_GT(*row->LevelPrice(level), previous) << level;
            previous = *row->LevelPrice(level);
        }
        const UpgradeDescription* texts = prices_->FindLoadoutUpgrade(item->id);
        ASSERT_NE(texts, nullptr);
        // Texts are needed from level 1 on, one level earlier than the prices.
        for (int level = 1; level <= 5; ++level)
            EXPECT_FALSE(texts->LevelText(level)->empty()) << level;
    }
    for (const char* id : {"hp", "atk", "satk", "ldp"}) {
        SCOPED_TRACE(id);
        const auto* def = store_.Asset<FighterPropertyDef>(std::string("properties/") + id);
        EXPECT_EQ(def->id, id);
        // Without a positive maximum the price loop below would not run at all and the test would
        // pass without checking anything.
        ASSERT_GT(def->maxLevel, 0);
        const LoadoutPriceItem* row = prices_->FindPropertyPrice(id);
        ASSERT_NE(row, nullptr);
        // Unlike loadouts, properties are priced from level 1, and the prices need only be
        // positive, not rising.
        for (int level = 1; level <= def->maxLevel; ++level)
            EXPECT_GT(*row->LevelPrice(level), 0) << level;
    }
    for (const char* id : {"bomb", "superpower", "crazygun", "heal", "initialfire"}) {
        SCOPED_TRACE(id);
        const auto* upgrade = store_.Asset<PrincipleBuff>(std::string("upgrades/") + id);
        EXPECT_EQ(upgrade->id, id);
        ASSERT_FALSE(upgrade->LevelPrice.empty());
        // One price per level. A longer maximum would read past the prices, a shorter one would
        // leave some out of reach.
        EXPECT_EQ(upgrade->maxLevel, static_cast<int>(upgrade->LevelPrice.size()));
        for (const std::uint32_t price : upgrade->LevelPrice)
            EXPECT_GT(price, 0u);
    }
}

TEST(PriceTableTest, RowsReadTheirLevelKeysAndRefuseAnythingElse) {
    engine::test::TestWorld tw;
    engine::DataStore store(tw.world(), tw.persistentFolder());
    // The path given here is not opened; it is the text that error messages begin with, as the
    // first bad row checks.
    engine::LoadContext ctx(store, "assets/prices.json");

    LoadoutPriceItem row;
    ReadValue(nlohmann::json::parse(R"({"ID": "pod", "level0": "Lv 1-2", "level2": 300,
                                        "level50": 9})"),
              row, ctx);
    EXPECT_EQ(row.ID, "pod");
    EXPECT_EQ(row.level0, "Lv 1-2");
    // Three outcomes to keep apart: a level in the file gives its price, a level from 1 to 50 that
    // was left out gives 0, and a level outside that range gives nullopt.
    EXPECT_EQ(row.LevelPrice(1), 0); // left out
    EXPECT_EQ(row.LevelPrice(2), 300);
    EXPECT_EQ(row.LevelPrice(50), 9);
    EXPECT_EQ(row.LevelPrice(0), std::nullopt);
    EXPECT_EQ(row.LevelPrice(51), std::nullopt);

    UpgradeDescription texts;
    ReadValue(nlohmann::json::parse(R"({"ID": "pod", "level10": "max"})"), texts, ctx);
    // Texts stop at level 10, where prices go on to 50. Outside the range the result is a null
    // pointer, which has to be checked before it is read.
    EXPECT_EQ(*texts.LevelText(10), "max");
    EXPECT_EQ(texts.LevelText(11), nullptr);
    EXPECT_EQ(texts.LevelText(0), nullptr);

    const struct {
        const char* json;
        const char* error;
    } bad[] = {
        {R"({"level51": 1})",
         "assets/prices.json: /level51: unknown field 'level51' in LoadoutPriceItem"},
        {R"({"level02": 1})", "/level02: unknown field 'level02'"},
        {R"({"level": 1})", "/level: unknown field 'level'"},
        {R"({"level3": -5})", "/level3: a price must not be negative, got -5"},
        {R"({"level3": "300"})", "/level3: expected"},
        {R"({"ID": 7})", "/ID: expected"},
    };
    for (const auto& b : bad) {
        SCOPED_TRACE(b.json);
        try {
            LoadoutPriceItem refused;
            ReadValue(nlohmann::json::parse(b.json), refused, ctx);
            // Reached only when ReadValue did not throw. It records the failure without ending the
            // test, so the remaining rows are still tried.
            ADD_FAILURE() << "accepted";
        } catch (const engine::DataError& e) {
            // A partial match, so rows may give just the telling part of the message.
            EXPECT_NE(std::string(e.what()).find(b.error), std::string::npos) << e.what();
        }
    }
    try {
        // The key level0 is valid in a price row but not in a text row, so the two types must not
        // share one list of accepted keys.
        ReadValue(nlohmann::json::parse(R"({"level0": "no spawn text here"})"), texts, ctx);
        ADD_FAILURE() << "accepted";
    } catch (const engine::DataError& e) {
        EXPECT_NE(std::string(e.what()).find("unknown field 'level0' in UpgradeDescription"),
                  std::string::npos)
            << e.what();
    }
}

} // namespace
} // namespace Vexa
