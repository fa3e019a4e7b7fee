/*
 * Records an object's poses with the time each was held and drops the oldest time beyond a fixed
 * span. A follower first takes the pose at the old end of its leader's trail, then records its own
 * resulting pose, so it can be followed in turn. Recording and trimming must get the same frame
 * time, since the running total stands for the sum of the held times.
 */
#include "game/movement/TrailingMovement.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/Reflect.h"
#include "game/movement/FollowedComponent.h"

namespace Vexa {

namespace {

// A turn or a shift beyond these starts a new footprint; smaller ones extend the last one.
constexpr float kNewFootprintDegrees = 0.1f;
constexpr float kNewFootprintDistance = 0.00001f;

// A quaternion and its negation are the same rotation, hence the absolute value. The cap at 1
// keeps rounding from pushing acos out of its domain, which would give NaN.
float DegreesBetween(const glm::quat& a, const glm::quat& b) {
    return glm::degrees(2.0f * std::acos(std::min(std::abs(glm::dot(a, b)), 1.0f)));
}

} // namespace

ENGINE_REFLECT(TrailingMovement, engine::Behaviour, r) {
    r.Field("footprintRecordingSpan", &TrailingMovement::footprintRecordingSpan,
            engine::AtLeast(0).Warn())
        .Field("followingObject", &TrailingMovement::followingObject);
}

Trailfootprint TrailingMovement::firstFootprint() const {
    return footprints_.empty() ? Trailfootprint::Of(transform()) : footprints_.front();
}

Trailfootprint TrailingMovement::lastFootprint() const {
    return footprints_.empty() ? Trailfootprint::Of(transform()) : footprints_.back();
}

void TrailingMovement::Start() {
    // Resetting here would discard a trail handed over before the start.
    if (tookFootprints_)
        return;
    footprints_.assign(1, Trailfootprint::Of(transform()));
    currentFootprintRecordingSpan_ = 0;
}

// Copies the trail and its total together, as Trim relies on the two matching. The recording span
// is not copied, so a shorter one here cuts the trail at the next Trim.
void TrailingMovement::TakeFootprints(const TrailingMovement& other) {
    footprints_ = other.footprints_;
    currentFootprintRecordingSpan_ = other.currentFootprintRecordingSpan_;
    tookFootprints_ = true;
}

void TrailingMovement::Update() {
    const float dt = static_cast<float>(world().time().deltaTime);
    if (const TrailingMovement* leader = FollowedComponent(followingObject.get(), leader_)) {
        // Until the leader's trail has filled its span, its oldest footprint stays the same and
        // the follower waits there.
        const Trailfootprint oldest = leader->firstFootprint();
        transform().SetPositionAndRotation(glm::vec3(oldest.position, 0.0f), oldest.rotation);
    }
    Record(dt);
    Trim(dt);
}

void TrailingMovement::Record(float dt) {
    const Trailfootprint now = Trailfootprint::Of(transform());
    if (footprints_.empty() ||
        DegreesBetween(footprints_.back().rotation, now.rotation) > kNewFootprintDegrees ||
        glm::length(footprints_.back().position - now.position) > kNewFootprintDistance) {
        footprints_.emplace_back(now.position, dt, now.rotation);
        return;
    }
    // The pose is replaced as well as the time, so the thresholds above compare with the previous
    // frame's pose.
    Trailfootprint& last = footprints_.back();
    last = Trailfootprint(now.position, last.durration + dt, now.rotation);
}

void TrailingMovement::Trim(float dt) {
    currentFootprintRecordingSpan_ += dt;
    float excess = currentFootprintRecordingSpan_ - footprintRecordingSpan;
    // Time is cut from the old end, possibly across several footprints. With an excess of 0.02 and
    // an oldest footprint of 0.015, that one is erased and the next loses 0.005. A span of zero
    // empties the trail.
    while (excess > 0 && !footprints_.empty()) {
        currentFootprintRecordingSpan_ = footprintRecordingSpan;
        Trailfootprint& oldest = footprints_.front();
        const float cut = std::min(oldest.durration, excess);
        oldest.durration -= cut;
        if (oldest.durration <= 0)
            footprints_.erase(footprints_.begin());
        excess -= cut;
    }
}

} // namespace Vexa
