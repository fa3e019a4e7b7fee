/*
 * Maps an input distance to a speed through a tunable curve.
 */
#include "game/control/ControllerConfig.h"

#include "engine/data/Reflect.h"

namespace Vexa {

ENGINE_REFLECT(ControllerConfig, engine::DataAsset, r) {
    r.Field("mappingScaleByDelta", &ControllerConfig::mappingScaleByDelta)
        .Field("mappingDistanceRange", &ControllerConfig::mappingDistanceRange)
        .Field("mappingSpeedRange", &ControllerConfig::mappingSpeedRange)
        .Field("virtualPivotApprochAcc", &ControllerConfig::virtualPivotApprochAcc)
        .Field("dbgPivot", &ControllerConfig::dbgPivot);
}

float ControllerConfig::Eval(float input) const {
    // A zero range would divide by zero.
    if (mappingDistanceRange == 0)
        return 0;
    // With a distance range of 200 and a speed range of 10, an input of 50 samples the curve at
    // 0.25; a curve value of 0.5 there gives 5.
    return mappingScaleByDelta.Evaluate(input / mappingDistanceRange) * mappingSpeedRange;
}

} // namespace Vexa
