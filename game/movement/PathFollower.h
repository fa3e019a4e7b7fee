#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/movement/MasterPath.h"
#include "game/script/FzExprValue.h"

namespace engine {
class LoadContext;
}

namespace Vexa {

class BuffContainer;

// Drives its object along named paths in sequence, at a speed that approaches a scripted target
// speed, optionally facing the direction of travel, and fires the events of the path points it
// passes. Past the end of the last path it can end the object's life. Path events steer it
// through its fields and its virtual operations.
class PathFollower : public engine::Behaviour {
    ENGINE_OBJECT(PathFollower)
public:
    // The stretch of a path swept in one physics step.
    struct SwipeRange {
        int pathIndex = 0;
        float from = 0;
        bool includeFrom = false;
        float to = 0;
        bool includeTo = true;
    };

    // Holds the paths, searched by name; unset: the follower's own object (which then fires no
    // events: only a path owner's points are read for them).
    engine::Ref<engine::GameObject> pathOwner;
    int currentPathIndex = 0;
    // Followed in this order.
    std::vector<std::string> pathNames;
    // Found for pathNames on enabling; an entry is null when no path has that name.
    std::vector<engine::Ref<MasterPath>> cachedPaths;
    // Distance at which the follower starts.
    float startOffset = 0;
    // Turn the object so that its downward axis points along the direction of travel.
    bool followDirection = false;
    // Travel towards decreasing distance.
    bool reverseMove = false;
    // Change of speed per second.
    FzFloatExprValue accelleration{1000.0f};
    // Speed to approach.
    FzFloatExprValue targetSpeed{1.0f};
    // Beyond the end of the last path, end the object's life.
    bool exitLevelAfterPathEnded = false;

    // The first MasterPath of the path owner named `pathName`, or null.
    MasterPath* GetPath(std::string_view pathName) const;
    // Null without cached paths.
    MasterPath* CurrentPath() const;
    // World position at distance `t` on the current path, and its (path-local) direction in
    // `tangent`; throws std::logic_error "path is null" without a current path.
    glm::vec2 SampleCachedPath(float t, glm::vec2& tangent);

    // Follows the cached path of that name from its start (the index stays when none has it).
    virtual void ChangePath(std::string_view pathName);
    // Moves to the control point of that name on the current path (unchanged when none has it).
    virtual void JumpToControlPoint(std::string_view name);
    // Sets the distance from the start of the current path.
    virtual void JumpTo(float position);
    // Event points do their work in the physics step.
    void SampleEvents() {}

    static bool SmallerThan(float a, float b, bool includeB) {
        return a < b || (includeB && a == b);
    }
    static bool GreaterThan(float a, float b, bool includeB) {
        return a > b || (includeB && a == b);
    }

    float currentPos() const { return currentPos_; }
    float speed() const { return speed_; }
    bool firstFrame() const { return firstFrame_; }

protected:
    void OnEnable() override;
    void Start() override;
    void FixedUpdate() override;

private:
    // The names must belong to paths of the owner once the file's references are known.
    void CheckPathNames(engine::LoadContext& ctx);
    void CheckPathNamesResolved(const engine::LoadContext& ctx, std::string_view pointer) const;

    float TargetSpeed() const;
    // Builds the ranges swept since the last step, wrapping or moving on to the next path
    // (`current` follows); returns how many, and whether a looped path wrapped.
    int SweptRanges(MasterPath*& current, SwipeRange (&ranges)[2], bool& wrapped);
    // The next entry of cachedPaths exists and found its path (a missing one ends the chain).
    bool HasNextPath();
    glm::vec2 Sample(MasterPath& path, float t, glm::vec2& tangent);
    // At the current distance of `path`; at `p` facing along `tangent`.
    void Place(MasterPath& path);
    void Place(glm::vec2 p, glm::vec2 tangent);
    void TriggerEvents(const SwipeRange& range);
    bool InRange(float d, const SwipeRange& range, bool includeFrom) const;
    bool BeyondEnd() const;
    void EndOfPath();

    float speed_ = 0;
    float currentPos_ = 0;
    float lastFramePosition_ = 0;
    bool firstFrame_ = true;
    // Where the last sample fell on the current path.
    MasterPath::Cursor cursor_;
    engine::Ref<BuffContainer> buffContainer_;
    // The last direction faced and its rotation.
    glm::vec2 facingHeading_{0.0f};
    glm::quat facing_{1.0f, 0.0f, 0.0f, 0.0f};
    // The path owner's first path, whose points fire events (none without an owner).
    engine::Ref<MasterPath> eventSource_;
    // Index of a missing path already reported, so the log gets it once.
    int reportedMissing_ = -1;
};

} // namespace Vexa
