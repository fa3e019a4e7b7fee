/*
 * Registers a socket's offset, slot and guarding radius as data fields; it holds no behaviour.
 */
#include "game/loadout/LoadoutSocket.h"

#include "engine/data/Reflect.h"

namespace Vexa {

ENGINE_REFLECT(LoadoutSocket, engine::Component, r) {
    r.Field("offset", &LoadoutSocket::offset)
        .Field("socketType", &LoadoutSocket::socketType)
        .Field("guardingRadius", &LoadoutSocket::guardingRadius);
}

} // namespace Vexa
