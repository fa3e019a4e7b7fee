#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/ObjectMacros.h"
#include "engine/core/Ref.h"
#include "engine/data/DataAsset.h"

namespace Vexa {

// One kind of coin piece a kill can drop.
// JSON fields: gameObject, value, resplitChance.
struct CoinDef {
    ENGINE_RECORD(CoinDef)
public:
    engine::Ref<engine::GameObject> gameObject;
    int value = 1;
    // Chance (0 to 1) that a dropped piece of this kind bursts into smaller ones.
    float resplitChance = 0;
};

// The coin pieces kills break their value into, tried in list order (largest first), with a
// piece of value 1 for the remainder.
// JSON fields: coinDefs.
class CoinBank : public engine::DataAsset {
    ENGINE_OBJECT(CoinBank)
public:
    std::vector<CoinDef> coinDefs;
};

} // namespace Vexa
