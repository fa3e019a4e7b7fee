/*
 * Tracks which record is live and forwards that record's fighter property values to one shared
 * sink. Making a record live pushes its entries at once, and later values take the same path
 * through OnPropertyValueSet. The sink and the record's item database must be set before SetLive,
 * or that first push writes nothing.
 */
#include "game/persistence/GameDataModel.h"

#include <algorithm>

#include "game/persistence/ItemDatabase.h"

namespace Vexa {

namespace {

GameDataModel* liveRecord = nullptr;

GameDataModel::PropertyGlobalSink& PropertyGlobalSinkSlot() {
    static GameDataModel::PropertyGlobalSink sink;
    return sink;
}

} // namespace

// ---- GameDataModel: set-up -------------------------------------------------------------------

GameDataModel::GameDataModel() : clock_([] { return engine::DateTime::Now(); }) {}

GameDataModel::~GameDataModel() {
    // Otherwise OnPropertyValueSet would follow a dangling pointer.
    if (liveRecord == this)
        liveRecord = nullptr;
}

void GameDataModel::SetLive(bool live) {
    if (live) {
        // Set before the push, because OnPropertyValueSet checks entries against the live record.
        // A record that was live before is simply replaced.
        liveRecord = this;
        WritePropertyGlobals();
    } else if (liveRecord == this) {
        liveRecord = nullptr;
    }
}

bool GameDataModel::isLive() const {
    return liveRecord == this;
}

void GameDataModel::SetPropertyGlobalSink(PropertyGlobalSink sink) {
    PropertyGlobalSinkSlot() = std::move(sink);
}

void GameDataModel::OnPropertyValueSet(const FighterPropertyData& entry) {
    const PropertyGlobalSink& sink = PropertyGlobalSinkSlot();
    if (!sink || liveRecord == nullptr || !entry.propertyName)
        return;
    // The file is outside input: it must not choose which interpreter global is overwritten.
    const ItemDatabase* database = liveRecord->itemDatabase_;
    if (database == nullptr || !database->GetPropertyMaxLevel(*entry.propertyName))
        return;
    // Entries of other records, such as those made for cloud merges, stop here.
    if (!liveRecord->HoldsPropertyEntry(entry))
        return;
    sink(*entry.propertyName, entry.propertyValue());
}

// Compares addresses, not values: an equal copy of a held entry does not count.
bool GameDataModel::HoldsPropertyEntry(const FighterPropertyData& entry) const {
    if (!fighterPropertyDatas)
        return false;
    return std::any_of(fighterPropertyDatas->begin(), fighterPropertyDatas->end(),
                       [&](const auto& held) { return held.get() == &entry; });
}

void GameDataModel::WritePropertyGlobals() const {
    if (!fighterPropertyDatas)
        return;
    for (const auto& entry : *fighterPropertyDatas) {
        if (entry)
            OnPropertyValueSet(*entry);
    }
}

} // namespace Vexa
