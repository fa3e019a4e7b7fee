/*
 * Registers a background layer's object and its two scale factors for reflection.
 */
#include "game/level/BackgroundObj.h"

#include "engine/data/Reflect.h"

namespace Vexa {

ENGINE_REFLECT_RECORD(BackgroundObj, r) {
    r.Field("obj", &BackgroundObj::obj)
        .Field("moveScale", &BackgroundObj::moveScale)
        .Field("scrollingScale", &BackgroundObj::scrollingScale);
}

} // namespace Vexa
