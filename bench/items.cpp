// The hangar's questions over the game's own item data, as it asks them every frame: the
// selected fighter's slot lists with their new marks and equip levels, and the LDP totals; and
// the id look-up under all of them, indexed against a walk over the list.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bench/support/DataRoot.h"
#include "engine/core/World.h"
#include "engine/data/DataStore.h"
#include "engine/log/Log.h"
#include "game/persistence/FighterDescription.h"
#include "game/persistence/FighterPropertyDef.h"
#include "game/persistence/GameDataModel.h"
#include "game/persistence/ItemDatabase.h"
#include "game/persistence/PlayerItemsDB.h"

namespace {

using Vexa::ELoadoutSlot;

struct Fixture {
    engine::World world;
    engine::DataStore store{world, bench::DataRoot()};
    Vexa::MemoryItemDatabase database;
    Vexa::GameDataModel record;
    std::vector<std::string> ids;

    Fixture() {
        store.LoadProject();
        for (const Vexa::PlayerItem& item :
             store.Asset<Vexa::PlayerItemsDB>("items/player_items")->playerItems) {
            database.AddItem(item);
            ids.push_back(item.id);
        }
        for (const auto& fighter :
             store.Asset<Vexa::FighterDescriptionCollection>("fighters/fighter_collection")
                 ->fighters)
            database.AddFighter(fighter->id, fighter->initialLDP);
        for (const char* id : {"hp", "atk", "satk", "ldp"}) {
            const auto* def =
                store.Asset<Vexa::FighterPropertyDef>(std::string("properties/") + id);
            database.AddPropertyDef(def->id, def->maxLevel);
        }
        // A long-played record: everything unlocked, a few marks, every slot filled.
        record.SetItemDatabase(&database);
        record.selectedFighter = "taxi";
        *record.unlockedItems = ids;
        *record.newItems = {"striker_plasma", "cargo_vault", "magnet_wide"};
        auto assembly = record.GetFighterAssembly("taxi");
        for (int s = 0; s < static_cast<int>(ELoadoutSlot::fighter); ++s) {
            const auto slot = static_cast<ELoadoutSlot>(s);
            const auto offered = record.GetAvailableItems("taxi", slot);
            if (offered.empty())
                continue;
            auto entry = std::make_shared<Vexa::Assembly::ItemEquipment>();
            entry->itemID = offered.back()->id;
            entry->slot = slot;
            assembly->SetSlot(slot, entry);
            record.GetItemPropertyData(*entry->itemID)->SetEquipLevel("taxi", 2, slot);
        }
    }
};

Fixture& Shared() {
    static Fixture fixture;
    return fixture;
}

void BM_ItemByIDIndexed(benchmark::State& state) {
    Fixture& f = Shared();
    for (auto _ : state)
        for (const std::string& id : f.ids)
            benchmark::DoNotOptimize(f.database.GetItemByID(id));
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * f.ids.size()));
}
BENCHMARK(BM_ItemByIDIndexed);

// What every look-up cost before the index: the first match of a walk in list order.
void BM_ItemByIDWalk(benchmark::State& state) {
    Fixture& f = Shared();
    const auto items = f.database.GetPlayerItems();
    for (auto _ : state)
        for (const std::string& id : f.ids)
            benchmark::DoNotOptimize(std::find_if(items.begin(), items.end(),
                                                  [&](const auto& item) { return item.id == id; }));
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * f.ids.size()));
}
BENCHMARK(BM_ItemByIDWalk);

// One hangar frame: every slot's list with the marks and levels shown beside each entry, then
// the fighter's budget line.
void BM_HangarFrame(benchmark::State& state) {
    Fixture& f = Shared();
    for (auto _ : state) {
        int shown = 0;
        for (int s = 0; s < static_cast<int>(ELoadoutSlot::fighter); ++s) {
            const auto slot = static_cast<ELoadoutSlot>(s);
            for (const Vexa::PlayerItem* item : f.record.GetAvailableItems("taxi", slot)) {
                shown += f.record.IsItemNew(item->id) ? 1 : 0;
                shown += f.record.GetItemEquipLevel(item->id, "taxi", slot);
            }
            shown += f.record.IsNewLoadoutInType(Vexa::GameDataModel::SlotToType(slot)) ? 1 : 0;
        }
        shown += f.record.GetUsedLDP("taxi") + f.record.GetMaxLDP();
        benchmark::DoNotOptimize(shown);
    }
}
BENCHMARK(BM_HangarFrame)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    engine::Log::RemoveSink(engine::Log::stderrSink());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
