// Merging a save record from the cloud into the local one.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/buffs/PrincipleBuff.h"
#include "game/persistence/GameDataModel.h"
#include "game/persistence/GameDataSync.h"
#include "tests/support/SaveFolderScope.h"
#include "tests/support/TestWorld.h"

namespace Vexa::test {
namespace {

using Record = GameDataModel;

// Checks GameDataModel::Merge by building a local and a cloud record in memory, merging them and
// comparing the fields of the result. The rules sit in a table: each case fills two fresh records,
// and its check runs twice, on the merged record and on the one read back from the save file. The
// fixture supplies the upgrade definitions that the merge looks up and a folder to save in. The
// other tests cover a null cloud record, a record that may not save, and the conversion between
// record text and cloud bytes.
std::shared_ptr<FighterPropertyData> Property(const char* name, int value) {
    auto entry = std::make_shared<FighterPropertyData>();
    entry->propertyName = name;
    entry->SetPropertyValue(value);
    return entry;
}

// Tasks go under progress key 0, the one key that Task reads. With no tasks the level gets no
// progress entry at all, so the merge also meets levels whose progress is empty.
LevelData Level(bool locked, int score, std::vector<std::pair<const char*, bool>> tasks = {}) {
    LevelData level;
    level.locked = locked;
    level.highestScore = score;
    LevelProgressData progress;
    for (const auto& [task, done] : tasks)
        progress.missions->Set(task, done);
    if (!tasks.empty())
        level.progressDatas->Set(0, progress);
    return level;
}

// -1 stands for a missing property. The cases use positive values, so it cannot pass for a real
// one.
int PropertyValue(const Record& r, const char* name) {
    for (const auto& e : *r.fighterPropertyDatas)
        if (e->propertyName == name)
            return e->propertyValue();
    return -1;
}

// A missing level, progress entry or task gives false, just like a task stored as not done, so
// only a true result proves that the whole chain exists.
bool Task(const Record& r, const char* level, const char* task) {
    const LevelData* l = r.levelDatas->Find(level);
    const LevelProgressData* p = l ? l->progressDatas->Find(0) : nullptr;
    const bool* done = p ? p->missions->Find(task) : nullptr;
    return done && *done;
}

class CloudMerge : public ::testing::Test {
protected:
    CloudMerge() {
        saves_.Use(tw_.persistentFolder());
        for (auto [name, consumable] :
             {std::pair{"bomb", true}, {"superpower", true}, {"heal", false}}) {
            // Held by pointer, so that the addresses Lookup hands out stay good when the vector
            // grows. The reference itself is to the vector's slot and lasts only until the next
            // emplace_back.
            auto& upgrade = upgrades_.emplace_back(std::make_unique<PrincipleBuff>());
            upgrade->SetName(name);
            upgrade->id = std::string("id_") + name; // looked up by asset name, not id
            upgrade->consumable = consumable;
        }
        local.CanSave(true);
    }

    // The returned function captures this and hands out pointers into upgrades_, so it must not
    // outlive the fixture. A key that matches no asset name gives null, as "id_heal" does.
    GameDataModel::UpgradeLookup Lookup() const {
        return [this](std::string_view key) -> const PrincipleBuff* {
            for (const auto& u : upgrades_)
                if (u->name() == key)
                    return u.get();
            return nullptr;
        };
    }

    // Members are destroyed in reverse order, so the folder choice outlasts the world.
    SaveFolderScope saves_;
    engine::test::TestWorld tw_;
    std::vector<std::unique_ptr<PrincipleBuff>> upgrades_;

public:
    // The table test does not use this pair: it makes new records for each case, so nothing
    // carries over.
    Record local;
    Record cloud;
};

// `check` sees only the merged record, so the same function can also judge the copy read from
// disk.
struct MergeCase {
    const char* what;
    std::function<void(Record& local, Record& cloud)> setUp;
    std::function<void(const Record& merged)> check;
};

TEST_F(CloudMerge, FollowsTheRulesFieldByField) {
    const std::vector<MergeCase> cases = {
        {"unlocks, new marks and tutorials are a union in the cloud's order",
         [](Record& l, Record& c) {
             *l.unlockedItems = {"taxi", "shield_a"};
             *c.unlockedItems = {"hornet", "taxi", "laser"};
             *c.newItems = {"laser"};
             *l.tutorialShown = {"move"};
             *c.tutorialShown = {"bomb", "move"};
         },
         [](const Record& m) {
             // Local entries keep their order and come first, then the cloud's new ones in theirs;
             // the shared "taxi" appears once.
             EXPECT_EQ(*m.unlockedItems,
                       (Record::StringList{"taxi", "shield_a", "hornet", "laser"}));
             EXPECT_EQ(*m.newItems, (Record::StringList{"laser"}));
             EXPECT_EQ(*m.tutorialShown, (Record::StringList{"move", "bomb"}));
         }},
        {"fighter properties take the larger value; a missing one is added",
         [](Record& l, Record& c) {
             *l.fighterPropertyDatas = {Property("hp", 4), Property("atk", 2)};
             *c.fighterPropertyDatas = {Property("hp", 3), Property("atk", 5), Property("ldp", 1)};
         },
         [](const Record& m) {
             // 4 beats 3 and 5 beats 2, so each property is decided by itself and not by which
             // record is ahead overall.
             EXPECT_EQ(PropertyValue(m, "hp"), 4);
             EXPECT_EQ(PropertyValue(m, "atk"), 5);
             EXPECT_EQ(PropertyValue(m, "ldp"), 1);
         }},
        {"two scores of one level and a level unlocked only in the cloud",
         [](Record& l, Record& c) {
             l.levelDatas->Set("level1", Level(false, 900, {{"ALL_ENEMY", true}}));
             l.levelDatas->Set("level2", Level(true, 0));
             c.levelDatas->Set("level1",
                               Level(false, 1200, {{"ALL_ENEMY", false}, {"UNTOUCHED", true}}));
             c.levelDatas->Set("level2", Level(false, 0));
             c.levelDatas->Set("level3", Level(false, 300));
         },
         [](const Record& m) {
             EXPECT_EQ(m.levelDatas->Find("level1")->highestScore, 1200);
             EXPECT_TRUE(Task(m, "level1", "ALL_ENEMY")); // or: a done task stays done
             EXPECT_TRUE(Task(m, "level1", "UNTOUCHED"));
             // Locked here and open in the cloud gives open; the next case has it the other way
             // round with the same result.
             EXPECT_FALSE(m.levelDatas->Find("level2")->locked);
             EXPECT_EQ(m.levelDatas->Find("level3")->highestScore, 300);
         }},
        {"a higher local score and an unlocked local level stay",
         [](Record& l, Record& c) {
             l.levelDatas->Set("level1", Level(false, 2000));
             c.levelDatas->Set("level1", Level(true, 10));
         },
         [](const Record& m) {
             EXPECT_EQ(m.levelDatas->Find("level1")->highestScore, 2000);
             EXPECT_FALSE(m.levelDatas->Find("level1")->locked);
         }},
        {"ad-free and double coins from the cloud",
         [](Record&, Record& c) {
             c.adFree = true;
             c.doubleCoins = true;
         },
         [](const Record& m) {
             EXPECT_TRUE(m.adFree);
             EXPECT_TRUE(m.doubleCoins);
         }},
        {"the cloud never clears ad-free", [](Record& l, Record&) { l.adFree = true; },
         [](const Record& m) { EXPECT_TRUE(m.adFree); }},
        {"consumables and upgrades without a definition keep the local count",
         [](Record& l, Record& c) {
             l.principleBuffData->Set("bomb", {3});
             c.principleBuffData->Set("bomb", {5});
             c.principleBuffData->Set("superpower", {2});
             l.principleBuffData->Set("heal", {1});
             c.principleBuffData->Set("heal", {4});
             c.principleBuffData->Set("id_heal", {9});
         },
         [](const Record& m) {
             // A consumable's count is spent as well as earned, so the cloud's 5 does not replace
             // the local 3, and one held only in the cloud is not added.
             EXPECT_EQ(m.principleBuffData->Find("bomb")->level, 3);
             EXPECT_EQ(m.principleBuffData->Find("superpower"), nullptr);
             // "heal" has a definition and is not consumable, so the cloud's 4 replaces the local
             // 1.
             EXPECT_EQ(m.principleBuffData->Find("heal")->level, 4);
             EXPECT_EQ(m.principleBuffData->Find("id_heal"), nullptr);
         }},
        {"currencies, the fighter and the last level stay local",
         [](Record& l, Record& c) {
             l.gold = 100;
             c.gold = 99999;
             l.diamond = 1;
             c.diamond = 50;
             l.selectedFighter = "taxi";
             c.selectedFighter = "hornet";
             l.lastSelectedLevel = "level1";
             c.lastSelectedLevel = "level3";
             c.introFinished = true;
         },
         [](const Record& m) {
             EXPECT_EQ(m.gold, 100u);
             EXPECT_EQ(m.diamond, 1u);
             EXPECT_EQ(m.selectedFighter, "taxi");
             EXPECT_EQ(m.lastSelectedLevel, "level1");
             EXPECT_FALSE(m.introFinished);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Record l;
        // Without this the merge would change the record but write no file, and the read-back
        // below would fail.
        l.CanSave(true);
        Record cl;
        c.setUp(l, cl);
        // A file left by the case before could otherwise be read back as if this merge had written
        // it.
        RemoveSaveFile();
        l.Merge(&cl, Lookup());
        c.check(l);
        // The merge saves the local record.
        auto saved = GameDataSync::ReadCloudRecord(SaveFileText());
        ASSERT_NE(saved, nullptr);
        c.check(*saved);
    }
}

TEST_F(CloudMerge, NoRecordChangesNothingAndARecordThatMayNotSaveWritesNothing) {
    local.gold = 7;
    // `local` may save, so the absent file shows that a null record ends the merge before any
    // write.
    local.Merge(nullptr, Lookup());
    EXPECT_FALSE(SaveFileExists());
    Record deferred; // as the sync's deferred record: never saves
    cloud.adFree = true;
    deferred.Merge(&cloud, Lookup());
    // Only the write is held back; the merge in memory still takes place.
    EXPECT_TRUE(deferred.adFree);
    EXPECT_FALSE(SaveFileExists());
}

TEST(CloudText, NonAsciiBecomesAQuestionMarkAndABadRecordDoesNotRead) {
    // The conversion goes byte by byte: the one letter here is two bytes in UTF-8, c3 and a9, and
    // so becomes two question marks.
    EXPECT_EQ(GameDataSync::ToCloudBytes("gold \xc3\xa9."), "gold ??.");
    EXPECT_EQ(GameDataSync::FromCloudBytes("\xff{}"), "?{}");
    // Four different failures: empty text, text that is not JSON, JSON that is not an object, and
    // an object whose gold is not a number. Each gives null and fills the error.
    for (const char* text : {"", "not json", "[1, 2]", R"({"gold": "lots"})"}) {
        SCOPED_TRACE(text);
        std::string error;
        EXPECT_EQ(GameDataSync::ReadCloudRecord(text, &error), nullptr);
        EXPECT_FALSE(error.empty());
    }
}

} // namespace
} // namespace Vexa::test
