/*
 * Registers the fields of EventPoint as a plain record, so that paths can hold such points in
 * data.
 */
#include "game/movement/EventPoint.h"

#include "engine/data/Reflect.h"
#include "game/level/EventBase.h"

namespace Vexa {

ENGINE_REFLECT_RECORD(EventPoint, r) {
    r.Field("positionOnPath", &EventPoint::positionOnPath);
    r.Field("cachedPosition", &EventPoint::cachedPosition);
    r.Field("events", &EventPoint::events);
}

} // namespace Vexa
