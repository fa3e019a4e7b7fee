/*
 * Declares the map and its entries to reflection so they can be filled from data; the search
 * through them is done by BuffContainer.
 */
#include "game/buffs/BuffContainerMapper.h"

#include "engine/data/Reflect.h"
#include "game/buffs/BuffContainer.h"

namespace Vexa {

ENGINE_REFLECT_RECORD(ComponentSelecter, r) {
    r.Field("buffContainer", &ComponentSelecter::buffContainer)
        .Field("gameObject", &ComponentSelecter::gameObject)
        .Field("component", &ComponentSelecter::component);
}

ENGINE_REFLECT(BuffContainerMapper, engine::Behaviour, r) {
    r.Field("theMap", &BuffContainerMapper::theMap);
}

} // namespace Vexa
