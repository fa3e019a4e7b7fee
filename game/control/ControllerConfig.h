#pragma once

#include "engine/anim/AnimationCurve.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectMacros.h"
#include "engine/core/Ref.h"
#include "engine/data/DataAsset.h"

namespace Vexa {

// Tuning of a pointer-to-speed mapping; kept for the templates (no controller uses it).
// JSON fields: mappingScaleByDelta, mappingDistanceRange, mappingSpeedRange,
// virtualPivotApprochAcc, dbgPivot.
class ControllerConfig final : public engine::DataAsset {
    ENGINE_OBJECT(ControllerConfig)
public:
    engine::AnimationCurve mappingScaleByDelta;
    float mappingDistanceRange = 0;
    float mappingSpeedRange = 0;
    float virtualPivotApprochAcc = 1;
    engine::Ref<engine::GameObject> dbgPivot;

    // mappingScaleByDelta(input / mappingDistanceRange) × mappingSpeedRange; 0 without a range.
    float Eval(float input) const;
};

} // namespace Vexa
