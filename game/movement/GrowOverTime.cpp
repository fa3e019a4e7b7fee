#include "game/movement/GrowOverTime.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/Reflect.h"

namespace Vexa {

ENGINE_REFLECT(GrowOverTime, engine::Behaviour, r) {
    r.Field("startScale", &GrowOverTime::startScale)
        .Field("endScale", &GrowOverTime::endScale)
        .Field("duration", &GrowOverTime::duration, engine::AtLeast(0).Warn());
}

void GrowOverTime::Start() {
    startTime_ = static_cast<float>(world().time().fixedTime);
}

void GrowOverTime::OnUnpooled() {
    startTime_ = static_cast<float>(world().time().fixedTime);
    transform().SetLocalScale({startScale, startScale, startScale});
}

void GrowOverTime::FixedUpdate() {
    const float elapsed = static_cast<float>(world().time().fixedTime) - startTime_;
    // A zero duration has nothing to spread the growth over: it is full at once (0 / 0 would
    // give no scale at all on the first step).
    const float k = duration != 0 ? std::clamp(elapsed / duration, 0.0f, 1.0f) : 1.0f;
    const float s = startScale + k * (endScale - startScale);
    transform().SetLocalScale({s, s, 1.0f});
}

} // namespace Vexa
