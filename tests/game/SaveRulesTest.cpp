// The save record's rules: currencies, upgrade counts, assemblies, levels, mission progress and
// the item, equip-level and property rules that unlocking and the first run rely on.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/FileSystem.h"
#include "game/persistence/DailyMissionContext.h"
#include "game/persistence/GameDataModel.h"
#include "game/persistence/ItemDatabase.h"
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

// Runs the save record through its rules against an in-memory item database and looks at three
// things after a call: the returned bool, the record's fields and the save file. SetUp builds the
// shared start state, and a test then writes fields directly or calls record methods to reach the
// case it wants. Whether a call writes the file is itself part of many rules, so a test that
// expects no file must start without one or delete it first. The record works on the fixture's
// database through a plain pointer. EquipLevelTest extends this state with a fighter that carries
// two items, and the last test needs no record because it calls static and free functions.
class SaveRulesTest : public ::testing::Test {
protected:
    // The save folder is redirected before the record exists, so a save made by a test lands in
    // the world's own folder.
    void SetUp() override {
        saveFolder_.Use(world_.persistentFolder());
        database_.AddItem(Item("taxi", ELoadoutType::fighter, "taxi"));
        database_.AddItem(Item("jet", ELoadoutType::fighter, "jet"));
        // The number is the fighter's own part of the LDP budget. With the ldp property at 2, jet
        // gives 2 + 3 = 5 while taxi adds nothing.
        database_.AddFighter("taxi", 0);
        database_.AddFighter("jet", 3);
        // Ten is the upper limit for these ids once a value exists: a stored 40 is cut to 10 when
        // it is set again. An id without a definition, such as "luck", has no such limit.
        for (const char* id : {"hp", "atk", "satk", "ldp"})
            database_.AddPropertyDef(id, 10);
        record_ = MakeRecord();
    }

    // The record gets the address of database_ and does not own it, so the result must not outlive
    // the fixture. Saving is switched on here; tests of a failing save switch it off again.
    std::unique_ptr<GameDataModel> MakeRecord() {
        auto record = std::make_unique<GameDataModel>();
        record->SetItemDatabase(&database_);
        record->CanSave(true);
        return record;
    }
    // Tells that a file exists, not which call wrote it. After an earlier save, call ForgetFile
    // first or the answer is about that older save.
    bool Saved() const { return test::SaveFileExists(); }
    void ForgetFile() const { test::RemoveSaveFile(); }
    std::string SavedText() const { return test::SaveFileText(); }

    // Before the world: its objects may save as they go away.
    test::SaveFolderScope saveFolder_;
    engine::test::TestWorld world_;
    MemoryItemDatabase database_;
    // Declared after database_ so that it is destroyed first, while the database it points to is
    // still there.
    std::unique_ptr<GameDataModel> record_;
};

// A purchase is all or nothing: when either currency falls short, both amounts stay as they were
// and no file is written. The row "both" takes 500 - 300 = 200 gold and 2 - 2 = 0 diamonds.
TEST_F(SaveRulesTest, ConsumingCurrencies) {
    const struct {
        const char* name;
        std::uint32_t gold, diamond;
        // Holds the call as a function, so rows can go to ComsumeGold, ComsumeDiamond or
        // ComsumeCurrency and still share one set of checks.
        std::function<bool(GameDataModel&)> consume;
        bool taken;
        std::uint32_t goldAfter, diamondAfter;
    } cases[] = {
        {"199 gold for 200", 199, 0, [](auto& r) { return r.ComsumeGold(200); }, false, 199, 0},
        {"200 gold for 200", 200, 0, [](auto& r) { return r.ComsumeGold(200); }, true, 0, 0},
        {"4 diamonds for 5", 0, 4, [](auto& r) { return r.ComsumeDiamond(5); }, false, 0, 4},
        {"5 diamonds for 5", 9, 5, [](auto& r) { return r.ComsumeDiamond(5); }, true, 9, 0},
        {"gold but too few diamonds", 500, 1, [](auto& r) { return r.ComsumeCurrency(300, 2); },
         false, 500, 1},
        {"diamonds but too little gold", 299, 9, [](auto& r) { return r.ComsumeCurrency(300, 2); },
         false, 299, 9},
        {"both", 500, 2, [](auto& r) { return r.ComsumeCurrency(300, 2); }, true, 200, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A row that pays leaves a file behind. Without this, the next refused row would find it
        // and look as if it had saved.
        ForgetFile();
        auto record = MakeRecord();
        record->gold = c.gold;
        record->diamond = c.diamond;
        EXPECT_EQ(c.consume(*record), c.taken);
        EXPECT_EQ(record->gold, c.goldAfter);
        EXPECT_EQ(record->diamond, c.diamondAfter);
        EXPECT_EQ(Saved(), c.taken);
        if (c.taken) {
            EXPECT_NE(SavedText().find("\"gold\":" + std::to_string(c.goldAfter)),
                      std::string::npos);
        }
    }
}

// Amounts are 32-bit unsigned, so 4294967290 + 10 would wrap to 4; the sum has to stop at
// 4294967295 instead.
TEST_F(SaveRulesTest, CurrencyAdditionsSaturateAndTakingDoesNotDependOnSaving) {
    record_->gold = 4294967290u;
    record_->AddGold(10);
    EXPECT_EQ(record_->gold, 4294967295u);
    record_->AddDiamond(3);
    EXPECT_EQ(record_->diamond, 3u);
    // Adding currency changes memory only. The caller has to save, unlike with the Comsume
    // methods, which write the file themselves.
    EXPECT_FALSE(Saved());

    // With saving off the gold is still taken, 4294967295 - 5 = 4294967290, and the result is
    // true. It reports whether the funds were enough, not whether they reached the file.
    record_->CanSave(false);
    EXPECT_TRUE(record_->ComsumeGold(5));
    EXPECT_EQ(record_->gold, 4294967290u);
}

// These uses follow the opposite rule to currencies: the result depends on the save, and a failed
// save puts the level back. Otherwise the player would lose a bomb that the caller was told had
// not been used.
TEST_F(SaveRulesTest, UsingABombOrTheSuperWeaponIsUndoneWhenSavingFails) {
    record_->SetPrincipleBuffLevel("bomb", 2);
    record_->CanSave(false);
    EXPECT_FALSE(record_->ConsumeEmpBoomb());
    EXPECT_EQ(record_->GetPrincipleBuffLevel("bomb"), 2);

    record_->CanSave(true);
    EXPECT_TRUE(record_->ConsumeEmpBoomb());
    EXPECT_EQ(record_->GetPrincipleBuffLevel("bomb"), 1);
    // Compares raw JSON text, so spacing and nesting have to match what the record writes, not
    // just the value.
    EXPECT_NE(SavedText().find(R"("principleBuffData":{"bomb":{"level":1}})"), std::string::npos);

    EXPECT_FALSE(record_->ConsumeUltWeapon()); // no "superpower" entry
    record_->SetPrincipleBuffLevel("superpower", 1);
    EXPECT_TRUE(record_->ConsumeUltWeapon());
    // The first use took the level from 1 to 0. An entry at zero is refused just like a missing
    // one, so the level does not go negative.
    EXPECT_FALSE(record_->ConsumeUltWeapon());
    EXPECT_EQ(record_->GetPrincipleBuffLevel("superpower"), 0);
}

// The first request for a fighter creates an assembly, puts that very object into the record and
// returns it. Later requests return copies, so changes to those need SetAssembly to count, while a
// change to the first result is already in the record.
TEST_F(SaveRulesTest, GetFighterAssemblyStoresANewRecordThenHandsOutCopies) {
    const auto first = record_->GetFighterAssembly("taxi");
    ASSERT_TRUE(record_->fighterAssemblies->Contains("taxi"));
    // Compares pointers, not contents: the returned object is the stored one.
    EXPECT_EQ(*record_->fighterAssemblies->Find("taxi"), first);
    EXPECT_FALSE(Saved());

    const auto second = record_->GetFighterAssembly("taxi");
    EXPECT_NE(second, first);
    // A new assembly starts with a single entry, the fighter itself in the fighter slot at equip
    // level 0.
    ASSERT_EQ(second->itemEquipments->size(), 1u);
    const auto entry = second->GetSlot(ELoadoutSlot::fighter);
    EXPECT_EQ(entry, first->GetSlot(ELoadoutSlot::fighter)); // entries are shared
    EXPECT_EQ(entry->itemID, "taxi");
    EXPECT_EQ(entry->slot, ELoadoutSlot::fighter);
    EXPECT_EQ(entry->equipLevel, 0);
    EXPECT_FALSE(entry->isEmpty);

    // The copy has its own slot table, so putting in a new entry leaves the stored assembly alone.
    // Entries are shared, however, so editing a field of an existing entry through a copy would
    // reach the stored one too.
    second->SetSlot(ELoadoutSlot::shield, Entry("s1", ELoadoutSlot::shield));
    EXPECT_FALSE(first->GetSlot(ELoadoutSlot::shield));
}

// SetAssembly cleans the object it is given and then stores that same object without copying it.
// The caller can therefore see its empty entries disappear, and keeps a handle on the stored
// assembly.
TEST_F(SaveRulesTest, SetAssemblyDropsEmptyEntriesAndRefusesLockedItems) {
    // Lists both items the assembly really carries. The empty shield entry's "shield_icon" is
    // missing here on purpose: an empty entry is dropped rather than refused as locked.
    record_->unlockedItems = StringList{"taxi", "m1"};
    auto assembly = record_->GetFighterAssembly("taxi");
    assembly->SetSlot(ELoadoutSlot::shield, Entry("shield_icon", ELoadoutSlot::shield, true));
    assembly->SetSlot(ELoadoutSlot::magnet, Entry("m1", ELoadoutSlot::magnet));

    EXPECT_TRUE(record_->SetAssembly("taxi", assembly));
    EXPECT_FALSE(assembly->GetSlot(ELoadoutSlot::shield));
    EXPECT_EQ(*record_->fighterAssemblies->Find("taxi"), assembly);
    EXPECT_NE(SavedText().find(R"("magnet":{"itemID":"m1")"), std::string::npos);
    EXPECT_EQ(SavedText().find("shield_icon"), std::string::npos);

    // The record already has an assembly for taxi, so this is a copy, and the cargo entry added to
    // it does not touch the stored one.
    auto locked = record_->GetFighterAssembly("taxi");
    locked->SetSlot(ELoadoutSlot::cargo, Entry("c9", ELoadoutSlot::cargo));
    // The accepted call above wrote a file; it has to go before the refused call can be shown to
    // write none.
    ForgetFile();
    EXPECT_FALSE(record_->SetAssembly("taxi", locked));
    EXPECT_EQ(*record_->fighterAssemblies->Find("taxi"), assembly);
    EXPECT_FALSE(Saved());
}

// The list of unlocked items decides, not the database: jet is a known fighter and is still
// refused, without a save.
TEST_F(SaveRulesTest, SelectingAFighterNeedsItUnlocked) {
    record_->unlockedItems = StringList{"taxi"};
    EXPECT_FALSE(record_->SelectFighter("jet"));
    EXPECT_FALSE(Saved());
    EXPECT_TRUE(record_->SelectFighter("taxi"));
    EXPECT_EQ(record_->selectedFighter, "taxi");
    EXPECT_TRUE(Saved());
}

// IsLevelLocked takes this local type, so it is a template that reads a level's fields by name.
// Renaming a field here breaks the build rather than a check.
struct LevelDescription {
    bool published = true;
    std::string id;
    bool lockedByDefault = false;
};

// No level and an unpublished level are always locked. For a published one the record's own entry
// wins over lockedByDefault, in both directions: l1 opens by its entry and l2 closes by its entry.
TEST_F(SaveRulesTest, LevelLocks) {
    const LevelDescription unpublished{false, "l0", false};
    const LevelDescription lockedLevel{true, "l1", true};
    const LevelDescription openLevel{true, "l2", false};
    // The null pointer needs a typed variable, because a bare nullptr gives the template no level
    // type to deduce.
    const LevelDescription* none = nullptr;
    EXPECT_TRUE(record_->IsLevelLocked(none));
    EXPECT_TRUE(record_->IsLevelLocked(&unpublished));
    EXPECT_TRUE(record_->IsLevelLocked(&lockedLevel));
    EXPECT_FALSE(record_->IsLevelLocked(&openLevel));

    record_->UnlockLevel("l1");
    EXPECT_FALSE(record_->IsLevelLocked(&lockedLevel));
    // UnlockLevel leaves saving to its caller, while completing a task below writes the file at
    // once.
    EXPECT_FALSE(Saved());

    const LevelDescription played{true, "l3", true};
    // Completing a task creates the entry for l3, and an entry made that way counts as unlocked
    // although the level is locked by default.
    record_->SetMissionTaskComplete("l3", 2, "UNTOUCHED");
    EXPECT_FALSE(record_->IsLevelLocked(&played));
    EXPECT_TRUE(Saved());

    record_->FillFromStoredText(R"({"levelDatas":{"l2":{"locked":true}}})");
    EXPECT_TRUE(record_->IsLevelLocked(&openLevel));
}

// The highest score only moves up, so 200 after 300 changes nothing. Tasks are kept by level and
// difficulty, and a difficulty is complete once its fourth task is in; three of them are not
// enough.
TEST_F(SaveRulesTest, ScoresAndTasks) {
    EXPECT_EQ(record_->GetLevelHighestScore("l1"), 0);
    record_->SetLevelHighestScore("l1", 300);
    record_->SetLevelHighestScore("l1", 200);
    EXPECT_EQ(record_->GetLevelHighestScore("l1"), 300);
    EXPECT_NE(SavedText().find(R"("highestScore":300)"), std::string::npos);

    EXPECT_FALSE(record_->IsMissionTaskComplete("l1", 0, "ALL_ENEMY"));
    for (const char* task : {"ALL_ENEMY", "UNTOUCHED", "ALL_WINGMAN"}) {
        record_->SetMissionTaskComplete("l1", 0, task);
    }
    EXPECT_TRUE(record_->IsMissionTaskComplete("l1", 0, "ALL_ENEMY"));
    EXPECT_FALSE(record_->IsMissionTaskComplete("l1", 1, "ALL_ENEMY"));
    EXPECT_FALSE(record_->IsDifficultyCompleted("l1", 0));
    record_->SetMissionTaskComplete("l1", 0, "ALL_BOSSCORE");
    EXPECT_TRUE(record_->IsDifficultyCompleted("l1", 0));
}

// A position the player has set wins, then the database's template, then (0, 0) when neither knows
// the socket.
TEST_F(SaveRulesTest, SocketPositionsFallBackToTheTemplate) {
    database_.SetSocketPosition("taxi", "striker0", {-1.0f, 0.5f});
    EXPECT_EQ(record_->GetLoadoutSocketPosition("taxi", "striker0"), glm::vec2(-1.0f, 0.5f));
    EXPECT_EQ(record_->GetLoadoutSocketPosition("taxi", "magnet"), glm::vec2(0, 0));

    record_->SetLoadoutSocketPosition("taxi", "striker0", {-2.0f, 0.25f});
    EXPECT_EQ(record_->GetLoadoutSocketPosition("taxi", "striker0"), glm::vec2(-2.0f, 0.25f));
    // The default still comes from the template after the player has moved the socket, so a reset
    // has a value to go back to.
    EXPECT_EQ(record_->GetLoadoutSocketDefaultPosition("taxi", "striker0"), glm::vec2(-1.0f, 0.5f));
    EXPECT_NE(SavedText().find(R"("taxi":{"positions":{"striker0":{"x":-2.0,"y":0.25}}})"),
              std::string::npos);
}

// The daily missions of a test: definitions by id and the level being played.
class MissionPool final : public DailyMissionContext {
public:
    std::vector<std::pair<std::string, DailyMissionRule>> missions;
    bool inLevel = false;
    std::string levelID;
    int difficulty = 0;

    // An unknown id gives an empty result rather than a default rule. The record then passes over
    // that mission and goes on to the next id in play.
    std::optional<DailyMissionRule> GetDailyMission(std::string_view missionId) const override {
        for (const auto& [id, rule] : missions) {
            if (id == missionId)
                return rule;
        }
        return std::nullopt;
    }
    bool isInLevel() const override { return inLevel; }
    std::string currentLevelID() const override { return levelID; }
    int currentLevelDifficulty() const override { return difficulty; }
};

// Progress is added when a mission in play allows it. A level mission needs a level being played
// and a difficulty of at least the completed count minus its bias.
TEST_F(SaveRulesTest, MissionProgressCountsWhenAMissionInPlayAllowsIt) {
    // Completes difficulties 0 and 1 of l1, which gives a completed count of 2. With no bias
    // difficulty 2 counts and 1 does not; with a bias of one the limit is 2 - 1 = 1, so 1 counts
    // and 0 does not.
    for (int difficulty = 0; difficulty < 2; ++difficulty) {
        for (const char* task : {"ALL_ENEMY", "UNTOUCHED", "ALL_WINGMAN", "ALL_BOSSCORE"}) {
            record_->SetMissionTaskComplete("l1", difficulty, task);
        }
    }
    const DailyMissionRule menus{false, 0};
    const DailyMissionRule inLevel{true, 0};
    const DailyMissionRule inLevelBias1{true, 1};
    // The order of the ids matters. Outside a level, "inLevel" before "menus" ends the search with
    // a no, while "menus" first gives a yes. A level mission that fails only on difficulty lets
    // the search go on, as the bias row shows.
    const struct {
        const char* name;
        StringList inPlay;
        bool playing;
        int difficulty;
        bool counts;
    } cases[] = {
        {"no mission in play", {}, false, 0, false},
        {"a menu mission counts anything", {"menus", "inLevel"}, false, 0, true},
        {"unknown ids are skipped", {"gone", "menus"}, false, 0, true},
        {"level missions ignore the menus", {"inLevel", "menus"}, false, 0, false},
        {"two completed difficulties: 2 counts", {"inLevel"}, true, 2, true},
        {"two completed difficulties: 1 does not", {"inLevel"}, true, 1, false},
        {"a bias of one lets 1 count", {"inLevel", "inLevelBias1"}, true, 1, true},
        {"a bias of one does not let 0 count", {"inLevelBias1"}, true, 0, false},
    };
    MissionPool pool;
    pool.missions = {{"menus", menus}, {"inLevel", inLevel}, {"inLevelBias1", inLevelBias1}};
    pool.levelID = "l1";
    record_->SetMissionContext(&pool);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        record_->currentMissions = c.inPlay;
        // The rows share one record, so the progress of the row before has to go first.
        record_->intDailyMissionProgress->clear();
        pool.inLevel = c.playing;
        pool.difficulty = c.difficulty;
        // Two additions show that amounts add up under one key, 2 + 1 = 3, rather than replace
        // each other.
        record_->AddMissionProgress("killdrone", 2);
        record_->AddMissionProgress("killdrone", 1);
        EXPECT_EQ(record_->GetIntMissionProgress("killdrone"), c.counts ? 3 : 0);
    }

    // The record's own methods report progress too, under a fixed prefix joined to the task or
    // item id. The pool still says that a level is being played from the last row, which does not
    // matter to a menu mission.
    record_->currentMissions = StringList{"menus"};
    record_->SetMissionTaskComplete("l2", 0, "UNTOUCHED");
    record_->UnlockItem("jet");
    EXPECT_EQ(record_->GetIntMissionProgress("missionTaskCompleteUNTOUCHED"), 1);
    EXPECT_EQ(record_->GetIntMissionProgress("unlockItemjet"), 1);
}

// Unlocking the same item again still succeeds but leaves a single entry in both lists.
TEST_F(SaveRulesTest, UnlockingMarksNewOnceAndCountsEveryTime) {
    database_.AddItem(Item("shield_a", ELoadoutType::shield));
    // The variant itself is never unlocked. It shows as new because its parentID leads to
    // "shield_a", which is in the new list.
    PlayerItem variant = Item("shield_a_jet", ELoadoutType::shield, "jet");
    variant.parentID = "shield_a";
    database_.AddItem(variant);

    EXPECT_TRUE(record_->UnlockItem("shield_a"));
    EXPECT_TRUE(record_->UnlockItem("shield_a"));
    EXPECT_EQ(*record_->unlockedItems, StringList{"shield_a"});
    EXPECT_EQ(*record_->newItems, StringList{"shield_a"});
    EXPECT_TRUE(record_->IsItemNew("shield_a_jet")); // a variant asks for its design
    EXPECT_TRUE(record_->HasAnyNewLoadouts());
    EXPECT_TRUE(record_->IsNewLoadoutInType(ELoadoutType::shield));
    EXPECT_FALSE(record_->IsNewLoadoutInType(ELoadoutType::magnet));
    EXPECT_TRUE(Saved());

    record_->RemoveItemFromNew("shield_a");
    EXPECT_FALSE(record_->HasAnyNewItems());
    EXPECT_FALSE(record_->IsItemNew("unknown"));

    // This record has no database and was not given leave to save. The call returns false, yet the
    // id is already in the unlocked list, so false does not mean that nothing changed.
    GameDataModel withoutDatabase;
    EXPECT_FALSE(withoutDatabase.UnlockItem("taxi"));
    EXPECT_EQ(*withoutDatabase.unlockedItems, StringList{"taxi"});
}

// Unlocking an item marked for automatic equipping puts it on the unlocked fighters whose matching
// slot is free. Jet already has a shield and keeps it; taxi gets the new one with equip level 1.
TEST_F(SaveRulesTest, AutoEquipItemsGoToFightersWithoutOneOfTheirKind) {
    // "shield_old" must be listed, or SetAssembly would refuse jet's assembly and jet would have a
    // free slot as well.
    record_->unlockedItems = StringList{"taxi", "jet", "shield_old"};
    database_.AddItem(Item("shield_old", ELoadoutType::shield));
    database_.AddItem(Item("shield_new", ELoadoutType::shield, "all", true));
    auto jet = record_->GetFighterAssembly("jet");
    jet->SetSlot(ELoadoutSlot::shield, Entry("shield_old", ELoadoutSlot::shield));
    ASSERT_TRUE(record_->SetAssembly("jet", jet));

    EXPECT_TRUE(record_->UnlockItem("shield_new"));

    EXPECT_TRUE(world_.log().Contains(
        "figher taxi slot shield not equip enything, force equip shield_new"));
    EXPECT_FALSE(world_.log().Contains("figher jet"));
    const auto taxi = record_->GetFighterAssembly("taxi");
    ASSERT_TRUE(taxi->GetSlot(ELoadoutSlot::shield));
    EXPECT_EQ(taxi->GetSlot(ELoadoutSlot::shield)->itemID, "shield_new");
    EXPECT_EQ(record_->GetItemEquipLevel("shield_new", "taxi", ELoadoutSlot::shield), 1);
    EXPECT_EQ(record_->GetFighterAssembly("jet")->GetSlot(ELoadoutSlot::shield)->itemID,
              "shield_old");
    EXPECT_EQ(record_->GetItemEquipLevel("shield_new", "jet", ELoadoutSlot::shield), 0);
}

// The first unlocked striker goes to striker1 and the second to striker0, for fighters where that
// slot is free. From the third on nothing is forced.
TEST_F(SaveRulesTest, TheFirstTwoStrikersAreForcedIntoTheStrikerSlots) {
    record_->unlockedItems = StringList{"taxi", "jet"};
    for (const char* id : {"st1", "st2", "st3"}) {
        database_.AddItem(Item(id, ELoadoutType::striker, "all", true));
    }
    // Gives an empty string for a free slot and "?" for an entry without an item id, so the two
    // cases differ in a failure message.
    const auto striker = [&](const char* fighter, ELoadoutSlot slot) -> std::string {
        const auto entry = record_->GetFighterAssembly(fighter)->GetSlot(slot);
        return entry ? entry->itemID.value_or("?") : "";
    };

    record_->UnlockItem("st1");
    EXPECT_EQ(striker("taxi", ELoadoutSlot::striker1), "st1");
    EXPECT_EQ(striker("jet", ELoadoutSlot::striker1), "st1");
    EXPECT_EQ(striker("taxi", ELoadoutSlot::striker0), "");
    EXPECT_TRUE(world_.log().Contains(
        "first unlocked stiker: figher jet slot striker1 not equip enything, force equip st1"));

    record_->UnlockItem("st2");
    EXPECT_EQ(striker("taxi", ELoadoutSlot::striker0), "st2");
    EXPECT_EQ(striker("jet", ELoadoutSlot::striker1), "st1");
    EXPECT_TRUE(world_.log().Contains(
        "second unlocked stiker: figher taxi slot striker0 not equip enything, force equip st2"));

    auto taxi = record_->GetFighterAssembly("taxi");
    // Frees striker0 again before the third unlock. The slot staying empty proves that the number
    // of unlocked strikers decides, not just a free slot. The change is made on a copy, hence the
    // SetAssembly after it.
    taxi->RemoveSlot(ELoadoutSlot::striker0);
    record_->SetAssembly("taxi", taxi);
    record_->UnlockItem("st3");
    EXPECT_EQ(striker("taxi", ELoadoutSlot::striker0), "");
}

// With one striker unlocked it is offered for striker1 alone; from two on, striker0 offers both.
// GetAllItems ignores locks but still leaves out "jet_only", which belongs to another fighter.
TEST_F(SaveRulesTest, TheSecondStrikerSlotOffersItemsOnlyWhenThereAreTwo) {
    database_.AddItem(Item("st1", ELoadoutType::striker));
    database_.AddItem(Item("st2", ELoadoutType::striker));
    database_.AddItem(Item("jet_only", ELoadoutType::striker, "jet"));
    record_->unlockedItems = StringList{"st1"};
    EXPECT_TRUE(record_->GetAvailableItems("taxi", ELoadoutSlot::striker0).empty());
    EXPECT_EQ(Ids(record_->GetAvailableItems("taxi", ELoadoutSlot::striker1)), StringList{"st1"});
    EXPECT_EQ(Ids(record_->GetAllItems("taxi", ELoadoutSlot::striker0)),
              (StringList{"st1", "st2"}));

    record_->unlockedItems->push_back("st2");
    EXPECT_EQ(Ids(record_->GetAvailableItems("taxi", ELoadoutSlot::striker0)),
              (StringList{"st1", "st2"}));
}

// Starts with taxi selected and carrying a shield "s" and a magnet "m", so equip levels and the
// LDP they use can be checked together. An item has a wanted equip level and an effective one, the
// part the budget pays for.
class EquipLevelTest : public SaveRulesTest {
protected:
    void SetUp() override {
        SaveRulesTest::SetUp();
        database_.AddItem(Item("s", ELoadoutType::shield));
        database_.AddItem(Item("m", ELoadoutType::magnet));
        record_->unlockedItems = StringList{"taxi", "s", "m"};
        record_->selectedFighter = "taxi";
        auto taxi = record_->GetFighterAssembly("taxi");
        taxi->SetSlot(ELoadoutSlot::shield, Entry("s", ELoadoutSlot::shield));
        taxi->SetSlot(ELoadoutSlot::magnet, Entry("m", ELoadoutSlot::magnet));
        record_->SetAssembly("taxi", taxi);
    }
    // Writes both levels into the item's data directly, which avoids the budget step of
    // SetItemEquipLevel and gives a test an exact start. Storing still applies the limits, so
    // equip must not exceed level.
    void SetLevels(const char* item, int level, int equip, int effective) {
        auto data = record_->GetItemPropertyData(item);
        data->level = level;
        data->SetEquipLevel("taxi", equip, SlotOf(item));
        data->SetEffectiveEquipLevel("taxi", effective, SlotOf(item));
        record_->SetItemPropertyData(item, data);
    }
    // Works from the first letter, so an item added to these tests needs an id starting with s for
    // a shield; any other id is taken for a magnet.
    static ELoadoutSlot SlotOf(const char* item) {
        return item[0] == 's' ? ELoadoutSlot::shield : ELoadoutSlot::magnet;
    }
    int Equip(const char* item) { return record_->GetItemEquipLevel(item, "taxi", SlotOf(item)); }
    int Effective(const char* item) {
        return record_->GetItemEffectiveEquipLevel(item, "taxi", SlotOf(item));
    }
};

// The wanted level is held between 0 and the item's level: with level 3, 9 becomes 3 and -2
// becomes 0. A slot that does not hold the item, or an item that is not unlocked, is refused.
TEST_F(EquipLevelTest, EquipLevelsStayWithinTheItemLevel) {
    SetLevels("s", 3, 1, 1);
    EXPECT_TRUE(record_->SetItemEquipLevel("s", 9, "taxi", ELoadoutSlot::shield));
    EXPECT_EQ(Equip("s"), 3);
    EXPECT_TRUE(record_->SetItemEquipLevel("s", -2, "taxi", ELoadoutSlot::shield));
    EXPECT_EQ(Equip("s"), 0);
    EXPECT_FALSE(record_->SetItemEquipLevel("s", 1, "taxi", ELoadoutSlot::magnet));
    EXPECT_FALSE(record_->AddItemEquipLevel("taxi", "locked", ELoadoutSlot::shield));
}

// A raise of the wanted level always goes through here, but the effective level follows only while
// the budget of 4 has room. With effective levels 1 + 3 = 4 nothing is left and the shield stays
// at 1; with 1 + 2 = 3 one point is free and it rises to 2.
TEST_F(EquipLevelTest, TheBudgetFundsRaisesWhileItLasts) {
    record_->SetPropertyValue("ldp", 4);
    const struct {
        int magnetEffective;
        int shieldEffectiveAfter;
    } cases[] = {{3, 1}, {2, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.magnetEffective);
        SetLevels("s", 5, 1, 1);
        SetLevels("m", 5, 3, c.magnetEffective);
        EXPECT_EQ(record_->GetEffectiveUsedLDP("taxi"), 1 + c.magnetEffective);
        EXPECT_TRUE(record_->AddItemEquipLevel("taxi", "s", ELoadoutSlot::shield));
        EXPECT_EQ(Equip("s"), 2);
        EXPECT_EQ(Effective("s"), c.shieldEffectiveAfter);
        // Counts wanted levels, 2 + 3 = 5 in both rows, so used LDP may be above the budget while
        // effective used LDP stays within it.
        EXPECT_EQ(record_->GetUsedLDP("taxi"), 5);
    }

    // Lowering works the other way: the effective level may not stay above the wanted one, so it
    // drops from 3 to 1 and then to 0.
    SetLevels("m", 5, 3, 3);
    EXPECT_TRUE(record_->SetItemEquipLevel("m", 1, "taxi", ELoadoutSlot::magnet));
    EXPECT_EQ(Effective("m"), 1);
    EXPECT_TRUE(record_->SubItemEquipLevel("taxi", "m", ELoadoutSlot::magnet));
    EXPECT_EQ(Equip("m"), 0);
    EXPECT_EQ(Effective("m"), 0);
}

// The budget is the ldp property plus the selected fighter's own value: 2 + 0 for taxi, 2 + 3 for
// jet. A fighter the database does not know adds nothing.
TEST_F(EquipLevelTest, TheBudgetIsTheLdpPropertyAndTheSelectedFightersOwn) {
    record_->SetPropertyValue("ldp", 2);
    EXPECT_EQ(record_->GetMaxLDP(), 2);
    record_->selectedFighter = "jet";
    EXPECT_EQ(record_->GetMaxLDP(), 5);
    record_->selectedFighter = "unknown";
    EXPECT_EQ(record_->GetMaxLDP(), 2);
}

TEST_F(SaveRulesTest, ItemPropertyData) {
    // Loading keeps values as they are in the text, even level 7 above the maximum of 5. The
    // limits come in when the data is stored again.
    record_->FillFromStoredText(
        R"({"itemPropertyDatas":{"s":{"level":7,"equipLevelPerFighter":{"taxi":{"shield":9}},)"
        R"("effectiveEquipLevelPerFighter":{"taxi":{"shield":4,"magnet":2}}}}})");
    auto data = record_->GetItemPropertyData("s");
    EXPECT_EQ(data->level, 7);
    data->SetEquipLevel("jet", 1, ELoadoutSlot::cargo);
    // The clone shares its per-fighter maps with the stored entry.
    EXPECT_EQ(record_->GetItemEquipLevel("s", "jet", ELoadoutSlot::cargo), 1);

    // Storing limits the object passed in, so the caller's own data changes: level 7 becomes 5 and
    // the shield's equip level 9 becomes 5. The effective 4 fits and stays.
    record_->SetItemPropertyData("s", data);
    EXPECT_EQ(data->level, 5);
    EXPECT_EQ(record_->GetItemEquipLevel("s", "taxi", ELoadoutSlot::shield), 5);
    EXPECT_EQ(record_->GetItemEffectiveEquipLevel("s", "taxi", ELoadoutSlot::shield), 4);
    // The magnet has an effective level of 2 but no equip level, which counts as 0, and the
    // effective level is cut to that.
    EXPECT_EQ(record_->GetItemEffectiveEquipLevel("s", "taxi", ELoadoutSlot::magnet), 0);

    EXPECT_FALSE(record_->GetItemPropertyData(""));
    // Asking for an unknown item creates its data and keeps it in the record, so this getter is
    // not a pure read. An empty id gives null instead.
    const auto created = record_->GetItemPropertyData("new_item");
    EXPECT_EQ(created->level, 1);
    EXPECT_EQ(created->maxLevel, 5);
    EXPECT_TRUE(record_->itemPropertyDatas->Contains("new_item"));
}

// The result tells whether the property was already there, not whether the value was accepted. The
// first set stores 40 untouched; the second finds an entry and limits the same 40 to 10.
TEST_F(SaveRulesTest, PropertyValuesClampOnceTheyExist) {
    EXPECT_FALSE(record_->SetPropertyValue("hp", 40)); // new: kept as given
    EXPECT_EQ(record_->GetPropertyValue("hp"), 40);
    EXPECT_TRUE(record_->SetPropertyValue("hp", 40));
    EXPECT_EQ(record_->GetPropertyValue("hp"), 10);
    EXPECT_TRUE(record_->SetPropertyValue("hp", -3));
    EXPECT_EQ(record_->GetPropertyValue("hp"), 0);
    EXPECT_FALSE(record_->SetPropertyValue("luck", 7));
    // "luck" has no definition and therefore no limit, so 70 is kept, and the log gets a warning
    // naming the id.
    EXPECT_TRUE(record_->SetPropertyValue("luck", 70));
    EXPECT_EQ(record_->GetPropertyValue("luck"), 70);
    EXPECT_TRUE(world_.log().Contains(engine::LogLevel::Warning, "luck"));
    EXPECT_EQ(record_->GetPropertyValue("atk"), 0);
}

// Both striker slots share one type, so going from type to slots gives two results. A value
// outside the table, here 9, maps to undefined rather than to a neighbour.
TEST(SaveSlotTest, SlotsAndTypes) {
    const struct {
        ELoadoutSlot slot;
        ELoadoutType type;
    } types[] = {
        {ELoadoutSlot::rescurer, ELoadoutType::rescurer},
        {ELoadoutSlot::cargo, ELoadoutType::cargo},
        {ELoadoutSlot::striker0, ELoadoutType::striker},
        {ELoadoutSlot::striker1, ELoadoutType::striker},
        {ELoadoutSlot::magnet, ELoadoutType::magnet},
        {ELoadoutSlot::fighter, ELoadoutType::fighter},
        {static_cast<ELoadoutSlot>(9), ELoadoutType::undefined},
    };
    for (const auto& t : types)
        EXPECT_EQ(GameDataModel::SlotToType(t.slot), t.type);

    EXPECT_EQ(GameDataModel::ThisLoadoutSlot("striker1"), ELoadoutSlot::striker1);
    EXPECT_EQ(GameDataModel::ThisLoadoutSlot("repairDrones"), ELoadoutSlot::repairDrones);
    // A name that is not recognised falls back to cargo. That includes "fighter", although such a
    // slot exists, and "Shield", because the match is case-sensitive.
    EXPECT_EQ(GameDataModel::ThisLoadoutSlot("fighter"), ELoadoutSlot::cargo);
    EXPECT_EQ(GameDataModel::ThisLoadoutSlot("Shield"), ELoadoutSlot::cargo);

    EXPECT_EQ(GetSlotsByLoadoutType(ELoadoutType::striker),
              (std::vector<ELoadoutSlot>{ELoadoutSlot::striker0, ELoadoutSlot::striker1}));
    EXPECT_EQ(GetSlotsByLoadoutType(ELoadoutType::magnet),
              std::vector<ELoadoutSlot>{ELoadoutSlot::magnet});
    // Fighters have a slot of their own but get no slot from this function, so code that walks the
    // result does nothing for them.
    EXPECT_TRUE(GetSlotsByLoadoutType(ELoadoutType::fighter).empty());
}

} // namespace
} // namespace Vexa
