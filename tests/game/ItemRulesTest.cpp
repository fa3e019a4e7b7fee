// The save record's item rules: forced equipping on unlock, equip levels within the LDP
// budget, item levels bought with gold, item lists, fighter properties, buy-able upgrades,
// fighter purchases, and ids the database does not know.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/FileSystem.h"
#include "game/buffs/PrincipleBuff.h"
#include "game/persistence/FighterDescription.h"
#include "game/persistence/GameDataModel.h"
#include "game/persistence/ItemDatabase.h"
#include "game/persistence/Prices.h"
#include "game/persistence/SaveLocation.h"
#include "tests/game/ItemFixtures.h"
#include "tests/support/SaveFolderScope.h"
#include "tests/support/TestWorld.h"

namespace Vexa {
namespace {

using StringList = GameDataModel::StringList;

using test::Entry;
using test::Ids;
using test::Item;

// Levels are written 1-based as in the price tables, so {3, 300} is stored at index 2. A level
// must be at least 1, because 0 would become a huge index after the cast.
LoadoutPriceItem PriceRow(std::string id, std::vector<std::pair<int, int>> levels) {
    LoadoutPriceItem row;
    row.ID = std::move(id);
    for (const auto& [level, price] : levels)
        row.levels[static_cast<std::size_t>(level - 1)] = price;
    return row;
}

// GoogleTest builds a new fixture for each test, but the table tests loop inside a single one.
// Their cases therefore share the world, log, database, prices and save file, and each case has to
// replace record_ and drop the old file itself.
class ItemRulesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The save folder is set before any record exists, because the records made here have
        // saving switched on.
        saveFolder_.Use(world_.persistentFolder());
        database_.AddItem(Item("taxi", ELoadoutType::fighter, "taxi"));
        database_.AddItem(Item("jet", ELoadoutType::fighter, "jet"));
        // shield_a is flagged for automatic equipping and shield_b is not. The unlock cases rely
        // on the difference: shield_b can occupy a slot beforehand, while shield_a is the one
        // being forced in.
        database_.AddItem(Item("shield_a", ELoadoutType::shield, "all", true));
        database_.AddItem(Item("shield_b", ELoadoutType::shield));
        for (const char* id : {"st1", "st2", "st3"})
            database_.AddItem(Item(id, ELoadoutType::striker, "all", true));
        database_.AddItem(Item("laser", ELoadoutType::magnet));
        // The two variants name "laser" as their parent, while taxi_magnet is bound to a fighter
        // but has no parent. That lets the list tests tell "belongs to one fighter" apart from "is
        // a variant of another item".
        database_.AddItem(Item("laser_taxi", ELoadoutType::magnet, "taxi", false, "laser"));
        database_.AddItem(Item("laser_jet", ELoadoutType::magnet, "jet", false, "laser"));
        database_.AddItem(Item("taxi_magnet", ELoadoutType::magnet, "taxi"));
        database_.AddItem(Item("pod", ELoadoutType::cargo));
        // These initial LDP values join the "ldp" property in the budget when the fighter is
        // selected. With "ldp" at 3, selecting taxi gives 3 + 1 = 4.
        database_.AddFighter("taxi", 1);
        database_.AddFighter("jet", 3);
        for (const char* id : {"hp", "atk", "satk"})
            database_.AddPropertyDef(id, 10);
        database_.AddPropertyDef("ldp", 20);
        // A price belongs to the level being reached, not the one being left: shield_a pays 100 to
        // go from 1 to 2 and 300 from 2 to 3. shield_b and "atk" have no row on purpose, for the
        // cases where an upgrade is free.
        prices_.LoadoutPrices = {PriceRow("shield_a", {{2, 100}, {3, 300}, {4, 700}, {5, 1500}})};
        prices_.PropertyPrices = {PriceRow("hp", {{1, 50}, {2, 80}, {10, 900}})};
        // The database is handed the address of the fixture's own member, so prices_ has to stay
        // in place for as long as prices are looked up.
        database_.SetPrices(&prices_);
        record_ = MakeRecord();
    }

    // Gives a record wired to the shared database, with saving enabled and taxi selected. It does
    // not unlock anything, not even taxi, so a test that needs owned items must fill unlockedItems
    // itself.
    std::unique_ptr<GameDataModel> MakeRecord() {
        auto record = std::make_unique<GameDataModel>();
        record->SetItemDatabase(&database_);
        record->CanSave(true);
        record->selectedFighter = "taxi";
        return record;
    }
    // Looks only at whether the file is there, so the answer covers everything since the last
    // ForgetFile(). It cannot tell one save from several.
    bool Saved() const { return test::SaveFileExists(); }
    void ForgetFile() const { test::RemoveSaveFile(); }
    std::string SavedText() const { return test::SaveFileText(); }
    // The item id in the fighter's slot; "" for no entry.
    std::string Installed(std::string_view fighter, ELoadoutSlot slot) {
        // This is not a pure read: the first request for a fighter creates and stores its record.
        // The entry's isEmpty flag is ignored, so an entry marked empty still reports its id, and
        // "?" stands for an entry that has no id at all.
        const auto entry = record_->GetFighterAssembly(fighter)->GetSlot(slot);
        return entry ? entry->itemID.value_or("?") : "";
    }

    // Before the world: its objects may save as they go away.
    test::SaveFolderScope saveFolder_;
    engine::test::TestWorld world_;
    MemoryItemDatabase database_;
    Prices prices_;
    // Declared after database_, which it points to, so that it is destroyed first and never
    // outlives it.
    std::unique_ptr<GameDataModel> record_;
};

// ---- Forced equipping ------------------------------------------------------------------------

TEST_F(ItemRulesTest, UnlockingAnAutoEquipItemFillsTheSlotsThatHaveNoEntry) {
    // `installed` uses the coding of Installed(), where "" means no entry. The equip level belongs
    // to the item being unlocked, which may not be the one installed: a fighter who keeps shield_b
    // is expected to have level 0 for shield_a.
    struct Expect {
        const char* fighter;
        ELoadoutSlot slot;
        const char* installed;
        int equipLevel; // of the unlocked item in that fighter's slot
    };
    // `logged` and `notLogged` hold text to search for in the log. The odd spellings repeat the
    // messages as the record writes them, so correcting them only here would make the `logged`
    // checks fail and the `notLogged` checks pass without testing anything.
    const struct {
        const char* name;
        StringList unlocked;
        std::function<void(GameDataModel&)> prepare;
        const char* unlock;
        std::vector<Expect> expect;
        std::vector<const char*> logged;
        std::vector<const char*> notLogged;
    } cases[] = {
        {"a shield goes to the fighter without one",
         {"taxi", "jet", "shield_b"},
         [](GameDataModel& r) {
             // Filling jet's slot beforehand leaves taxi as the only fighter without a shield.
             // SetAssembly accepts this because jet is in the case's unlocked list; it refuses a
             // record that names a locked fighter.
             auto jet = r.GetFighterAssembly("jet");
             jet->SetSlot(ELoadoutSlot::shield, Entry("shield_b", ELoadoutSlot::shield));
             // An ASSERT inside a lambda leaves only the lambda. The failure is recorded, but the
             // case still runs on to the unlock.
             ASSERT_TRUE(r.SetAssembly("jet", jet));
         },
         "shield_a",
         {{"taxi", ELoadoutSlot::shield, "shield_a", 1},
          {"jet", ELoadoutSlot::shield, "shield_b", 0}},
         {"figher taxi slot shield not equip enything, force equip shield_a"},
         {"figher jet"}},
        {"an entry marked empty still counts as one",
         {"taxi", "jet"},
         [](GameDataModel& r) {
             // The record is created now, so this edits the stored one.
             r.GetFighterAssembly("taxi")->SetSlot(ELoadoutSlot::shield,
                                                   Entry("shield_b", ELoadoutSlot::shield, true));
         },
         "shield_a",
         {{"taxi", ELoadoutSlot::shield, "shield_b", 0},
          {"jet", ELoadoutSlot::shield, "shield_a", 1}},
         {"figher jet slot shield not equip enything, force equip shield_a"},
         {"figher taxi"}},
        {"the first striker goes to striker1",
         {"taxi", "jet"},
         nullptr,
         "st1",
         {{"taxi", ELoadoutSlot::striker1, "st1", 1}, {"taxi", ELoadoutSlot::striker0, "", 0}},
         {"first unlocked stiker: figher taxi slot striker1 not equip enything, force equip st1",
          "first unlocked stiker: figher jet slot striker1 not equip enything, force equip st1"},
         {"second unlocked"}},
        {"the second striker goes to striker0",
         {"taxi", "jet", "st1"},
         [](GameDataModel& r) {
             // st1 is already in the unlocked list, so st2 counts as the second striker and is
             // meant for striker0. Assigning the list directly equips nothing, which is why st1
             // has to be put into taxi's striker1 by hand, while jet is left without it.
             auto taxi = r.GetFighterAssembly("taxi");
             taxi->SetSlot(ELoadoutSlot::striker1, Entry("st1", ELoadoutSlot::striker1));
             ASSERT_TRUE(r.SetAssembly("taxi", taxi));
         },
         "st2",
         {{"taxi", ELoadoutSlot::striker0, "st2", 1},
          {"taxi", ELoadoutSlot::striker1, "st1", 0},
          // jet never got the first: the second still only goes to striker0.
          {"jet", ELoadoutSlot::striker0, "st2", 1},
          {"jet", ELoadoutSlot::striker1, "", 0}},
         {"second unlocked stiker: figher taxi slot striker0 not equip enything, force equip st2"},
         {"first unlocked"}},
        {"the third striker is forced nowhere",
         {"taxi", "jet", "st1", "st2"},
         nullptr,
         "st3",
         {{"taxi", ELoadoutSlot::striker0, "", 0}, {"taxi", ELoadoutSlot::striker1, "", 0}},
         {},
         {"stiker"}},
        {"a locked fighter's new record takes the item in place",
         {"taxi"},
         nullptr,
         "shield_a",
         {{"jet", ELoadoutSlot::shield, "shield_a", 1}},
         {"figher jet slot shield not equip enything, force equip shield_a"},
         {}},
        {"a locked fighter's stored record refuses it",
         {"taxi"},
         [](GameDataModel& r) { r.GetFighterAssembly("jet"); },
         "shield_a",
         // SetAssembly refuses a record naming the locked fighter; the equip level still rises.
         {{"jet", ELoadoutSlot::shield, "", 1}, {"taxi", ELoadoutSlot::shield, "shield_a", 1}},
         {"figher jet slot shield not equip enything, force equip shield_a"},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The log belongs to the world and outlives a case. Without clearing it, a line from an
        // earlier case could satisfy `logged` or break `notLogged`.
        world_.log().Clear();
        record_ = MakeRecord();
        // Assigned directly rather than through UnlockItem, so that no forced equipping happens
        // during setup. It must come before prepare, whose SetAssembly calls depend on the
        // fighters being unlocked.
        record_->unlockedItems = c.unlocked;
        if (c.prepare)
            c.prepare(*record_);
        // Dropped after prepare, so the file found below can only come from UnlockItem.
        ForgetFile();
        EXPECT_TRUE(record_->UnlockItem(c.unlock));
        EXPECT_TRUE(Saved());
        for (const Expect& e : c.expect) {
            SCOPED_TRACE(std::string(e.fighter) + " " + std::string(engine::EnumName(e.slot)));
            EXPECT_EQ(Installed(e.fighter, e.slot), e.installed);
            EXPECT_EQ(record_->GetItemEquipLevel(c.unlock, e.fighter, e.slot), e.equipLevel);
        }
        for (const char* line : c.logged)
            EXPECT_TRUE(world_.log().Contains(line)) << line;
        for (const char* text : c.notLogged)
            EXPECT_FALSE(world_.log().Contains(text)) << text;
    }
}

// ---- Equip levels and the LDP budget ---------------------------------------------------------

TEST_F(ItemRulesTest, EquipLevelsStayWithinTheItemLevelAndTheBudgetFundsWhatItCan) {
    // taxi carries shield_a and taxi_magnet; the budget is "ldp" + the selected fighter's own.
    const struct {
        const char* name;
        int ldp;
        const char* selected;
        int shieldLevel, shieldEquip, shieldEffective;
        int magnetEquip, magnetEffective;
        std::function<bool(GameDataModel&)> change;
        bool accepted;
        int equipAfter, effectiveAfter;
    } cases[] = {
        {"above the item level stores the item level", 2, "taxi", 3, 1, 1, 0, 0,
         [](auto& r) { return r.SetItemEquipLevel("shield_a", 9, "taxi", ELoadoutSlot::shield); },
         true, 3, 3},
        {"below 0 stores 0", 2, "taxi", 3, 2, 2, 0, 0,
         [](auto& r) { return r.SetItemEquipLevel("shield_a", -2, "taxi", ELoadoutSlot::shield); },
         true, 0, 0},
        {"a raise within the budget is funded", 3, "taxi", 5, 1, 1, 3, 2,
         [](auto& r) { return r.AddItemEquipLevel("taxi", "shield_a", ELoadoutSlot::shield); },
         true, 2, 2},
        {"a raise with the budget spent is not", 3, "taxi", 5, 1, 1, 3, 3,
         [](auto& r) { return r.AddItemEquipLevel("taxi", "shield_a", ELoadoutSlot::shield); },
         true, 2, 1},
        {"the selected fighter's own LDP counts", 0, "jet", 5, 1, 1, 3, 1,
         [](auto& r) { return r.AddItemEquipLevel("taxi", "shield_a", ELoadoutSlot::shield); },
         true, 2, 2},
        {"a selected fighter without a description brings nothing", 3, "ghost", 5, 1, 1, 3, 2,
         [](auto& r) { return r.AddItemEquipLevel("taxi", "shield_a", ELoadoutSlot::shield); },
         true, 2, 1},
        {"lowering pulls the effective level down", 9, "taxi", 5, 3, 3, 0, 0,
         [](auto& r) { return r.SetItemEquipLevel("shield_a", 1, "taxi", ELoadoutSlot::shield); },
         true, 1, 1},
        {"sub at 0 stays 0", 9, "taxi", 5, 0, 0, 0, 0,
         [](auto& r) { return r.SubItemEquipLevel("taxi", "shield_a", ELoadoutSlot::shield); },
         true, 0, 0},
        {"the wrong slot is refused", 9, "taxi", 5, 1, 1, 0, 0,
         [](auto& r) { return r.AddItemEquipLevel("taxi", "shield_a", ELoadoutSlot::magnet); },
         false, 1, 1},
        {"a variant is not offered, its design is", 9, "taxi", 5, 1, 1, 0, 0,
         [](auto& r) { return r.AddItemEquipLevel("taxi", "laser_taxi", ELoadoutSlot::magnet); },
         false, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        record_ = MakeRecord();
        // laser_taxi is unlocked here so that the last case is refused for being a variant and not
        // for being locked. taxi must be in the list for SetAssembly below to accept its record.
        record_->unlockedItems = StringList{"taxi", "jet", "shield_a", "taxi_magnet", "laser_taxi"};
        record_->selectedFighter = c.selected;
        // Writes 0 first, so that the case's value is not the first write to this property.
        record_->SetPropertyValue("ldp", 0);
        record_->SetPropertyValue("ldp", c.ldp);
        // Both items have to be installed, since the LDP totals checked at the end are sums over
        // the items the fighter carries.
        auto taxi = record_->GetFighterAssembly("taxi");
        taxi->SetSlot(ELoadoutSlot::shield, Entry("shield_a", ELoadoutSlot::shield));
        taxi->SetSlot(ELoadoutSlot::magnet, Entry("taxi_magnet", ELoadoutSlot::magnet));
        ASSERT_TRUE(record_->SetAssembly("taxi", taxi));
        // The starting levels are written straight into the item's data, past the limits that
        // SetItemEquipLevel applies. A case can thus begin from exactly the state it describes,
        // and only `change` goes through the rules under test.
        auto shield = record_->GetItemPropertyData("shield_a");
        shield->level = c.shieldLevel;
        shield->SetEquipLevel("taxi", c.shieldEquip, ELoadoutSlot::shield);
        shield->SetEffectiveEquipLevel("taxi", c.shieldEffective, ELoadoutSlot::shield);
        record_->SetItemPropertyData("shield_a", shield);
        auto magnet = record_->GetItemPropertyData("taxi_magnet");
        // Fixed at 5 so that the magnet's equip levels, up to 3 in the table, stay within its own
        // item level.
        magnet->level = 5;
        magnet->SetEquipLevel("taxi", c.magnetEquip, ELoadoutSlot::magnet);
        magnet->SetEffectiveEquipLevel("taxi", c.magnetEffective, ELoadoutSlot::magnet);
        record_->SetItemPropertyData("taxi_magnet", magnet);

        EXPECT_EQ(c.change(*record_), c.accepted);
        EXPECT_EQ(record_->GetItemEquipLevel("shield_a", "taxi", ELoadoutSlot::shield),
                  c.equipAfter);
        EXPECT_EQ(record_->GetItemEffectiveEquipLevel("shield_a", "taxi", ELoadoutSlot::shield),
                  c.effectiveAfter);
        // The used LDP counts requested levels and may exceed the budget. In the case with the
        // budget spent it is 2 + 3 = 5 against a budget of 4, while the effective total stays at 1
        // + 3 = 4.
        EXPECT_EQ(record_->GetUsedLDP("taxi"), c.equipAfter + c.magnetEquip);
        EXPECT_EQ(record_->GetEffectiveUsedLDP("taxi"), c.effectiveAfter + c.magnetEffective);
    }
}

// ---- Item levels -----------------------------------------------------------------------------

TEST_F(ItemRulesTest, ItemLevelsAreBoughtWithGoldUpToFive) {
    // Each price is that of the next level: from 2 to 3 takes 300, so 299 gold changes nothing and
    // 300 leaves 0. Level 5 is a fixed ceiling, which the row with maxLevel 7 shows by keeping
    // both its level and its gold.
    const struct {
        const char* name;
        const char* item;
        int level, maxLevel;
        std::uint32_t gold;
        int levelAfter;
        std::uint32_t goldAfter;
    } cases[] = {
        {"299 gold for 300", "shield_a", 2, 5, 299, 2, 299},
        {"300 gold for 300", "shield_a", 2, 5, 300, 3, 0},
        {"level 1 costs level2", "shield_a", 1, 5, 150, 2, 50},
        {"level 5 takes nothing", "shield_a", 5, 5, 5000, 5, 5000},
        {"level 5 ends it whatever maxLevel says", "shield_a", 5, 7, 5000, 5, 5000},
        {"no price row costs nothing", "shield_b", 1, 5, 0, 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        record_ = MakeRecord();
        auto data = record_->GetItemPropertyData(c.item);
        data->level = c.level;
        data->maxLevel = c.maxLevel;
        record_->SetItemPropertyData(c.item, data);
        record_->gold = c.gold;
        // Removes any file left by the previous case or the setup, so that Saved() answers for
        // AddItemLevel alone.
        ForgetFile();

        record_->AddItemLevel(c.item);

        EXPECT_EQ(record_->GetItemPropertyData(c.item)->level, c.levelAfter);
        EXPECT_EQ(record_->gold, c.goldAfter);
        // Judged by the level and not by the gold spent, because an upgrade without a price row
        // costs nothing and must still be saved.
        const bool bought = c.levelAfter > c.level;
        EXPECT_EQ(Saved(), bought);
        if (bought) {
            EXPECT_NE(SavedText().find("\"gold\":" + std::to_string(c.goldAfter)),
                      std::string::npos);
            // The search text relies on the file having no spaces and on "level" being the first
            // field of the item's object. Finding the gold and the level in the same file shows
            // that they were stored together.
            EXPECT_NE(SavedText().find("\"" + std::string(c.item) +
                                       "\":{\"level\":" + std::to_string(c.levelAfter)),
                      std::string::npos);
        }
    }
}

TEST_F(ItemRulesTest, UpgradePricesAndTheMaxLevel) {
    // No data was set for shield_a, so it counts as a new entry at level 1 and the price is that
    // of level 2.
    EXPECT_EQ(record_->GetLoadoutUpgradePrice("shield_a"), 100u);
    EXPECT_EQ(record_->GetLoadoutUpgradePrice("shield_b"), 0u);
    EXPECT_EQ(record_->GetLoadoutUpgradePrice(""), 0u);
    // A level read from a file past the table has no price field.
    record_->FillFromStoredText(R"({"itemPropertyDatas":{"shield_a":{"level":50}}})");
    EXPECT_EQ(record_->GetLoadoutUpgradePrice("shield_a"), 0u);

    // Level 5 does have a price, 1500, so the refusal comes from the item's own maxLevel of 4 and
    // not from a missing price.
    record_->FillFromStoredText(R"({"itemPropertyDatas":{"shield_a":{"level":4,"maxLevel":4}}})");
    EXPECT_FALSE(record_->ItemCanUpgrade("shield_a"));
    EXPECT_TRUE(record_->ItemCanUpgrade("shield_b")); // a new entry: 1 of 5
    EXPECT_FALSE(record_->ItemCanUpgrade(""));
}

// ---- Lists -----------------------------------------------------------------------------------

TEST_F(ItemRulesTest, ListsByTypeAndSlot) {
    record_->unlockedItems = StringList{"taxi", "laser", "laser_jet", "taxi_magnet", "pod"};
    // "laser" is open to all fighters and taxi_magnet belongs to taxi, so both are listed.
    // laser_jet is unlocked too, but as a variant it is missing even from jet's list below, where
    // its design appears instead.
    EXPECT_EQ(Ids(record_->GetAllItems("taxi", ELoadoutType::magnet)),
              (StringList{"laser", "taxi_magnet"}));
    EXPECT_EQ(Ids(record_->GetAllItems("jet", ELoadoutType::magnet)), StringList{"laser"});
    EXPECT_EQ(Ids(record_->GetAvailableItems("taxi", ELoadoutType::shield)), StringList{});
    EXPECT_EQ(Ids(record_->GetAllItems("taxi", ELoadoutSlot::magnet)),
              (StringList{"laser", "taxi_magnet"}));
    // A slot value past `fighter` lists the cargo items.
    EXPECT_EQ(Ids(record_->GetAvailableItems("taxi", static_cast<ELoadoutSlot>(12))),
              StringList{"pod"});
    EXPECT_EQ(Ids(record_->GetAllItems("taxi", ELoadoutSlot::fighter)), StringList{"taxi"});

    // Every unlocked item of the type, variants included, then the level's pick-ups once each.
    const PlayerItem* shieldB = database_.GetItemByID("shield_b");
    const PlayerItem* laser = database_.GetItemByID("laser");
    // Each pick-up tests something: shield_b comes twice to check that it is listed once, pod has
    // another type and must be filtered out, and laser is both unlocked and picked up. No shield
    // is unlocked, so shield_b in the last list can only come from here.
    database_.SetPickedItems({shieldB, laser, database_.GetItemByID("pod"), shieldB});
    EXPECT_EQ(Ids(record_->GetUnlockedItems(ELoadoutType::magnet, false)),
              (StringList{"laser", "laser_jet", "taxi_magnet"}));
    EXPECT_EQ(Ids(record_->GetUnlockedItems(ELoadoutType::shield, true)), StringList{"shield_b"});
}

TEST_F(ItemRulesTest, EquippedItemsAndTemplates) {
    record_->unlockedItems = StringList{"taxi", "laser", "shield_a"};
    // This first request creates and stores taxi's record, so the slots set below change the
    // stored one and no SetAssembly call is needed.
    auto taxi = record_->GetFighterAssembly("taxi");
    taxi->SetSlot(ELoadoutSlot::magnet, Entry("laser", ELoadoutSlot::magnet));
    taxi->SetSlot(ELoadoutSlot::shield, Entry("shield_a", ELoadoutSlot::shield, true));
    // The database has no "ghost", so this slot has an entry but no item, and GetEquipedItem
    // answers null just as it does for the thruster slot without an entry. The shield entry marked
    // empty is still resolved to its item.
    taxi->SetSlot(ELoadoutSlot::cargo, Entry("ghost", ELoadoutSlot::cargo));

    EXPECT_EQ(record_->GetEquipedItem("taxi", ELoadoutSlot::magnet),
              database_.GetItemByID("laser"));
    EXPECT_EQ(record_->GetEquipedItem("taxi", ELoadoutSlot::shield)->id, "shield_a");
    EXPECT_EQ(record_->GetEquipedItem("taxi", ELoadoutSlot::thruster), nullptr);
    EXPECT_EQ(record_->GetEquipedItem("taxi", ELoadoutSlot::cargo), nullptr);

    auto prefab = world_->CreateDetached("PodTemplate");
    PlayerItem pod = Item("pod2", ELoadoutType::cargo);
    // The item keeps a plain pointer and GetItemID looks it up by that address, so the local
    // `prefab` has to stay alive until the lookups are done.
    pod.prefab = prefab.get();
    database_.AddItem(pod);
    EXPECT_EQ(record_->GetItemID(prefab.get()), "pod2");
    auto other = world_->CreateDetached("Other");
    EXPECT_EQ(record_->GetItemID(other.get()), "");
    EXPECT_EQ(record_->GetItemID(nullptr), "");
}

TEST_F(ItemRulesTest, NewMarksOfVariantsAndLoadouts) {
    // Goes through UnlockItem because that is what marks the item as new; assigning unlockedItems
    // would leave no mark.
    record_->UnlockItem("laser");
    EXPECT_TRUE(record_->IsItemNew("laser_taxi")); // a variant asks for its design
    EXPECT_TRUE(record_->IsNewLoadoutInType(ELoadoutType::magnet));
    EXPECT_TRUE(record_->HasAnyNewLoadouts());
    record_->RemoveItemFromNew("laser");

    // A fighter or a variant marked new is no new loadout.
    record_->newItems = StringList{"jet", "laser_jet"};
    EXPECT_TRUE(record_->HasAnyNewItems());
    EXPECT_FALSE(record_->HasAnyNewLoadouts());
    // The question by type does count a variant: laser_jet is a magnet, so this is true although
    // HasAnyNewLoadouts has just answered false for the same list.
    EXPECT_TRUE(record_->IsNewLoadoutInType(ELoadoutType::magnet));
}

// ---- Fighter properties ----------------------------------------------------------------------

TEST_F(ItemRulesTest, PropertyLevelsAreBoughtUpToTheirMaximum) {
    // The price is that of the level reached: hp from 1 to 2 costs 80, so 100 gold leaves 20 and
    // 79 is too little. A property without an entry pays the level 1 price of 50 and ends at 1.
    // "luck" has no definition and so rises past 10, the limit that stops hp.
    const struct {
        const char* name;
        const char* property;
        std::optional<int> value; // none: no entry yet
        std::uint32_t gold;
        PurchaseResult result;
        int valueAfter;
        std::uint32_t goldAfter;
    } cases[] = {
        {"at the maximum nothing is taken", "hp", 10, 5000, PurchaseResult::atMaximum, 10, 5000},
        {"the next level's price", "hp", 1, 100, PurchaseResult::bought, 2, 20},
        {"too little gold", "hp", 1, 79, PurchaseResult::notEnoughCurrency, 1, 79},
        {"a new entry is priced from level 1", "hp", std::nullopt, 50, PurchaseResult::bought, 1,
         0},
        {"no price row costs nothing", "atk", 3, 7, PurchaseResult::bought, 4, 7},
        {"without a definition there is no maximum", "luck", 30, 7, PurchaseResult::bought, 31, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        record_ = MakeRecord();
        // With no value, both writes are skipped so that the purchase itself meets a property
        // without an entry.
        if (c.value) {
            record_->SetPropertyValue(c.property, 0);
            record_->SetPropertyValue(c.property, *c.value);
        }
        record_->gold = c.gold;
        ForgetFile();
        EXPECT_EQ(record_->IncreasePropertyValue(c.property), c.result);
        EXPECT_EQ(record_->GetPropertyValue(c.property), c.valueAfter);
        EXPECT_EQ(record_->gold, c.goldAfter);
        EXPECT_EQ(Saved(), c.result == PurchaseResult::bought);
    }
    // The log is not cleared between these cases, so the warning from the "luck" case can still be
    // found after the loop.
    EXPECT_TRUE(
        world_.log().Contains(engine::LogLevel::Warning, "no definition of fighter property luck"));
}

// ---- Buy-able upgrades and fighters ----------------------------------------------------------

TEST_F(ItemRulesTest, UpgradeCountsAreBoughtWhileTheListLasts) {
    PrincipleBuff bomb;
    bomb.id = "bomb";
    // The current count is the index of the next price: 0 pays 100 and 1 pays 250, which leaves 50
    // of 300 gold. At count 2 the list is used up and nothing is taken. A count of -3 is treated
    // as 0, so it pays 100 and becomes 1, not -2.
    bomb.LevelPrice = {100, 250};
    const struct {
        const char* name;
        int level;
        std::uint32_t gold;
        PurchaseResult result;
        int levelAfter;
        std::uint32_t goldAfter;
    } cases[] = {
        {"too little gold", 0, 99, PurchaseResult::notEnoughCurrency, 0, 99},
        {"the first count", 0, 100, PurchaseResult::bought, 1, 0},
        {"the price of the next count", 1, 300, PurchaseResult::bought, 2, 50},
        {"the list's length is the maximum", 2, 1000, PurchaseResult::atMaximum, 2, 1000},
        {"a negative count counts as none", -3, 100, PurchaseResult::bought, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        record_ = MakeRecord();
        record_->SetPrincipleBuffLevel("bomb", c.level);
        record_->gold = c.gold;
        ForgetFile();
        EXPECT_EQ(record_->BuyPrincipleBuffLevel(bomb), c.result);
        EXPECT_EQ(record_->GetPrincipleBuffLevel("bomb"), c.levelAfter);
        EXPECT_EQ(record_->gold, c.goldAfter);
        EXPECT_EQ(Saved(), c.result == PurchaseResult::bought);
        if (c.result == PurchaseResult::bought) {
            // The raised count is in the one save that took the gold.
            EXPECT_NE(SavedText().find("\"bomb\":{\"level\":" + std::to_string(c.levelAfter)),
                      std::string::npos);
        }
    }
}

TEST_F(ItemRulesTest, AFighterIsBoughtWithBothPricesTogether) {
    // The prices come from this description, price1 in gold and price2 in diamonds, while
    // ownership is looked up by its id, which therefore has to match the "jet" item in the
    // database.
    FighterDescription jet;
    jet.id = "jet";
    jet.price1 = 3000;
    jet.price2 = 20;
    // Either both currencies are taken or neither: with 5000 gold and 19 diamonds the gold stays
    // untouched. An owned fighter answers notForSale even when there is plenty of both.
    const struct {
        const char* name;
        bool owned;
        std::uint32_t gold, diamond;
        PurchaseResult result;
        std::uint32_t goldAfter, diamondAfter;
    } cases[] = {
        {"enough gold, too few diamonds", false, 5000, 19, PurchaseResult::notEnoughCurrency, 5000,
         19},
        {"enough diamonds, too little gold", false, 2999, 50, PurchaseResult::notEnoughCurrency,
         2999, 50},
        {"both", false, 3000, 25, PurchaseResult::bought, 0, 5},
        {"already owned", true, 9000, 90, PurchaseResult::notForSale, 9000, 90},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        record_ = MakeRecord();
        record_->unlockedItems = c.owned ? StringList{"taxi", "jet"} : StringList{"taxi"};
        record_->gold = c.gold;
        record_->diamond = c.diamond;
        ForgetFile();
        EXPECT_EQ(record_->PurchaseFighter(jet), c.result);
        EXPECT_EQ(record_->gold, c.goldAfter);
        EXPECT_EQ(record_->diamond, c.diamondAfter);
        // jet stays locked only where it was neither owned before nor bought now; the two failed
        // purchases must not unlock it.
        EXPECT_EQ(record_->IsItemLocked("jet"), !c.owned && c.result != PurchaseResult::bought);
        EXPECT_EQ(Saved(), c.result == PurchaseResult::bought);
        if (c.result == PurchaseResult::bought) {
            EXPECT_TRUE(record_->IsItemNew("jet"));
        }
    }
}

// ---- Ids the database does not know ----------------------------------------------------------

TEST_F(ItemRulesTest, UnknownIdsFromASaveAreNeitherNewNorAvailable) {
    // Puts the unknown id "ghost" in three places at once: the unlocked list, the new list and
    // taxi's shield slot. The checks below ask about each of them.
    record_->FillFromStoredText(
        R"({"unlockedItems":["taxi","ghost"],"newItems":["ghost"],)"
        R"("fighterAssemblies":{"taxi":{"itemEquipments":{"fighter":{"itemID":"taxi",)"
        R"("slot":8,"equipLevel":0,"isEmpty":false},"shield":{"itemID":"ghost","slot":3,)"
        R"("equipLevel":0,"isEmpty":false}}}}})");
    // Makes sure that the entry survived loading. Otherwise the null from GetEquipedItem below
    // would only mean an empty slot and say nothing about unknown ids.
    ASSERT_TRUE(record_->GetFighterAssembly("taxi")->GetSlot(ELoadoutSlot::shield));
    EXPECT_FALSE(record_->HasAnyNewItems());
    EXPECT_FALSE(record_->HasAnyNewLoadouts());
    EXPECT_FALSE(record_->IsItemNew("ghost"));
    EXPECT_EQ(record_->GetEquipedItem("taxi", ELoadoutSlot::shield), nullptr);
    EXPECT_FALSE(record_->SetItemEquipLevel("ghost", 1, "taxi", ELoadoutSlot::shield));
    EXPECT_EQ(record_->GetUsedLDP("taxi"), 0);

    // Unlocking one saves and answers as for any other id, without marking or equipping.
    ForgetFile();
    EXPECT_TRUE(record_->UnlockItem("phantom_reward"));
    EXPECT_TRUE(Saved());
    EXPECT_FALSE(record_->IsItemLocked("phantom_reward"));
    // phantom_reward was not added, and the unknown "ghost" is still stored. Unknown ids are
    // passed over when the questions are answered, not removed from the record.
    EXPECT_EQ(*record_->newItems, StringList{"ghost"});
    // Both unknown ids are in the unlocked list by now, yet neither is offered for a slot.
    EXPECT_TRUE(Ids(record_->GetAvailableItems("taxi", ELoadoutSlot::shield)).empty());
}

} // namespace
} // namespace Vexa
