/*
 * Binds the JSON fields of coin kinds and coin banks, warning about a value below 1 or a chance
 * outside 0 to 1.
 */
#include "game/rewards/CoinBank.h"

#include "engine/data/Reflect.h"

namespace Vexa {

ENGINE_REFLECT_RECORD(CoinDef, r) {
    r.Field("gameObject", &CoinDef::gameObject)
        .Field("value", &CoinDef::value, engine::AtLeast(1).Warn())
        .Field("resplitChance", &CoinDef::resplitChance, engine::InRange(0, 1).Warn());
}

ENGINE_REFLECT(CoinBank, engine::DataAsset, r) {
    r.Field("coinDefs", &CoinBank::coinDefs);
}

} // namespace Vexa
