/*
 * Places followers at a distance along the path a leader has travelled, however long ago it passed
 * there. The leader adds footprints at the front of its list and cuts the far end by summed
 * length; followers walk that list from the front and interpolate between points. A follower
 * records nothing itself, so followers are meant to refer to an object that leads.
 */
#include "game/movement/TrailingMovement2.h"

#include "engine/core/Transform.h"
#include "engine/data/Reflect.h"
#include "game/level/LevelInfo.h"
#include "game/movement/FollowedComponent.h"
#include "game/movement/VectorMath.h"

namespace Vexa {

namespace {
// A leader that moved farther than this since its newest footprint leaves a new one.
constexpr float kNewFootprintDistance = 0.0001f;
} // namespace

ENGINE_REFLECT(TrailingMovement2, engine::Behaviour, r) {
    r.Field("ignoreProgressMovement", &TrailingMovement2::ignoreProgressMovement)
        .Field("followingDistance", &TrailingMovement2::followingDistance,
               engine::AtLeast(0).Warn())
        .Field("followingDistanceOffset", &TrailingMovement2::followingDistanceOffset)
        .Field("followingObject", &TrailingMovement2::followingObject);
}

Trailfootprint TrailingMovement2::firstFootprint() const {
    return footprints_.empty() ? Trailfootprint::Of(transform()) : footprints_.front();
}

Trailfootprint TrailingMovement2::lastFootprint() const {
    return footprints_.empty() ? Trailfootprint::Of(transform()) : footprints_.back();
}

void TrailingMovement2::FixedUpdate() {
    // This choice is made every step, so setting or clearing followingObject switches the role at
    // the next one.
    if (!followingObject) {
        RecordAsLeader();
        return;
    }
    if (const TrailingMovement2* leader = FollowedComponent(followingObject.get(), leader_))
        FollowAlong(*leader);
}

void TrailingMovement2::RecordAsLeader() {
    // The old points are shifted before the current pose is compared and added, so the new
    // footprint does not receive this step's scrolling.
    if (const LevelInfo* level = LevelInfo::Find(); level && ignoreProgressMovement)
        for (Trailfootprint& footprint : footprints_)
            footprint.AppendScrollingDelta(glm::vec2(level->scrollingDelta));

    const Trailfootprint now = Trailfootprint::Of(transform());
    // The newest footprint is left as it is while the leader stays close, so slow movement adds up
    // until it passes the threshold.
    if (footprints_.empty() ||
        glm::length(footprints_.front().position - now.position) > kNewFootprintDistance)
        footprints_.insert(footprints_.begin(), now);

    // Drops the first point beyond followingDistance and everything older. With points 1 apart and
    // a distance of 2.5, the fourth lies at 3 and goes, leaving a trail of length 2. Counting from
    // 1 keeps the newest point even at distance zero.
    float along = 0;
    for (std::size_t k = 1; k < footprints_.size(); ++k) {
        along += glm::length(footprints_[k].position - footprints_[k - 1].position);
        if (along > followingDistance) {
            footprints_.erase(footprints_.begin() + static_cast<std::ptrdiff_t>(k),
                              footprints_.end());
            break;
        }
    }
}

void TrailingMovement2::FollowAlong(const TrailingMovement2& leader) {
    const std::vector<Trailfootprint>& trail = leader.footprints();
    // A trail too short for the distance leaves the follower on its oldest point.
    glm::vec2 at = leader.lastFootprint().position;
    // Starting below zero adds the offset to the distance. With distance 2, offset 0.5 and
    // segments of 1, behind runs -0.5, 0.5, 1.5; the third segment then reaches 2.5, and the
    // follower sits 0.5 into it, 2.5 from the newest point.
    float behind = -followingDistanceOffset;
    for (std::size_t i = 1; i < trail.size(); ++i) {
        const glm::vec2 from = trail[i - 1].position;
        const glm::vec2 gap = trail[i].position - from;
        const float length = glm::length(gap);
        if (followingDistance < behind + length) {
            at = from + Normalized(gap) * (followingDistance - behind);
            break;
        }
        behind += length;
    }
    transform().SetPositionAndRotation(glm::vec3(at, 0.0f), glm::quat(1, 0, 0, 0));
}

} // namespace Vexa
