/*
 * Reflects the item list and refreshes its index on every access, rebuilding when the buffer or
 * length changed.
 */
#include "game/persistence/PlayerItemsDB.h"

#include "engine/data/Reflect.h"

namespace Vexa {

ENGINE_REFLECT(PlayerItemsDB, engine::DataAsset, r) {
    r.Field("playerItems", &PlayerItemsDB::playerItems);
}

const PlayerItemIndex& PlayerItemsDB::index() const {
    index_.Refresh(playerItems);
    return index_;
}

} // namespace Vexa
