#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/log/EnumNames.h"

namespace Vexa {

class MasterPath;

// Keeps its object on a path at the point nearest to a traced object (or to the player's
// fighter), moving along the path towards it at the speed of the object's mover.
class WalkOnPath final : public engine::Behaviour {
    ENGINE_OBJECT(WalkOnPath)
public:
    enum class TracingType { ProjectOnPath = 0, Intersection = 1 };

    // Holds the path; unset: the own object.
    engine::Ref<engine::GameObject> pathOwner;
    // Only the first name is used.
    std::vector<std::string> pathNames;
    // Template data of the Intersection tracing; nothing reads it.
    engine::Ref<engine::GameObject> intersectOrigin;
    // Template data; nothing reads it.
    bool overrideRotation = false;
    engine::Ref<engine::GameObject> tracingTarget;
    // Trace the object tagged "Player" instead of tracingTarget.
    bool tracingPlayer = false;
    TracingType tracingType = TracingType::ProjectOnPath;
    // Current distance along the path.
    float positionOnPath = 0;

    // The owner's first path named pathNames[0], or null.
    MasterPath* GetPath() const;
    // The distance on the path nearest to the traced object; where it is without one.
    float GetPositionByTracing() const;
    // One step towards distance `t` at the mover's speed, then onto the path there. Without a
    // mover the object stays.
    void MoveToPositionOnPath(float t);
    // The same step at `speed` units per second.
    void MoveToPositionOnPath(float t, float speed);

private:
    void FixedUpdate() override;
    // The mover's current speed; null when the object has none.
    const float* MoverSpeed() const;
};

ENGINE_ENUM_NAMES(WalkOnPath::TracingType, ProjectOnPath, Intersection);

} // namespace Vexa
