/*
 * Rebuilds an object's local position every physics step from a sum of displacements, so nothing
 * accumulates from one step to the next. Each push is a function of its age on the fixed-step
 * clock, which is why its startTime must be taken from that same clock. Finished pushes are
 * dropped only after the position is written.
 */
#include "game/movement/PositionNudge.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/Reflect.h"

namespace Vexa {

ENGINE_REFLECT_RECORD(Nudge, r) {
    r.Field("dir", &Nudge::dir)
        .Field("length", &Nudge::length)
        .Field("pushTime", &Nudge::pushTime, engine::AtLeast(0).Warn())
        .Field("recoverTime", &Nudge::recoverTime, engine::AtLeast(0).Warn())
        .Field("startTime", &Nudge::startTime);
}

ENGINE_REFLECT(PositionNudge, engine::Behaviour, r) {
    r.Field("shaking", &PositionNudge::shaking)
        .Field("shakingStrength", &PositionNudge::shakingStrength)
        .Field("recoilNudge", &PositionNudge::recoilNudge);
}

glm::vec2 Nudge::OffsetAt(float s) const {
    if (IsOverAt(s))
        return glm::vec2(0.0f);
    const glm::vec2 full = dir * length;
    if (s < pushTime)
        // Before its start time a nudge has not moved yet.
        return s > 0 ? full * std::sqrt(s / pushTime) : glm::vec2(0.0f);
    // Reached only while pushTime <= s < pushTime + recoverTime, so recoverTime is above zero
    // here. With length 2, pushTime 0.1 and recoverTime 0.4, an age of 0.3 gives 2 * (1 - 0.2 /
    // 0.4) = 1.
    return full * (1 - (s - pushTime) / recoverTime);
}

void PositionNudge::AddNudge(const Nudge& nudge) {
    nudges_.push_back(nudge);
}

void PositionNudge::AddRecoilNudge(const Nudge& nudge) {
    recoilNudge = nudge;
}

void PositionNudge::FixedUpdate() {
    const float now = static_cast<float>(world().time().fixedTime);
    glm::vec2 offset(0.0f);
    if (shaking) {
        // A uniformly random direction in space, seen from above.
        const glm::vec3 shake = world().random().onUnitSphere() * shakingStrength;
        offset += glm::vec2(shake);
    }
    for (const Nudge& nudge : nudges_)
        offset += nudge.OffsetAt(now - nudge.startTime);
    if (recoilNudge)
        offset += recoilNudge->OffsetAt(now - recoilNudge->startTime);
    transform().SetLocalPosition({offset, 0.0f});

    // A push past its end already added zero above, so removing it causes no jump.
    std::erase_if(nudges_, [now](const Nudge& n) { return n.IsOverAt(now - n.startTime); });
    if (recoilNudge && recoilNudge->IsOverAt(now - recoilNudge->startTime))
        recoilNudge.reset();
}

} // namespace Vexa
