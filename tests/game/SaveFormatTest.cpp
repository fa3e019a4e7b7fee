// The stored text form of the save record: exact goldens, value forms and the reading rules.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>

#include "game/loadout/Assembly.h"
#include "game/persistence/GameConfig.h"
#include "game/persistence/GameDataModel.h"
#include "game/persistence/ItemDatabase.h"
#include "game/persistence/SaveLocation.h"
#include "game/persistence/StoredJson.h"
#include "tests/game/ItemFixtures.h"
#include "tests/support/SaveFolderScope.h"
#include "tests/support/TestWorld.h"

namespace Vexa {
namespace {

using engine::DateTime;
using engine::DateTimeKind;
using engine::TimeSpan;

// TZ set for one test and restored afterwards; POSIX zone strings need no zone database.
class ZoneGuard {
public:
    explicit ZoneGuard(const char* zone) {
        // The value is copied, because the pointer from getenv may not survive the setenv below.
        // An empty optional records that TZ was not set at all, which is different from being set
        // to an empty string.
        if (const char* tz = std::getenv("TZ"))
            saved_ = tz;
        setenv("TZ", zone, 1);
        // The C library reads TZ again only when told to, so both changes of the variable are
        // followed by this call.
        tzset();
    }
    ~ZoneGuard() {
        if (saved_) {
            setenv("TZ", saved_->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }
    // A copy would restore the zone a second time, possibly in the middle of another test.
    ZoneGuard(const ZoneGuard&) = delete;
    ZoneGuard& operator=(const ZoneGuard&) = delete;

private:
    std::optional<std::string> saved_;
};

// A record of one value, to see it in the stored form and read it back.
template <class T> struct Holder {
    T value{};
    // Self is deduced, so one visit serves both a const record being written and a mutable one
    // being read.
    template <class Self, class Visitor> static void VisitStored(Self& self, Visitor& v) {
        v("v", self.value);
    }
};

template <class T> std::string Stored(const T& value) {
    Holder<T> holder{value};
    const std::string text = ToStoredText(holder);
    // {"v":...}
    return text.substr(5, text.size() - 6);
}

template <class T> T ReadBack(const std::string& valueText) {
    Holder<T> holder;
    ReadStoredText("{\"v\":" + valueText + "}", holder);
    return holder.value;
}

// Seven digits are used when they read back to the same float, and nine otherwise. 0.1 gets by
// with seven, while a third needs 0.333333343. 16777216 has eight digits and would be rounded at
// seven, so it takes the longer form too. Whole numbers keep a ".0", and very small or large ones
// switch to an exponent of at least two digits.
TEST(SaveFormatTest, FloatsUseSevenThenNineDigits) {
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {1.0f, "1.0"},
        {0.5f, "0.5"},
        {-3.25f, "-3.25"},
        {1.0f / 3.0f, "0.333333343"},
        {0.1f, "0.1"},
        {1e-5f, "1E-05"},
        {0.0001f, "0.0001"},
        {1e8f, "1E+08"},
        {1234567.0f, "1234567.0"},
        {16777216.0f, "16777216.0"},
        {123456.7f, "123456.7"},
        {3.4028235e38f, "3.40282347E+38"},
        {-0.0f, "-0.0"},
        {0.0f, "0.0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Stored(c.value), c.text);
        const float back = ReadBack<float>(c.text);
        EXPECT_EQ(back, c.value);
        // The comparison above treats -0.0 and 0.0 as equal, so the sign needs a check of its own.
        EXPECT_EQ(std::signbit(back), std::signbit(c.value));
    }
}

// JSON has no numbers for these values, so they are written as three fixed words in quotes. Other
// strings are refused when a float is read.
TEST(SaveFormatTest, NonFiniteFloatsAreKeptAsStrings) {
    EXPECT_EQ(Stored(std::numeric_limits<float>::infinity()), "\"Infinity\"");
    EXPECT_EQ(Stored(-std::numeric_limits<float>::infinity()), "\"-Infinity\"");
    EXPECT_EQ(Stored(std::numeric_limits<float>::quiet_NaN()), "\"NaN\"");
    // NaN is not equal to itself, so it can't be checked with EXPECT_EQ.
    EXPECT_TRUE(std::isnan(ReadBack<float>("\"NaN\"")));
    EXPECT_EQ(ReadBack<float>("\"-Infinity\""), -std::numeric_limits<float>::infinity());
    EXPECT_THROW(ReadBack<float>("\"fast\""), StoredJsonError);
    // Above the largest float, about 3.4e38. It is refused instead of silently becoming infinity.
    EXPECT_THROW(ReadBack<float>("1e39"), StoredJsonError);
}

TEST(SaveFormatTest, DateTimesKeepKindAndTicks) {
    // Reading turns offsets into local time, so the zone is fixed to keep the test independent of
    // the machine.
    const ZoneGuard zone("UTC0");
    // A tick is 100 nanoseconds, so 5312345 ticks more are 0.5312345 seconds. Trailing zeros of
    // the fraction are dropped, 5000000 becoming ".5", and a whole second has no fraction at all.
    // The kind shows in the ending: an offset for local, Z for UTC, nothing for unspecified.
    const std::int64_t evening = DateTime(2024, 3, 5, 21, 7, 12).ticks();
    const struct {
        DateTime value;
        const char* text;
    } cases[] = {
        {DateTime::MinValue, "\"0001-01-01T00:00:00\""},
        {DateTime::LocalWithOffset(evening + 5312345, 60), "\"2024-03-05T21:07:12.5312345+01:00\""},
        {DateTime::LocalWithOffset(evening + 5000000, -330), "\"2024-03-05T21:07:12.5-05:30\""},
        {DateTime(evening + 1, DateTimeKind::Utc), "\"2024-03-05T21:07:12.0000001Z\""},
        {DateTime(evening, DateTimeKind::Unspecified), "\"2024-03-05T21:07:12\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Stored(c.value), c.text);
        const DateTime back = ReadBack<DateTime>(c.text);
        EXPECT_EQ(back.kind(), c.value.kind());
        // Compared as UTC because a local time may come back with another offset: 21:07:12+01:00
        // is read in this zone as 20:07:12+00:00, the same instant.
        EXPECT_EQ(back.ToUniversalTime().ticks(), c.value.ToUniversalTime().ticks());
    }
    // Well formed, but there is no such day. A bare number is refused as well, since dates are
    // stored only as strings.
    EXPECT_THROW(ReadBack<DateTime>("\"2024-02-30T00:00:00\""), StoredJsonError);
    EXPECT_THROW(ReadBack<DateTime>("0"), StoredJsonError);
}

TEST(SaveFormatTest, DatesWithAnOffsetBecomeTheSameInstantInLocalTime) {
    // In POSIX notation a positive number means west of Greenwich, so EST5 is UTC-05:00.
    // 21:07:12+01:00 is 20:07:12 in UTC and 15:07:12 here.
    const ZoneGuard zone("EST5");
    const DateTime read = ReadBack<DateTime>("\"2024-03-05T21:07:12+01:00\"");
    EXPECT_EQ(read.kind(), DateTimeKind::Local);
    EXPECT_EQ(Stored(read), "\"2024-03-05T15:07:12-05:00\"");
}

// Days go in front with a dot, so 26 hours are 1.02:00:00. Unlike in dates, a fraction is always
// seven digits wide: half a second is ".5000000". The minus sign covers the whole span.
TEST(SaveFormatTest, TimeSpans) {
    const struct {
        TimeSpan value;
        const char* text;
    } cases[] = {
        {TimeSpan::Zero, "\"00:00:00\""},
        {TimeSpan(0, 30, 0), "\"00:30:00\""},
        {TimeSpan(1, 2, 0, 0), "\"1.02:00:00\""},
        {TimeSpan::FromSeconds(1.5), "\"00:00:01.5000000\""},
        {-TimeSpan::FromMinutes(90), "\"-01:30:00\""},
        {TimeSpan(1), "\"00:00:00.0000001\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Stored(c.value), c.text);
        EXPECT_EQ(ReadBack<TimeSpan>(c.text), c.value);
    }
    EXPECT_THROW(ReadBack<TimeSpan>("\"half an hour\""), StoredJsonError);
}

TEST(SaveFormatTest, StringsEscapeQuotesBackslashesAndControlCharacters) {
    const std::string text = "a\"b\\c/\n\r\t\b\f\x01\x1f"
                             "\xC3\xA9";
    const std::string stored = Stored(text);
    EXPECT_EQ(stored, "\"a\\\"b\\\\c/\\n\\r\\t\\b\\f\\u0001\\u001f\xC3\xA9\"");
    EXPECT_EQ(ReadBack<std::string>(stored), text);
}

using NameMap = engine::OrderedMap<std::string, int>;
using SlotMap = engine::OrderedMap<ELoadoutSlot, int>;
using NumberMap = engine::OrderedMap<int, bool>;

TEST(SaveFormatTest, MapsKeepInsertionOrderAndWriteKeysAsText) {
    NameMap names;
    names.Set("b", 1);
    names.Set("a", 2);
    names.Set("c", 3);
    names.Set("a", 4); // replacing keeps the place
    names.erase("b");
    names.Set("b", 5); // added again: at the end
    EXPECT_EQ(Stored(names), R"({"a":4,"c":3,"b":5})");
    EXPECT_EQ(Stored(ReadBack<NameMap>(R"({"z":1,"y":2})")), R"({"z":1,"y":2})");

    SlotMap slots;
    slots.Set(ELoadoutSlot::striker1, 1);
    slots.Set(ELoadoutSlot::fighter, 2);
    // No slot has the number 12, so the key is written as the number itself and nothing is lost.
    slots.Set(static_cast<ELoadoutSlot>(12), 3);
    EXPECT_EQ(Stored(slots), R"({"striker1":1,"fighter":2,"12":3})");
    // Keys are read by name in any case, or as a number. Writing them again gives the normal form:
    // "0" comes back as rescurer, while 12 stays a number for want of a name.
    EXPECT_EQ(Stored(ReadBack<SlotMap>(R"({"STRIKER1":1,"0":2,"12":3})")),
              R"({"striker1":1,"rescurer":2,"12":3})");
    // Neither a slot name nor a number. The key is refused instead of dropped, so no entry
    // disappears without notice.
    EXPECT_THROW(ReadBack<SlotMap>(R"({"wing":1})"), StoredJsonError);

    NumberMap numbers;
    numbers.Set(2, true);
    numbers.Set(0, false);
    // JSON keys are strings, so the numbers are quoted, and 2 stays before 0 because it was added
    // first.
    EXPECT_EQ(Stored(numbers), R"({"2":true,"0":false})");
    EXPECT_THROW(ReadBack<NumberMap>(R"({"x":true})"), StoredJsonError);
}

TEST(SaveFormatTest, NestedRecordGoldens) {
    LevelData level;
    level.highestScore = 120;
    (*level.progressDatas)[1].missions->Set("ALL_ENEMY", true);
    EXPECT_EQ(ToStoredText(level),
              R"({"locked":false,"highestScore":120,"progressDatas":{"1":{"missions":)"
              R"({"ALL_ENEMY":true}}}})");

    ItemPropertyData item;
    // Slots used as keys are written by name, here "shield".
    item.SetEquipLevel("taxi", 2, ELoadoutSlot::shield);
    item.SetEffectiveEquipLevel("taxi", 1, ELoadoutSlot::shield);
    EXPECT_EQ(ToStoredText(item), R"({"level":1,"equipLevelPerFighter":{"taxi":{"shield":2}},)"
                                  R"("effectiveEquipLevelPerFighter":{"taxi":{"shield":1}},)"
                                  R"("maxLevel":5})");

    LoadoutSocketPositions sockets;
    sockets.positions->Set("striker0", Point2{-1.5f, 0.1f});
    EXPECT_EQ(ToStoredText(sockets), R"({"positions":{"striker0":{"x":-1.5,"y":0.1}}})");

    FighterPropertyData property;
    property.propertyName = "hp";
    property.SetPropertyValue(3);
    EXPECT_EQ(ToStoredText(property), R"({"propertyName":"hp","propertyValue":3})");

    EXPECT_EQ(ToStoredText(PrincipleBuffData{2}), R"({"level":2})");
}

TEST(SaveFormatTest, NewSettingsAndTaxiAssembly) {
    EXPECT_EQ(ToStoredText(GameConfig{}),
              R"({"musicEnabled":true,"sfxEnabled":true,"language":42})");

    GameDataModel record;
    // The new record already supplies a taxi assembly holding the fighter itself. The same slot
    // appears in two forms: as a key by name, and as a field value by its number, 8.
    EXPECT_EQ(ToStoredText(*record.GetFighterAssembly("taxi")),
              R"({"itemEquipments":{"fighter":{"itemID":"taxi","slot":8,"equipLevel":0,)"
              R"("isEmpty":false}},"name":"","hideFlags":0})");
}

TEST(SaveFormatTest, AssemblyNameAndHideFlagsAreReadBackAsTheyAre) {
    Assembly assembly;
    // Slot number 3 is the shield, matching the key. The name and the flags have to keep the
    // stored values and not fall back to those of a new assembly.
    ReadStoredText(R"({"itemEquipments":{"shield":{"itemID":"s1","slot":3,"equipLevel":2,)"
                   R"("isEmpty":false}},"name":"kept","hideFlags":61})",
                   assembly);
    EXPECT_EQ(assembly.name(), "kept");
    EXPECT_EQ(assembly.hideFlags(), 61);
    ASSERT_TRUE(assembly.GetSlot(ELoadoutSlot::shield));
    EXPECT_EQ(assembly.GetSlot(ELoadoutSlot::shield)->equipLevel, 2);
}

class SaveFileFormatTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Points saving at the temporary folder before a test body runs, so no test touches a real
        // save.
        saveFolder_.Use(world_.persistentFolder());
        test::AddFirstRunItems(database_);
    }

    // Before the world: its objects may save as they go away.
    test::SaveFolderScope saveFolder_;
    engine::test::TestWorld world_;
    MemoryItemDatabase database_;
};

TEST_F(SaveFileFormatTest, FirstRunRecord) {
    const ZoneGuard zone("UTC0");
    // A fixed instant with ticks, so the one date taken from the clock can be part of an exact
    // golden. Under UTC0 its offset is written as +00:00.
    const DateTime now = DateTime(2024, 3, 5, 21, 7, 12, DateTimeKind::Local).AddTicks(5312345);
    GameDataModel record;
    record.SetItemDatabase(&database_);
    record.SetClock([now] { return now; });
    record.CanSave(true);
    // The folder is new and holds no save, so this takes the path of a first run and fills in the
    // starting values. Database and clock are set beforehand because that path uses them.
    record.Load(SaveLocation::DataFilePath());

    // Pins every key, its order and its default. The two null fields have to stay null and not
    // become empty lists, and only the unpackaging time comes from the clock.
    EXPECT_EQ(*record.SerializeForCloudStorage(),
              R"({"dailyMissionRefreshedDate":"0001-01-01T00:00:00","currentMissions":[],)"
              R"("completedMissions":[],"boolDailyMissionProgress":{},)"
              R"("intDailyMissionProgress":{},"lastSelectedLevel":null,"doubleCoins":false,)"
              R"("adFree":false,"timeStamp":"0001-01-01T00:00:00","introFinished":false,)"
              R"("selectedFighter":"taxi","gold":0,"diamond":0,"unlockedItems":["taxi"],)"
              R"("newItems":["taxi"],"lastSelectedDifficulty":{},"fighterPropertyDatas":[)"
              R"({"propertyName":"hp","propertyValue":0},{"propertyName":"atk","propertyValue":0},)"
              R"({"propertyName":"satk","propertyValue":0},)"
              R"({"propertyName":"ldp","propertyValue":0}],"fighterAssemblies":{},)"
              R"("itemPropertyDatas":{},"principleBuffData":{},"loadoutSocketPositionsMap":{},)"
              R"("levelDatas":{},"tutorialShown":[],"superCardInitialized":true,)"
              R"("hasUnpackagedSuperCard":false,"currentSuperCardType":0,)"
              R"("currentSuperCardUnpackageTime":"2024-03-05T21:07:12.5312345+00:00",)"
              R"("currentSuperCardTimeSpan":"00:00:00","currentFreeCoinsTime":)"
              R"("0001-01-01T00:00:00","firstUnpackeSuperCard":true,"firstGetFreeCoins":true,)"
              R"("finihsedOneTimeMissions":null})");
}

// Fills the record with values that differ from the defaults, so that a field lost in writing or
// reading shows up as a difference between the two texts.
TEST_F(SaveFileFormatTest, WriteReadWriteGivesTheSameText) {
    const ZoneGuard zone("UTC0");
    GameDataModel record;
    record.SetItemDatabase(&database_);
    record.CanSave(true);
    record.dailyMissionRefreshedDate = DateTime(2024, 3, 5, 0, 0, 0, DateTimeKind::Local);
    record.currentMissions = GameDataModel::StringList{"kill_drone", "revive"};
    record.boolDailyMissionProgress->Set("flag", true);
    record.intDailyMissionProgress->Set("revive", 3);
    record.lastSelectedLevel = "level_2";
    // The added tick is the smallest fraction a date can hold, so any rounding on the way would be
    // noticed.
    record.timeStamp = DateTime(DateTime(2023, 12, 31, 23, 59, 59).ticks() + 1, DateTimeKind::Utc);
    record.selectedFighter = "taxi";
    // Beyond the signed 32-bit range, so the value survives only if it is handled as unsigned
    // throughout.
    record.gold = 4000000000u;
    record.diamond = 7;
    // The quotes make this id a test of escaping, both as a list value here and as a map key in
    // the item data below.
    record.unlockedItems = GameDataModel::StringList{"taxi", "shield \"A\""};
    record.lastSelectedDifficulty->Set("level_2", 1);
    record.SetPropertyValue("hp", 4);
    record.SetPrincipleBuffLevel("bomb", 2);
    record.UnlockLevel("level_2");
    record.SetMissionTaskComplete("level_2", 1, "UNTOUCHED");
    record.SetLoadoutSocketPosition("taxi", "striker0", {0.333333343f, -2.5f});
    auto data = record.GetItemPropertyData("shield \"A\"");
    data->SetEquipLevel("taxi", 1, ELoadoutSlot::shield);
    // The edited data is handed back explicitly, so the record holds it whether or not the getter
    // gave out shared data.
    record.SetItemPropertyData("shield \"A\"", data);
    auto assembly = record.GetFighterAssembly("taxi");
    auto shield = std::make_shared<Assembly::ItemEquipment>();
    shield->itemID = "shield \"A\"";
    shield->slot = ELoadoutSlot::shield;
    shield->equipLevel = 1;
    assembly->SetSlot(ELoadoutSlot::shield, shield);
    assembly->SetName("taxi loadout");
    assembly->SetHideFlags(3);
    record.tutorialShown = GameDataModel::StringList{"intro\n1"};
    record.currentSuperCardType = SuperCardType::SC_CoinBoost;
    record.currentSuperCardUnpackageTime =
        DateTime::LocalWithOffset(DateTime(2024, 3, 5, 21, 7, 12).ticks() + 5312345, 0);
    record.currentSuperCardTimeSpan = TimeSpan::FromMinutes(45);
    record.finihsedOneTimeMissions = GameDataModel::StringList{"old"};

    const std::string first = *record.SerializeForCloudStorage();
    EXPECT_NE(first.find(R"("currentSuperCardType":4)"), std::string::npos);
    EXPECT_NE(first.find(R"("gold":4000000000)"), std::string::npos);
    // Gets neither database nor clock, so its content comes from the text alone.
    GameDataModel copy;
    copy.FillFromStoredText(first);
    EXPECT_EQ(*copy.SerializeForCloudStorage(), first);
}

// Two fields whose names differ in case only.
struct TwoCases {
    int value = 0;
    int Value = 0;
    template <class Self, class Visitor> static void VisitStored(Self& self, Visitor& v) {
        v("value", self.value);
        v("Value", self.Value);
    }
};

TEST(SaveReadTest, KeysMatchExactlyFirstThenIgnoringCase) {
    TwoCases record;
    // "Value" and "value" first go to their exact fields as 1 and 2. "VALUE" then overwrites the 2
    // with 3, and "other" fits no field and is skipped without an error.
    ReadStoredText(R"({"Value":1,"value":2,"VALUE":3,"other":4})", record);
    // "VALUE" matches nothing exactly and goes to the first field ignoring case.
    EXPECT_EQ(record.value, 3);
    EXPECT_EQ(record.Value, 1);
}

TEST(SaveReadTest, ListsAndMapsAreFilledInPlace) {
    GameDataModel record;
    record.unlockedItems = GameDataModel::StringList{"taxi"};
    // Locked on purpose: the empty object read for "a" has to reset it, which shows that the entry
    // was replaced and not merged.
    record.levelDatas->Set("a", LevelData{.locked = true});
    record.FillFromStoredText(R"({"unlockedItems":["jet"],"levelDatas":{"b":{},"a":{}}})");
    // The item read is appended to what the list already held. Reading into a record that is not
    // new therefore keeps its old items.
    EXPECT_EQ(*record.unlockedItems, (GameDataModel::StringList{"taxi", "jet"}));
    ASSERT_EQ(record.levelDatas->size(), 2u);
    // Replaced by a new record with the defaults, in its old place.
    EXPECT_EQ(record.levelDatas->front().first, "a");
    EXPECT_FALSE(record.levelDatas->front().second.locked);
}

TEST(SaveReadTest, WrongFormsNameWhereTheyAre) {
    // The paths follow JSON Pointer, where a slash inside a key is written as ~1. The key "l/1"
    // therefore shows up as "l~11": the l, the escaped slash and the 1.
    const struct {
        const char* text;
        const char* where;
    } cases[] = {
        {R"({"gold":-1})", "/gold: integer out of range"},
        {R"({"gold":1.5})", "/gold: expected an integer, got number"},
        {R"({"doubleCoins":null})", "/doubleCoins: expected true or false, got null"},
        {R"({"unlockedItems":["a",null]})", "/unlockedItems/1: expected a value, got null"},
        {R"({"unlockedItems":{"a":1}})", "/unlockedItems: expected an array, got object"},
        {R"({"levelDatas":{"l/1":{"locked":"yes"}}})", "/levelDatas/l~11/locked: expected true"},
        {R"({"currentSuperCardType":"SC_Gold"})", "/currentSuperCardType: 'SC_Gold'"},
        {R"([])", "/: expected an object, got array"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // A new record per case, since a failed read may leave the record partly filled.
        GameDataModel record;
        try {
            record.FillFromStoredText(c.text);
            ADD_FAILURE() << "no error";
        } catch (const StoredJsonError& e) {
            // Searching backwards from position 0 can match only at the start, so this checks that
            // the message begins with the place and leaves the rest open.
            EXPECT_EQ(std::string(e.what()).rfind(c.where, 0), 0u) << e.what();
        }
    }
}

} // namespace
} // namespace Vexa
