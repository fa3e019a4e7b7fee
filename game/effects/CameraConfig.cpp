/*
 * Registers the camera's minimum visible width for reflection, with zero as lower bound.
 */
#include "game/effects/CameraConfig.h"

#include "engine/data/Reflect.h"

namespace Vexa {

ENGINE_REFLECT(CameraConfig, engine::DataAsset, r) {
    r.Field("minVisibleWidth", &CameraConfig::minVisibleWidth, engine::AtLeast(0).Warn());
}

} // namespace Vexa
