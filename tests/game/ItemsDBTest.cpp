// The item database and its index: look-ups by id and template, design families and their
// variants, the items each fighter can use, and keeping the index in step with the list.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/persistence/PlayerItemsDB.h"
#include "tests/support/TestWorld.h"

namespace Vexa {
namespace {

using Ids = std::vector<std::string>;

// Only these four fields are set; the rest keep the defaults of PlayerItem. An empty parentID
// marks an item that is not a variant, which is what the look-ups for fighters sort by.
PlayerItem Item(std::string id, ELoadoutType type, std::string fighterID,
                std::string parentID = "") {
    PlayerItem item;
    item.id = std::move(id);
    item.type = type;
    item.fighterID = std::move(fighterID);
    item.parentID = std::move(parentID);
    return item;
}

// Keeps order and repeats, so a comparison with the result checks the sequence of the list as well
// as its contents. Entries are dereferenced unchecked, so the list must hold no null.
Ids IdsOf(PlayerItemIndex::ItemList items) {
    Ids ids;
    for (const PlayerItem* item : items)
        ids.push_back(item->id);
    return ids;
}

class ItemsDBTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Positions count here: other tests reach entries by number, such as 6 for shield_taxi, 7
        // for the shield "shield_all" and 9 for its cargo duplicate. Add new items at the end, or
        // adjust those numbers.
        db_.playerItems = {
            Item("taxi", ELoadoutType::fighter, "taxi"), Item("jet", ELoadoutType::fighter, "jet"),
            Item("laser", ELoadoutType::striker, "all"),
            // An "empty" variant is never chosen, even when it comes first.
            Item("laser_empty_taxi", ELoadoutType::striker, "taxi", "laser"),
            Item("laser_taxi", ELoadoutType::striker, "taxi", "laser"),
            Item("laser_taxi_b", ELoadoutType::striker, "taxi", "laser"),
            Item("shield_taxi", ELoadoutType::shield, "taxi"),
            Item("shield_all", ELoadoutType::shield, "all"),
            Item("jet_magnet", ELoadoutType::magnet, "jet"),
            Item("shield_all", ELoadoutType::cargo, "all"), // a duplicate id: the first wins
        };
    }

    engine::test::TestWorld world_;
    PlayerItemsDB db_;
};

TEST_F(ItemsDBTest, LookUpsTakeTheFirstMatchInListOrder) {
    ASSERT_NE(db_.GetItemByID("shield_all"), nullptr);
    EXPECT_EQ(db_.GetItemByID("shield_all")->type, ELoadoutType::shield);
    EXPECT_EQ(db_.GetItemByID("nothing"), nullptr);
    // Has to come before the next call, because that one does log: a miss is silent by default and
    // reported as an error when false is passed.
    EXPECT_FALSE(world_.log().Contains("not found"));
    EXPECT_EQ(db_.GetItemByID("nothing", false), nullptr);
    EXPECT_TRUE(world_.log().Contains(engine::LogLevel::Error, "nothing not found."));

    // Three variants fit. Entry 3 is passed over as an "empty" one, so entry 4 wins over entry 5.
    EXPECT_EQ(db_.GetSubItem("taxi", "laser")->id, "laser_taxi");
    EXPECT_EQ(db_.GetSubItem("jet", "laser"), nullptr);
    EXPECT_EQ(db_.GetSubItem("taxi", "shield_all"), nullptr);
    // Being a template follows from other items naming this id as their parent, not from a flag on
    // the item itself.
    EXPECT_TRUE(db_.IsTemplate(db_.GetItemByID("laser")));
    EXPECT_FALSE(db_.IsTemplate(db_.GetItemByID("laser_taxi")));
    EXPECT_FALSE(db_.IsTemplate(nullptr));
}

TEST_F(ItemsDBTest, AFighterSeesItsOwnItemsAndTheSharedOnesButNoVariants) {
    // Own and shared items come interleaved in list order, not own items first. Both entries
    // called "shield_all" appear, since this look-up does not merge equal ids, while the three
    // laser variants are left out.
    EXPECT_EQ(IdsOf(db_.GetFightersItem("taxi")),
              (Ids{"taxi", "laser", "shield_taxi", "shield_all", "shield_all"}));
    EXPECT_EQ(IdsOf(db_.GetFightersItem("jet")),
              (Ids{"jet", "laser", "shield_all", "jet_magnet", "shield_all"}));
    // A fighter without items of its own, and "all" itself, get the shared items.
    EXPECT_EQ(IdsOf(db_.GetFightersItem("ghost")), (Ids{"laser", "shield_all", "shield_all"}));
    EXPECT_EQ(IdsOf(db_.GetFightersItem("all")), (Ids{"laser", "shield_all", "shield_all"}));

    const PlayerItemIndex& index = db_.index();
    EXPECT_EQ(IdsOf(index.GetFightersItem("taxi", ELoadoutType::shield)),
              (Ids{"shield_taxi", "shield_all"}));
    // Unlike the look-up by fighter, the look-up by type keeps the variants.
    EXPECT_EQ(IdsOf(index.GetItemsOfType(ELoadoutType::striker)),
              (Ids{"laser", "laser_empty_taxi", "laser_taxi", "laser_taxi_b"}));
    // Types outside the declared ones have no lists.
    EXPECT_TRUE(index.GetItemsOfType(static_cast<ELoadoutType>(42)).empty());
    // With 42 above, this covers both sides of the range: a negative type must not be used as a
    // position either.
    EXPECT_TRUE(index.GetFightersItem("taxi", static_cast<ELoadoutType>(-1)).empty());
}

TEST_F(ItemsDBTest, TemplatesAndEmptySlotIcons) {
    auto shieldTemplate = world_->CreateDetached("Shield");
    auto other = world_->CreateDetached("Other");
    db_.playerItems[6].prefab = shieldTemplate.get();
    db_.playerItems[7].prefab = shieldTemplate.get();
    db_.playerItems[7].isIconForDefault = true;
    db_.playerItems[9].isIconForDefault = true;
    // Prefabs and icon flags were changed inside existing entries, which alters neither the buffer
    // nor the length of the list.
    db_.Reindex();

    // Entries 6 and 7 share the prefab, so the first in list order is returned.
    EXPECT_EQ(db_.GetItemByPrefab(shieldTemplate.get())->id, "shield_taxi");
    EXPECT_EQ(db_.GetItemByPrefab(other.get()), nullptr);
    EXPECT_EQ(db_.GetItemByPrefab(nullptr), nullptr);
    // Comparing addresses shows that the index points into the list itself. Entry 6 is a shield
    // too, but without the flag it is passed over.
    EXPECT_EQ(db_.index().GetDefaultIconItem(ELoadoutType::shield), &db_.playerItems[7]);
    EXPECT_EQ(db_.index().GetDefaultIconItem(ELoadoutType::cargo), &db_.playerItems[9]);
    EXPECT_EQ(db_.index().GetDefaultIconItem(ELoadoutType::magnet), nullptr);
}

TEST_F(ItemsDBTest, TheIndexFollowsTheList) {
    // The look-up before the change gives the index a chance to be built over the old ten items,
    // so the next one has to notice the eleventh.
    ASSERT_EQ(db_.GetItemByID("rescue"), nullptr);
    db_.playerItems.push_back(Item("rescue", ELoadoutType::rescurer, "all"));
    ASSERT_NE(db_.GetItemByID("rescue"), nullptr);
    // Growing the vector may move its items, so the pointer must lead into the present buffer.
    EXPECT_EQ(db_.GetItemByID("rescue"), &db_.playerItems.back());

    // Another list of the same length is another buffer.
    std::vector<PlayerItem> replacement = {Item("a", ELoadoutType::cargo, "all")};
    // Padding to the same eleven items, one "a" and ten "b", keeps the length from giving the
    // change away.
    replacement.resize(db_.playerItems.size(), Item("b", ELoadoutType::cargo, "all"));
    db_.playerItems = std::move(replacement);
    EXPECT_EQ(db_.GetItemByID("taxi"), nullptr);
    EXPECT_NE(db_.GetItemByID("a"), nullptr);

    // An edit in place needs Reindex().
    db_.playerItems[0].id = "renamed";
    db_.Reindex();
    EXPECT_EQ(db_.GetItemByID("a"), nullptr);
    EXPECT_EQ(db_.GetItemByID("renamed"), &db_.playerItems[0]);
}

TEST(MemoryItemDatabaseTest, LookUpsSeeItemsAddedLater) {
    MemoryItemDatabase database;
    database.AddItem(Item("laser", ELoadoutType::striker, "all"));
    // The same item is asked about twice: it turns into a template only once an item naming it as
    // parent has been added.
    EXPECT_FALSE(database.IsTemplate(database.GetItemByID("laser")));
    database.AddItem(Item("laser_taxi", ELoadoutType::striker, "taxi", "laser"));
    EXPECT_TRUE(database.IsTemplate(database.GetItemByID("laser")));
    EXPECT_EQ(database.GetSubItem("taxi", "laser")->id, "laser_taxi");
}

} // namespace
} // namespace Vexa
