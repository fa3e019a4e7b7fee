/*
 * Moves an object along a path by changing a stored distance and sampling the path there. Each
 * physics step works out a wanted distance from the traced object, then closes the gap by no more
 * than speed times step time. The path and the mover are looked up anew each time, so changes to
 * them take effect at the next step.
 */
#include "game/movement/WalkOnPath.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/Reflect.h"
#include "game/movement/MasterPath.h"
#include "game/movement/MovementComponent.h"

namespace Vexa {

ENGINE_REFLECT(WalkOnPath, engine::Behaviour, r) {
    using W = WalkOnPath;
    r.Field("pathOwner", &W::pathOwner)
        .Field("pathNames", &W::pathNames)
        .Field("intersectOrigin", &W::intersectOrigin)
        .Field("overrideRotation", &W::overrideRotation)
        .Field("tracingTarget", &W::tracingTarget)
        .Field("tracingPlayer", &W::tracingPlayer)
        .Field("tracingType", &W::tracingType)
        .Field("positionOnPath", &W::positionOnPath);
}

MasterPath* WalkOnPath::GetPath() const {
    if (pathNames.empty())
        return nullptr;
    return MasterPath::Find(pathOwner ? *pathOwner : gameObject(), pathNames.front());
}

float WalkOnPath::GetPositionByTracing() const {
    // Intersection heads for the start of the path, whatever the target.
    if (tracingType == TracingType::Intersection)
        return 0;
    const engine::GameObject* target =
        tracingPlayer ? world().FindWithTag("Player") : tracingTarget.get();
    const MasterPath* path = GetPath();
    // Returning the current distance leaves no gap, so the caller does not move the object.
    if (!target || !path)
        return positionOnPath;
    const glm::vec3 p = target->transform().position();
    return path->ProjectPointToPath(path->WorldToLocal({p.x, p.y, 0.0f})).length;
}

// The general mover on the same object gives the speed; without one nothing walks.
const float* WalkOnPath::MoverSpeed() const {
    const auto* mover = gameObject().GetComponent<MovementComponent>();
    return mover ? &mover->speed : nullptr;
}

void WalkOnPath::MoveToPositionOnPath(float t) {
    if (const float* speed = MoverSpeed())
        MoveToPositionOnPath(t, *speed);
}

void WalkOnPath::MoveToPositionOnPath(float t, float speed) {
    if (positionOnPath == t)
        return;
    // copysign takes the direction from the gap alone, so the sign of speed does not matter. From
    // 3 towards 5 at speed 10 and a step of 0.02 s, the distance becomes 3.2; from 4.9 the step of
    // 0.2 exceeds the gap and it lands on 5.
    const float gap = t - positionOnPath;
    const float step =
        std::copysign(static_cast<float>(world().time().fixedDeltaTime) * speed, gap);
    positionOnPath = std::abs(step) > std::abs(gap) ? t : positionOnPath + step;
    // The stored distance has advanced even when there is no path to place the object on.
    if (MasterPath* path = GetPath())
        transform().SetPosition(path->Sample(positionOnPath, MasterPath::SampleSpace::world).pos);
}

void WalkOnPath::FixedUpdate() {
    MoveToPositionOnPath(GetPositionByTracing());
}

} // namespace Vexa
