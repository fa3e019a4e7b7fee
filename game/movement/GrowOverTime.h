#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/ObjectMacros.h"
#include "game/pool/IPoolAware.h"

namespace Vexa {

// Scales its object in x and y from `startScale` to `endScale` over `duration` seconds of
// physics time from its start (or from leaving its pool), then holds the end scale.
class GrowOverTime : public engine::Behaviour, public IPoolAware {
    ENGINE_OBJECT(GrowOverTime)
public:
    float startScale = 1;
    float endScale = 2;
    // Seconds; 0 grows at once.
    float duration = 0;

    // Fixed-step time the growth started at.
    float startTime() const { return startTime_; }

    void OnPooled() override {}
    void OnUnpooled() override;

protected:
    void Start() override;
    void FixedUpdate() override;

private:
    float startTime_ = 0;
};

} // namespace Vexa
