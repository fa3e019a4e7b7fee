// Saving a large (about 20 kB) progress record: our stored-text writer against nlohmann's dump of
// the same document, alone and with the atomic write and read-back that every save does.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <unistd.h>

#include "bench/support/RunTimes.h"
#include "engine/core/FileSystem.h"
#include "engine/log/Log.h"
#include "game/persistence/GameDataModel.h"
#include "game/persistence/StoredJson.h"

namespace {

using Vexa::GameDataModel;

// A record as a long-played game has it: many levels with their tasks, items with per-fighter
// equip levels, fighter assemblies and moved sockets.
void Fill(GameDataModel& record) {
    // String literals for the task and fighter keys, reused for every level and item, so the same
    // keys recur many times in the record, as they would in a real save.
    const char* tasks[] = {"ALL_ENEMY", "UNTOUCHED", "ALL_WINGMAN", "ALL_BOSSCORE"};
    const char* fighters[] = {"taxi", "jet", "bee", "hawk", "owl", "moth"};
    record.selectedFighter = "taxi";
    record.gold = 123456;
    record.currentSuperCardUnpackageTime = engine::DateTime::LocalWithOffset(
        engine::DateTime(2024, 3, 5, 21, 7, 12).ticks() + 5312345, 60);
    for (int level = 0; level < 40; ++level) {
        const std::string id = "level_" + std::to_string(level);
        Vexa::LevelData data;
        data.highestScore = level * 1000;
        record.levelDatas->Set(id, data);
        for (int difficulty = 0; difficulty < 3; ++difficulty) {
            // Looked up again by id after Set, so the missions are written into the entry the
            // record holds. Find's result is used unchecked because the id was stored just above.
            auto& missions = *(*record.levelDatas->Find(id)->progressDatas)[difficulty].missions;
            // All four tasks of one difficulty get the same flag, and one difficulty in three gets
            // false: level 0 has false, true, true for difficulties 0 to 2, level 1 has true,
            // true, false.
            for (const char* task : tasks)
                missions.Set(task, (level + difficulty) % 3 != 0);
        }
    }
    for (int item = 0; item < 30; ++item) {
        const std::string id = "item_" + std::to_string(item);
        record.unlockedItems->push_back(id);
        auto data = std::make_shared<Vexa::ItemPropertyData>();
        for (const char* fighter : fighters) {
            // The two levels cycle with different periods, 0 to 4 and 0 to 3, so they drift apart:
            // item 3 has 3 and 3, item 4 has 4 and 0, item 7 has 2 and 3.
            data->SetEquipLevel(fighter, item % 5, Vexa::ELoadoutSlot::shield);
            data->SetEffectiveEquipLevel(fighter, item % 4, Vexa::ELoadoutSlot::shield);
        }
        record.itemPropertyDatas->Set(id, data);
    }
    for (const char* fighter : fighters) {
        auto assembly = record.GetFighterAssembly(fighter);
        for (int slot = 0; slot < 8; ++slot) {
            auto entry = std::make_shared<Vexa::Assembly::ItemEquipment>();
            // Slots 0 to 7 name item_0 to item_7, which the loop above has already unlocked, so
            // every equipped item exists in the record.
            entry->itemID = "item_" + std::to_string(slot);
            entry->slot = static_cast<Vexa::ELoadoutSlot>(slot);
            entry->equipLevel = slot % 3;
            assembly->SetSlot(entry->slot, entry);
        }
        auto& sockets = (*record.loadoutSocketPositionsMap)[fighter];
        // The coordinates mix floats that binary holds exactly (1.25) with ones it can't (0.1), so
        // number formatting meets both short and long cases.
        sockets.positions->Set("striker0", Vexa::Point2{-1.25f, 0.333333343f});
        sockets.positions->Set("striker1", Vexa::Point2{1.25f, 0.1f});
    }
}

// The input that all four benchmarks share: the record for our writer, and the tree parsed from
// that record's own serialization for nlohmann, so both sides write the same data.
struct Fixture {
    GameDataModel record;
    nlohmann::ordered_json document;
    std::filesystem::path folder;

    Fixture() {
        Fill(record);
        // Parsed once here, so no benchmark pays for building the tree. The ordered variant keeps
        // keys in the order they were read instead of sorting them.
        document = nlohmann::ordered_json::parse(*record.SerializeForCloudStorage());
        // The process id keeps two runs going at the same time from sharing, or deleting, each
        // other's folder.
        folder = std::filesystem::temp_directory_path() /
                 ("vexa-bench-save-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        record.CanSave(true);
    }
    ~Fixture() {
        // The error_code overload reports failure without throwing; an exception leaving a
        // destructor would end the program.
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
};

Fixture& Shared() {
    // Built on the first call and destroyed at program exit, which removes the folder. Each
    // benchmark calls this before its timed loop, so the setup is never measured.
    static Fixture fixture;
    return fixture;
}

void BM_StoredText(benchmark::State& state) {
    Fixture& f = Shared();
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string text = Vexa::ToStoredText(f.record);
        bytes = text.size();
        benchmark::DoNotOptimize(text);
    }
    // Total bytes over the whole run, from which the library derives a rate: 1,000 iterations of
    // 20,000 bytes count as 20,000,000.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    state.SetLabel(std::to_string(bytes) + " bytes");
}
BENCHMARK(BM_StoredText)->Unit(benchmark::kMicrosecond);

void BM_NlohmannDump(benchmark::State& state) {
    Fixture& f = Shared();
    for (auto _ : state) {
        // Without an indent argument dump writes compact text. Only the printing of a finished
        // tree is timed, while our writer starts from the record itself.
        std::string text = f.document.dump();
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_NlohmannDump)->Unit(benchmark::kMicrosecond);

void BM_Save(benchmark::State& state) {
    Fixture& f = Shared();
    const std::filesystem::path path = f.folder / "Game.dat";
    for (auto _ : state)
        benchmark::DoNotOptimize(f.record.Save(path));
}
BENCHMARK(BM_Save)->Unit(benchmark::kMicrosecond);

// The same write, read-back and comparison with nlohmann's text.
void BM_NlohmannSave(benchmark::State& state) {
    Fixture& f = Shared();
    const std::filesystem::path path = f.folder / "Other.dat";
    for (auto _ : state) {
        const std::string text = f.document.dump();
        // The read-back happens only if the write succeeded, and the comparison covers the whole
        // text.
        bool same = engine::WriteFileAtomic(path, text) && engine::ReadFileText(path) == text;
        benchmark::DoNotOptimize(same);
    }
}
BENCHMARK(BM_NlohmannSave)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    // Done before any benchmark runs, so log output to stderr doesn't add to the timings.
    engine::Log::RemoveSink(engine::Log::stderrSink());
    bench::RunTimesReporter reporter;
    if (!bench::RunBenchmarks(argc, argv, reporter))
        return 1;
    // Prints ours divided by theirs, so below 1 means ours is faster: 50 us against 200 us gives
    // 0.25. A benchmark left out by a filter reads as 0, which skips the line and avoids dividing
    // by zero.
    const auto ratio = [&](const char* ours, const char* theirs) {
        const double a = reporter.NanosecondsOf(ours);
        const double b = reporter.NanosecondsOf(theirs);
        if (a > 0 && b > 0)
            std::printf("%-16s / %-16s = %.2f\n", ours, theirs, a / b);
    };
    std::printf("\nratio (time of ours / time of nlohmann)\n");
    ratio("BM_StoredText", "BM_NlohmannDump");
    ratio("BM_Save", "BM_NlohmannSave");
    return 0;
}
