#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectMacros.h"
#include "engine/core/Ref.h"
#include "game/movement/Trailfootprint.h"

namespace Vexa {

// A trail by time: every frame its object records where it is, keeping the last
// `footprintRecordingSpan` seconds of footprints. Given a `followingObject` with a trail of
// its own, the object first steps onto that trail's oldest footprint, so it repeats its
// leader's path about that many seconds late (and a chain of them makes a tail).
class TrailingMovement : public engine::Behaviour {
    ENGINE_OBJECT(TrailingMovement)
public:
    // Seconds of trail kept.
    float footprintRecordingSpan = 0;
    engine::Ref<engine::GameObject> followingObject;

    // The oldest and the newest footprint; without any, the object's current pose.
    Trailfootprint firstFootprint() const;
    Trailfootprint lastFootprint() const;
    // Oldest first.
    const std::vector<Trailfootprint>& footprints() const { return footprints_; }
    // Seconds the footprints cover.
    float currentFootprintRecordingSpan() const { return currentFootprintRecordingSpan_; }
    // Continues `other`'s trail: its footprints become this one's, and the start (when it is
    // still to come) keeps them.
    void TakeFootprints(const TrailingMovement& other);

protected:
    void Start() override;
    void Update() override;

private:
    void Record(float dt);
    void Trim(float dt);

    std::vector<Trailfootprint> footprints_;
    float currentFootprintRecordingSpan_ = 0;
    // The followed object's trail.
    engine::Ref<TrailingMovement> leader_;
    // The footprints were taken over before the start.
    bool tookFootprints_ = false;
};

} // namespace Vexa
