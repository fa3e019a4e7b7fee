// Assemblies as data assets: the default loadouts that fighter descriptions carry.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/DataError.h"
#include "engine/data/DataStore.h"
#include "game/loadout/Assembly.h"
#include "tests/support/TestWorld.h"

namespace Vexa {
namespace {

// Writes small JSON files into a temporary asset folder and loads them as Assembly assets, to
// check which entry order results and which inputs are refused. Write has to run before the
// DataStore is asked for the asset. Slots then reads the loaded entries in iteration order, so a
// comparison covers order as well as content. Each test gets its own world and folder, so files
// don't carry over between tests.
class SaveAssemblyDataTest : public ::testing::Test {
protected:
    void Write(const std::string& file, const std::string& text) {
        const std::filesystem::path path = world_.persistentFolder() / "assets" / file;
        std::filesystem::create_directories(path.parent_path());
        // The stream is a temporary that closes at the end of the statement, so the text is on
        // disk before a store reads it.
        std::ofstream(path) << text;
    }
    static std::vector<ELoadoutSlot> Slots(const Assembly& assembly) {
        std::vector<ELoadoutSlot> slots;
        for (const auto& [slot, entry] : *assembly.itemEquipments)
            slots.push_back(slot);
        return slots;
    }

    engine::test::TestWorld world_;
};

TEST_F(SaveAssemblyDataTest, EntriesAsAnArrayKeepTheirOrder) {
    Write("taxi.json", R"({"type": "Assembly", "itemEquipments": [
        {"itemID": "taxi", "slot": "fighter"},
        {"itemID": "st1", "slot": "striker1", "equipLevel": 2},
        {"itemID": "s1", "slot": "shield", "isEmpty": true}]})");
    engine::DataStore store(world_.world(), world_.persistentFolder());
    // An asset is asked for by its file name without the extension, and that also becomes its
    // name.
    const Assembly* assembly = store.Asset<Assembly>("taxi");
    EXPECT_EQ(assembly->name(), "taxi");
    EXPECT_EQ(Slots(*assembly),
              (std::vector<ELoadoutSlot>{ELoadoutSlot::fighter, ELoadoutSlot::striker1,
                                         ELoadoutSlot::shield}));
    EXPECT_EQ(assembly->GetSlot(ELoadoutSlot::striker1)->equipLevel, 2);
    EXPECT_TRUE(assembly->GetSlot(ELoadoutSlot::shield)->isEmpty);
}

TEST_F(SaveAssemblyDataTest, EntriesAsAnObjectTakeTheSlotOrder) {
    Write("jet.json", R"({"type": "Assembly", "itemEquipments": {
        "magnet": {"itemID": "m1"}, "fighter": {"itemID": "jet"}, "cargo": {"itemID": "c1"}}})");
    engine::DataStore store(world_.world(), world_.persistentFolder());
    const Assembly* assembly = store.Asset<Assembly>("jet");
    // The file lists magnet, fighter, cargo, but the result follows the order of the slot enum.
    // Reordering the keys in the file therefore changes nothing.
    EXPECT_EQ(Slots(*assembly),
              (std::vector<ELoadoutSlot>{ELoadoutSlot::cargo, ELoadoutSlot::magnet,
                                         ELoadoutSlot::fighter}));
    // The entry names no slot of its own, so it takes the one from its key.
    EXPECT_EQ(assembly->GetSlot(ELoadoutSlot::magnet)->slot, ELoadoutSlot::magnet);
}

TEST_F(SaveAssemblyDataTest, ConflictingSlotsAreDataErrors) {
    const struct {
        const char* file;
        const char* equipments;
        const char* message;
    } cases[] = {
        {"twice", R"([{"itemID": "a", "slot": "shield"}, {"itemID": "b", "slot": "shield"}])",
         "/itemEquipments/1: a second entry for slot 'shield'"},
        {"mismatch", R"({"shield": {"itemID": "a", "slot": "magnet"}})",
         "/itemEquipments/shield: the entry's slot differs from its key"},
        {"unknown", R"({"wing": {"itemID": "a"}})", "/itemEquipments/wing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        Write(std::string(c.file) + ".json",
              std::string(R"({"type": "Assembly", "itemEquipments": )") + c.equipments + "}");
        // A new store per case, so no result of an earlier load can play a part.
        engine::DataStore store(world_.world(), world_.persistentFolder());
        try {
            store.Asset<Assembly>(c.file);
            // Reached only when the load succeeds, which would otherwise pass unnoticed.
            ADD_FAILURE() << "no error";
        } catch (const engine::DataError& e) {
            // Searches for the message instead of comparing all of it, so the error may carry more
            // text around the path and reason.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

} // namespace
} // namespace Vexa
