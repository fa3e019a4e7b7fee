/*
 * Registers the shake records and their list for reflection, and finds a shake by its exact name.
 */
#include "game/effects/ShakeDef.h"

#include "engine/data/Reflect.h"

namespace Vexa {

ENGINE_REFLECT_RECORD(ShakeDesc, r) {
    r.Field("name", &ShakeDesc::name)
        .Field("strength", &ShakeDesc::strength)
        .Field("frequency", &ShakeDesc::frequency)
        .Field("duration", &ShakeDesc::duration)
        .Field("tapticStength", &ShakeDesc::tapticStength);
}

ENGINE_REFLECT(ShakeDef, engine::DataAsset, r) {
    r.Field("shakeDescs", &ShakeDef::shakeDescs);
}

// The result points into shakeDescs, so it is valid only until that vector is changed.
const ShakeDesc* ShakeDef::Find(std::string_view name) const {
    for (const ShakeDesc& desc : shakeDescs)
        if (desc.name == name)
            return &desc;
    return nullptr;
}

} // namespace Vexa
