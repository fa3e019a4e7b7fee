// Loading and saving "Game.dat": the load cases, the first-run defaults, the kept copies of files
// that cannot be loaded and atomic replacement.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/FileSystem.h"
#include "game/persistence/GameDataModel.h"
#include "game/persistence/ItemDatabase.h"
#include "game/persistence/SaveLocation.h"
#include "tests/game/ItemFixtures.h"
#include "tests/support/SaveFolderScope.h"
#include "tests/support/TestWorld.h"
#include "tests/support/UnusableFiles.h"

namespace Vexa {
namespace {

using engine::LogLevel;
using StringList = GameDataModel::StringList;

// Fixture for tests that go through the real file system. It offers a ready record_, but the table
// tests build a fresh GameDataModel for each case so that no value read by one case can satisfy
// the next.
class SaveLoadTest : public ::testing::Test {
protected:
    // The folder comes first, because DataFile() asks SaveLocation for the path and must get one
    // inside the test world. Saving has to be allowed before a load, as Load itself writes the
    // first-run defaults to disk.
    void SetUp() override {
        saveFolder_.Use(world_.persistentFolder());
        test::AddFirstRunItems(database_);
        record_.SetItemDatabase(&database_);
        record_.CanSave(true);
    }
    // The sink is static, so it outlives the test that set it. The Lua test installs a lambda
    // holding a reference to its own local vector, which a later test must not call.
    void TearDown() override { GameDataModel::SetPropertyGlobalSink(nullptr); }

    std::filesystem::path DataFile() const { return SaveLocation::DataFilePath(); }
    void WriteDataFile(const std::string& text) const {
        // A failed ASSERT here returns from this helper only, so the calling test carries on and
        // its later checks fail as well.
        ASSERT_TRUE(engine::WriteFileAtomic(DataFile(), text));
    }
    // The next case's data file, with the log and the kept copy of an earlier case gone.
    void StartFrom(const std::string& text) {
        // Cases count errors and expect exactly one, so entries of an earlier case would spoil the
        // count. The old copy has to go because a second broken load would otherwise be kept under
        // the next name, ".corrupt.1", and KeptCopy() would still show the earlier text.
        world_.log().Clear();
        std::filesystem::remove(KeptCopy());
        WriteDataFile(text);
    }
    // The suffix is appended to the full name, extension included: Game.dat gives
    // Game.dat.corrupt.
    std::filesystem::path KeptCopy() const { return DataFile().string() + ".corrupt"; }
    // Loads the data file as the game manager does.
    bool LoadInto(GameDataModel& record) {
        // Database and permission are set before Load because a failed load applies the defaults
        // and saves them within the same call. The result is true for broken files too, so it does
        // not tell whether the text could be read.
        record.SetItemDatabase(&database_);
        record.CanSave(true);
        return record.Load(DataFile());
    }
    std::string ReadFile(const std::filesystem::path& path) const {
        // The placeholder lets a comparison with a missing or unreadable file fail with a clear
        // text instead of reading an empty optional.
        return engine::ReadFileText(path).value_or("<missing>");
    }
    bool FirstRunDefaultsApplied() const {
        // The list may be absent, so it is tested before it is dereferenced.
        return record_.selectedFighter == "taxi" && record_.unlockedItems &&
               std::find(record_.unlockedItems->begin(), record_.unlockedItems->end(), "taxi") !=
                   record_.unlockedItems->end();
    }

    // Before the world: its objects may save as they go away.
    test::SaveFolderScope saveFolder_;
    engine::test::TestWorld world_;
    // Declared before record_, which holds its address: members go away in reverse order, so the
    // database outlives the record.
    MemoryItemDatabase database_;
    GameDataModel record_;
};

TEST_F(SaveLoadTest, NoFileGivesTheFirstRunRecordAndWritesIt) {
    // A missing file still counts as a successful load.
    EXPECT_TRUE(record_.Load(DataFile()));

    EXPECT_EQ(record_.selectedFighter, "taxi");
    EXPECT_EQ(*record_.unlockedItems, StringList{"taxi"});
    EXPECT_EQ(*record_.newItems, StringList{"taxi"});
    // An ASSERT, since the loop below indexes four entries. Their order is checked as well as
    // their names.
    ASSERT_EQ(record_.fighterPropertyDatas->size(), 4u);
    const char* expected[] = {"hp", "atk", "satk", "ldp"};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ((*record_.fighterPropertyDatas)[i]->propertyName, expected[i]);
        EXPECT_EQ((*record_.fighterPropertyDatas)[i]->propertyValue(), 0);
    }
    EXPECT_TRUE(record_.superCardInitialized);
    EXPECT_TRUE(world_.log().Contains("init superdcard timer"));
    // The test never calls Save, so this text can only come from Load writing the defaults.
    EXPECT_NE(ReadFile(DataFile()).find(R"("selectedFighter":"taxi")"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(KeptCopy()));
}

// What each stored text leaves in the record after loading.
TEST_F(SaveLoadTest, LoadCases) {
    struct Case {
        const char* name;
        std::string text;
        // Drives the shared checks in the loop below: one error, a kept copy, no gold line in the
        // log and the default fighter. It does not describe Load's return value, which is true
        // either way.
        bool failsToLoad;
        std::function<void(const GameDataModel&)> check;
    };
    const std::vector<Case> cases = {
        {"only a brace", "{", true, [](const GameDataModel&) {}},
        {"not an object", "[1,2]", true, [](const GameDataModel&) {}},
        {"nulls make fields absent",
         R"({"selectedFighter":null,"lastSelectedLevel":null,"unlockedItems":null,)"
         R"("levelDatas":null,"currentMissions":null,"finihsedOneTimeMissions":null})",
         false,
         [](const GameDataModel& r) {
             // A null is valid input and not a failure, so no first-run defaults are added:
             // unlockedItems ends up empty rather than holding "taxi".
             EXPECT_FALSE(r.selectedFighter);
             EXPECT_FALSE(r.lastSelectedLevel);
             EXPECT_FALSE(r.finihsedOneTimeMissions);
             // Collections come back empty, the daily missions' ones too.
             EXPECT_EQ(r.unlockedItems, StringList{});
             EXPECT_EQ(r.currentMissions, StringList{});
             ASSERT_TRUE(r.levelDatas);
             EXPECT_TRUE(r.levelDatas->empty());
         }},
        {"null for a bool", R"({"gold":3,"doubleCoins":null})", true,
         [](const GameDataModel& r) { EXPECT_EQ(r.gold, 3u); }},
        {"wrong type stops the read where it is",
         R"({"gold":5,"diamond":"many","adFree":true,"unlockedItems":["jet"]})", true,
         [](const GameDataModel& r) {
             // Keys are read in file order. gold precedes the bad diamond and stays 5; adFree and
             // unlockedItems follow it and are not reached, so "jet" is lost and "taxi" comes from
             // the defaults.
             EXPECT_EQ(r.gold, 5u);
             EXPECT_FALSE(r.adFree);
             EXPECT_EQ(r.unlockedItems, StringList{"taxi"});
         }},
        {"defaults on top of a partial read",
         R"({"gold":3,"unlockedItems":["jet"],"levelDatas":{"l1":{"locked":"yes"}}})", true,
         [](const GameDataModel& r) {
             // The defaults add to a list that was read: "jet" stays first and "taxi" is appended.
             // l1 fails at its first value and leaves no entry, unlike level1 in the cut-save
             // test, where locked had already been read.
             EXPECT_EQ(r.gold, 3u);
             EXPECT_EQ(r.unlockedItems, (StringList{"jet", "taxi"}));
             EXPECT_FALSE(r.levelDatas->Contains("l1"));
         }},
        {"unknown keys are ignored", R"({"gold":7,"somethingElse":[1,{"x":null}],"v":{}})", false,
         [](const GameDataModel& r) { EXPECT_EQ(r.gold, 7u); }},
        {"another letter case", R"({"GOLD":9,"selectedfighter":"jet","AdFree":true})", false,
         [](const GameDataModel& r) {
             // Keys match whatever their letter case, and the file loads without an error.
             EXPECT_EQ(r.gold, 9u);
             EXPECT_EQ(r.selectedFighter, "jet");
             EXPECT_TRUE(r.adFree);
         }},
        {"no levelDatas key", R"({"gold":1})", false,
         [](const GameDataModel& r) {
             // A missing key gives the same empty collection as a null does.
             ASSERT_TRUE(r.levelDatas);
             EXPECT_TRUE(r.levelDatas->empty());
         }},
        {"finihsedOneTimeMissions and no daily-mission keys", R"({"finihsedOneTimeMissions":null})",
         false,
         [](const GameDataModel& r) {
             // This field stays absent when null, while the daily-mission collections, whose keys
             // are missing here, are created empty.
             EXPECT_FALSE(r.finihsedOneTimeMissions);
             EXPECT_EQ(r.currentMissions, StringList{});
             EXPECT_EQ(r.completedMissions, StringList{});
             ASSERT_TRUE(r.intDailyMissionProgress);
             ASSERT_TRUE(r.boolDailyMissionProgress);
         }},
        {"finihsedOneTimeMissions is kept", R"({"finihsedOneTimeMissions":["m1","m2"]})", false,
         [](const GameDataModel& r) {
             EXPECT_EQ(r.finihsedOneTimeMissions, (StringList{"m1", "m2"}));
         }},
        {"an initialised super-card timer stays",
         R"({"superCardInitialized":true,"currentSuperCardUnpackageTime":"2024-01-02T03:04:05"})",
         false,
         [](const GameDataModel& r) {
             // A timer already marked as initialised keeps its stored time; loading does not
             // restart it.
             EXPECT_EQ(r.currentSuperCardUnpackageTime.ToString(), "2024-01-02T03:04:05");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartFrom(c.text);
        GameDataModel record;
        EXPECT_TRUE(LoadInto(record));

        EXPECT_TRUE(world_.log().Contains("[cloud] load gamedata: " + c.text));
        EXPECT_EQ(world_.log().Count(LogLevel::Error), c.failsToLoad ? 1u : 0u);
        // The gold line is logged only when the whole text was read, even if gold itself was read
        // before the failure.
        EXPECT_EQ(world_.log().Contains("[cloud] game gold"), !c.failsToLoad);
        EXPECT_EQ(std::filesystem::exists(KeptCopy()), c.failsToLoad);
        // Checked in both directions: a case that loads must not end with "taxi" selected, so a
        // new one should store another fighter or none.
        EXPECT_EQ(record.selectedFighter == "taxi", c.failsToLoad);
        // Holds even for texts without this key, because loading initialises the timer where it
        // was not yet done.
        EXPECT_TRUE(record.superCardInitialized);
        c.check(record);
    }
}

TEST_F(SaveLoadTest, AnUnreadableFileIsKeptBeforeTheDefaultsReplaceIt) {
    // The text ends right after a colon, so the value of selectedFighter is missing.
    WriteDataFile(R"({"gold":12000,"selectedFighter":)");
    record_.Load(DataFile());

    EXPECT_TRUE(world_.log().Contains(LogLevel::Error, "parse error"));
    EXPECT_EQ(ReadFile(KeptCopy()), R"({"gold":12000,"selectedFighter":)");
    EXPECT_TRUE(FirstRunDefaultsApplied());
    // The defaults saved over it: the file reads again.
    GameDataModel again;
    again.Load(DataFile());
    EXPECT_EQ(again.selectedFighter, "taxi");
}

// A save cut short (a copy or a disk that gave out) keeps every value read before the cut; the
// first-run defaults fill in, and the cut text is kept aside.
TEST_F(SaveLoadTest, ACutSaveKeepsWhatWasReadBeforeTheCut) {
    const std::string whole =
        R"({"selectedFighter":"jet","gold":12345,"diamond":67,"unlockedItems":["taxi","jet"],)"
        R"("levelDatas":{"level1":{"locked":false,"highestScore":900,"progressDatas":{}}}})";
    // Cuts the text just after the first occurrence of the marker, so "gold":123 leaves the first
    // three digits of 12345. The marker must occur in the text: otherwise npos plus its size wraps
    // round and yields a short, unrelated prefix.
    const auto upTo = [&](std::string_view marker) {
        return whole.substr(0, whole.find(marker) + marker.size());
    };
    const struct {
        const char* name;
        std::string text;
        // Expected values after the load. A number running into the end of the text is dropped,
        // since digits may be missing: "gold":123 gives 0, while "gold":12345 followed by a comma
        // gives 12345. A list counts only once its bracket closes. A nested record keeps what it
        // had read, so level1 exists with score 0 when cut inside highestScore.
        std::uint32_t gold, diamond;
        StringList unlocked;
        int score; // of level1; -1: no entry
    } cases[] = {
        {"inside a string", upTo(R"("selectedFighter":"je)"), 0, 0, {"taxi"}, -1},
        {"inside a number", upTo(R"("gold":123)"), 0, 0, {"taxi"}, -1},
        {"after a comma", upTo(R"("gold":12345,)"), 12345, 0, {"taxi"}, -1},
        {"inside a key", upTo(R"("diam)"), 12345, 0, {"taxi"}, -1},
        {"inside a list", upTo(R"(["taxi","je)"), 12345, 67, {"taxi"}, -1},
        {"after the last item of a list", upTo(R"("jet"])"), 12345, 67, {"taxi", "jet"}, -1},
        {"inside a nested record",
         upTo(R"("highestScore":900,"pro)"),
         12345,
         67,
         {"taxi", "jet"},
         900},
        {"inside a number of a nested record",
         upTo(R"("highestScore":90)"),
         12345,
         67,
         {"taxi", "jet"},
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartFrom(c.text);
        GameDataModel record;
        LoadInto(record);

        EXPECT_EQ(world_.log().Count(LogLevel::Error), 1u);
        EXPECT_TRUE(world_.log().Contains(LogLevel::Error, DataFile().string() + ": "));
        EXPECT_EQ(ReadFile(KeptCopy()), c.text);
        // Unlike the lists, the selected fighter is replaced by the defaults, even where "jet" was
        // read before the cut.
        EXPECT_EQ(record.selectedFighter, "taxi");
        EXPECT_EQ(record.gold, c.gold);
        EXPECT_EQ(record.diamond, c.diamond);
        EXPECT_EQ(record.unlockedItems, c.unlocked);
        EXPECT_EQ(record.levelDatas->Contains("level1"), c.score >= 0);
        if (c.score >= 0) {
            EXPECT_EQ(record.GetLevelHighestScore("level1"), c.score);
        }
        // The defaults' save wrote what was kept: it is there at the next start.
        GameDataModel next;
        next.Load(DataFile());
        EXPECT_EQ(next.gold, c.gold);
        EXPECT_EQ(next.unlockedItems, c.unlocked);
    }
}

TEST_F(SaveLoadTest, EveryBrokenStartKeepsItsOwnCopy) {
    const std::string texts[] = {R"({"gold":1,)", R"({"gold":2,"diamond":)", "not a save"};
    for (const std::string& text : texts) {
        // StartFrom would delete the first copy, so the file is written directly. Each load has
        // put the defaults in its place, and this breaks it again.
        WriteDataFile(text);
        GameDataModel record;
        LoadInto(record);
    }
    EXPECT_EQ(ReadFile(KeptCopy()), texts[0]);
    EXPECT_EQ(ReadFile(KeptCopy().string() + ".1"), texts[1]);
    EXPECT_EQ(ReadFile(KeptCopy().string() + ".2"), texts[2]);
    // Three broken loads make three copies; saving the defaults adds none.
    EXPECT_FALSE(std::filesystem::exists(KeptCopy().string() + ".3"));
}

// A broken file that cannot be copied aside (here its copy's name is longer than the file system
// allows) must survive the run: the defaults apply in memory, but nothing is written over it.
TEST_F(SaveLoadTest, ABrokenFileThatCannotBeKeptIsNotOverwritten) {
    // The name has 250 characters. Adding ".tmp" for the atomic write gives 254, within the usual
    // limit of 255, but ".corrupt" gives 258 and cannot be created.
    const std::filesystem::path file = world_.persistentFolder() / (std::string(246, 'g') + ".dat");
    const std::string text = R"({"gold":120,"diamond":)";
    ASSERT_TRUE(engine::WriteFileAtomic(file, text));
    GameDataModel record;
    // Set up by hand because LoadInto reads DataFile(), not this file.
    record.SetItemDatabase(&database_);
    record.CanSave(true);

    EXPECT_TRUE(record.Load(file));
    EXPECT_EQ(record.gold, 120u) << "what was read before the cut is kept";
    EXPECT_EQ(ReadFile(file), text);
    // The refusal outlasts the load: an explicit save fails too, although CanSave(true) was called
    // before.
    EXPECT_FALSE(record.Save(file));
    EXPECT_EQ(ReadFile(file), text);
    EXPECT_TRUE(world_.log().Contains("saving is off for this run so that " + file.string() +
                                      " is not overwritten"));
}

// A first start has no file: that is worth a line in the log, not an error on the console.
TEST_F(SaveLoadTest, NoFileIsNoError) {
    record_.Load(DataFile());
    EXPECT_EQ(world_.log().Count(LogLevel::Error), 0u);
}

// What cannot be read as a save, or nests without end, is set aside and the game starts fresh.
TEST_F(SaveLoadTest, AnUnusableFileIsSetAsideAndTheDefaultsStart) {
    for (const auto& c : engine::test::kUnusableFiles) {
        SCOPED_TRACE(c.name);
        world_.log().Clear();
        // The whole folder is wiped, as the planted entry need not be a regular file that
        // StartFrom could overwrite. This also frees the plain ".corrupt" name for the next copy.
        std::filesystem::remove_all(world_.persistentFolder());
        std::filesystem::create_directories(world_.persistentFolder());
        engine::test::PlantUnusableFile(DataFile(), c.kind);
        GameDataModel record;
        EXPECT_TRUE(LoadInto(record));

        EXPECT_TRUE(world_.log().Contains(LogLevel::Error, DataFile().string()));
        EXPECT_TRUE(world_.log().Contains(LogLevel::Warning, "unreadable game data kept as"));
        // The entry is set aside as it is, so the copy must be unusable in the same way.
        EXPECT_TRUE(engine::test::IsUnusableFile(KeptCopy(), c.kind));
        EXPECT_EQ(record.selectedFighter, "taxi");
        // symlink_status does not follow links, so a link to a regular file would not pass.
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(DataFile())));
        EXPECT_NE(ReadFile(DataFile()).find(R"("selectedFighter":"taxi")"), std::string::npos);
    }
}

TEST_F(SaveLoadTest, DeepNestingIsABrokenFile) {
    // Far beyond the limit of 64 named in the error; a recursive reader without a limit could
    // exhaust the stack.
    const std::string deep(100'000, '[');
    const struct {
        const char* name;
        std::string text;
        // Values before the nesting survive. "x" is an unknown key, so the limit also covers
        // values that are skipped. The last case has matching brackets and fails for its depth
        // alone.
        std::uint32_t gold;
    } cases[] = {
        {"only brackets", deep, 0},
        {"after a good value", R"({"gold":5,"x":)" + deep, 5},
        {"closed again", R"({"gold":5,"x":)" + deep + std::string(deep.size(), ']') + "}", 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartFrom(c.text);
        GameDataModel record;
        LoadInto(record);
        EXPECT_TRUE(world_.log().Contains(LogLevel::Error,
                                          DataFile().string() + ": nested deeper than 64"));
        EXPECT_EQ(ReadFile(KeptCopy()), c.text);
        EXPECT_EQ(record.gold, c.gold);
        EXPECT_EQ(record.selectedFighter, "taxi");
    }
}

TEST_F(SaveLoadTest, LoggedGoldAndKeptValues) {
    WriteDataFile(R"({"gold":1234,"diamond":5,"selectedFighter":"jet","unlockedItems":["jet"]})");
    record_.Load(DataFile());
    EXPECT_TRUE(world_.log().Contains("[cloud] game gold 1234"));
    EXPECT_EQ(record_.diamond, 5u);
    EXPECT_EQ(record_.selectedFighter, "jet");
    // A clean load does not add the first-run fighter to the list.
    EXPECT_EQ(*record_.unlockedItems, StringList{"jet"});
}

TEST_F(SaveLoadTest, SavingRefusedWritesNothing) {
    record_.CanSave(false);
    EXPECT_FALSE(record_.Save());
    // A text handed in is refused just like the record's own.
    EXPECT_FALSE(record_.Save(std::nullopt, "{}"));
    EXPECT_FALSE(std::filesystem::exists(DataFile()));
}

TEST_F(SaveLoadTest, SaveWritesTheRecordOrAGivenText) {
    record_.gold = 42;
    ASSERT_TRUE(record_.Save());
    EXPECT_EQ(ReadFile(DataFile()), *record_.SerializeForCloudStorage());

    const std::filesystem::path other = world_.persistentFolder() / "nested" / "Copy.dat";
    // The test does not create the "nested" folder, so Save has to. The given text goes to the
    // file only and leaves the record's gold at 42.
    ASSERT_TRUE(record_.Save(other, R"({"gold":7})"));
    EXPECT_EQ(ReadFile(other), R"({"gold":7})");
    EXPECT_EQ(record_.gold, 42u);
}

TEST_F(SaveLoadTest, AnInterruptedWriteLeavesTheOldFile) {
    record_.gold = 1;
    ASSERT_TRUE(record_.Save());
    const std::string before = ReadFile(DataFile());

    // Left over by a write that was killed: removed by loading, which reads the old file.
    std::ofstream(DataFile().string() + ".tmp") << R"({"gold":99)";
    GameDataModel loaded;
    loaded.Load(DataFile());
    EXPECT_EQ(loaded.gold, 1u);
    EXPECT_FALSE(std::filesystem::exists(DataFile().string() + ".tmp"));
    // This time the leftover meets a save instead of a load, and the save must replace it.
    std::ofstream(DataFile().string() + ".tmp") << R"({"gold":99)";
    record_.gold = 2;
    ASSERT_TRUE(record_.Save());
    EXPECT_NE(ReadFile(DataFile()).find(R"("gold":2)"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(DataFile().string() + ".tmp"));

    // A write that cannot finish reports failure and leaves the old file whole.
    const std::string saved = ReadFile(DataFile());
    // A directory under the temporary name keeps the write from opening its file there, so it
    // fails before Game.dat is touched.
    std::filesystem::create_directory(DataFile().string() + ".tmp");
    record_.gold = 3;
    world_.log().Clear();
    EXPECT_FALSE(record_.Save());
    EXPECT_TRUE(world_.log().Contains(LogLevel::Error, "Game.dat.tmp"));
    EXPECT_EQ(ReadFile(DataFile()), saved);
    // Shows that the file compared above is the one with gold 2, not the first save.
    EXPECT_NE(saved, before);
}

TEST_F(SaveLoadTest, PropertyValuesReachLuaForTheLiveRecordOnly) {
    std::vector<std::pair<std::string, int>> globals;
    GameDataModel::SetPropertyGlobalSink(
        [&](const std::string& name, int value) { globals.emplace_back(name, value); });
    WriteDataFile(R"({"fighterPropertyDatas":[{"propertyName":"hp","propertyValue":3},)"
                  R"({"propertyName":"print","propertyValue":1}],"selectedFighter":"taxi"})");

    // Never set live, so neither its load nor its SetPropertyValue may reach the sink.
    GameDataModel cloudRecord;
    cloudRecord.SetItemDatabase(&database_);
    cloudRecord.Load(DataFile());
    cloudRecord.SetPropertyValue("atk", 2);
    EXPECT_TRUE(globals.empty());

    // Must precede Load, which passes the stored values on while it runs.
    record_.SetLive(true);
    record_.Load(DataFile());
    // Only names of fighter properties: the file does not choose which global is written.
    EXPECT_EQ(globals, (std::vector<std::pair<std::string, int>>{{"hp", 3}}));
    // The file has no "atk" entry, so this call creates one and passes 12 on unchanged. The same
    // call again finds the entry and passes on 10.
    record_.SetPropertyValue("atk", 12);
    EXPECT_EQ(globals.back(), (std::pair<std::string, int>{"atk", 12}));
    record_.SetPropertyValue("atk", 12);
    EXPECT_EQ(globals.back(), (std::pair<std::string, int>{"atk", 10})); // clamped once it exists
    EXPECT_TRUE(record_.isLive());
    EXPECT_FALSE(cloudRecord.isLive());
}

} // namespace
} // namespace Vexa
