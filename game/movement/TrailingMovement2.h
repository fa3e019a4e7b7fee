#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectMacros.h"
#include "engine/core/Ref.h"
#include "game/movement/Trailfootprint.h"

namespace Vexa {

// A trail by distance, every physics step. A leader (no `followingObject`) records a footprint
// whenever it has moved, keeps `followingDistance` of trail behind it and, with
// `ignoreProgressMovement`, lets the trail travel with the level's scrolling. A follower sits
// `followingDistance` + `followingDistanceOffset` back along its leader's trail, unturned. The
// leader's own distance must cover its farthest follower.
class TrailingMovement2 : public engine::Behaviour {
    ENGINE_OBJECT(TrailingMovement2)
public:
    bool ignoreProgressMovement = true;
    float followingDistance = 0;
    float followingDistanceOffset = 0;
    // The leader; none makes this object a leader.
    engine::Ref<engine::GameObject> followingObject;

    // The newest and the oldest footprint; without any, the object's current pose.
    Trailfootprint firstFootprint() const;
    Trailfootprint lastFootprint() const;
    // Newest first.
    const std::vector<Trailfootprint>& footprints() const { return footprints_; }

protected:
    void FixedUpdate() override;

private:
    void RecordAsLeader();
    void FollowAlong(const TrailingMovement2& leader);

    std::vector<Trailfootprint> footprints_;
    // The followed object's trail.
    engine::Ref<TrailingMovement2> leader_;
};

} // namespace Vexa
