/*
 * Moves an object along a sequence of named paths by keeping one distance, `currentPos_`, and
 * sampling the current path there. OnEnable resolves the names and places the object; each
 * FixedUpdate then advances speed and distance, lets SweptRanges wrap or change the path, places
 * the object and fires the event points in the distance covered. The path index, distance and
 * sampling cursor are shared by these steps, and event handlers may change them midway, so the
 * end-of-path test reads them afresh.
 */
#include "game/movement/PathFollower.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/LoadContext.h"
#include "engine/data/Reflect.h"
#include "engine/log/Log.h"
#include "game/buffs/BuffContainer.h"
#include "game/buffs/BuffValue.h"
#include "game/combat/GamePlayObjectBase.h"
#include "game/level/EventBase.h"
#include "game/level/LevelStatistics.h"

namespace Vexa {

namespace {

// The rotation about z that turns the downward axis (0, −1) onto the unit vector `d`: the
// half-way quaternion (1 + dot, cross) normalised, a half turn when `d` points straight up.
glm::quat DownTowards(glm::vec2 d) {
    // For d = (1, 0) both w and z are 1 and the norm is √2, so each part becomes about 0.707: a
    // quarter turn that takes down to the right. The quaternions below list w first.
    const float w = 1.0f - d.y;
    const float z = d.x;
    const float norm = std::sqrt(w * w + z * z);
    // For d = (0, 1) both parts are 0, and the division below would be 0 / 0.
    if (norm <= 1e-6f)
        return {0.0f, 0.0f, 0.0f, 1.0f};
    return {w / norm, 0.0f, 0.0f, z / norm};
}

// The paths of `owner` by name, for messages: 'a', 'b'.
std::string PathNamesOf(const engine::GameObject& owner) {
    std::string names;
    for (const auto& component : owner.components())
        if (const auto* path = engine::ComponentCast<MasterPath>(component.get()))
            names += (names.empty() ? "'" : ", '") + path->pathName + "'";
    return names.empty() ? "none" : names;
}

} // namespace

ENGINE_REFLECT(PathFollower, engine::Behaviour, r) {
    using F = PathFollower;
    r.Field("pathOwner", &F::pathOwner)
        .Field("currentPathIndex", &F::currentPathIndex)
        .Field("pathNames", &F::pathNames)
        .Field("startOffset", &F::startOffset)
        .Field("followDirection", &F::followDirection)
        .Field("reverseMove", &F::reverseMove)
        .Field("accelleration", &F::accelleration, engine::AtLeast(0).Warn())
        .Field("targetSpeed", &F::targetSpeed)
        .Field("exitLevelAfterPathEnded", &F::exitLevelAfterPathEnded)
        .AfterRead(&F::CheckPathNames);
}

// --- Data checks ---------------------------------------------------------------------------------

void PathFollower::CheckPathNames(engine::LoadContext& ctx) {
    if (pathNames.empty())
        return;
    // The owner is a reference that resolves once the whole file is read.
    ctx.AfterResolve([this](const engine::LoadContext& c, std::string_view pointer) {
        CheckPathNamesResolved(c, pointer);
    });
}

void PathFollower::CheckPathNamesResolved(const engine::LoadContext& ctx,
                                          std::string_view pointer) const {
    const engine::GameObject& owner = pathOwner ? *pathOwner : gameObject();
    for (std::size_t i = 0; i < pathNames.size(); ++i)
        if (!GetPath(pathNames[i]))
            ctx.FailAt(std::string(pointer) + "/pathNames/" + std::to_string(i),
                       "no path named '" + pathNames[i] + "' on '" + owner.name() +
                           "' (its paths: " + PathNamesOf(owner) + ")");
}

// --- Paths ---------------------------------------------------------------------------------------

MasterPath* PathFollower::GetPath(std::string_view pathName) const {
    // Without a `pathOwner` the paths are looked up on the follower's own object.
    return MasterPath::Find(pathOwner ? *pathOwner : gameObject(), pathName);
}

MasterPath* PathFollower::CurrentPath() const {
    if (cachedPaths.empty())
        return nullptr;
    // A negative index turns into a huge unsigned value here, so the one bounds test below rejects
    // it too.
    const auto index = static_cast<std::size_t>(currentPathIndex);
    return index < cachedPaths.size() ? cachedPaths[index].get() : nullptr;
}

glm::vec2 PathFollower::SampleCachedPath(float t, glm::vec2& tangent) {
    MasterPath* path = CurrentPath();
    // OnEnable samples through here, so enabling a follower with no path names, or whose first
    // name finds no path, throws; FixedUpdate tests CurrentPath itself and returns instead.
    if (!path)
        throw std::logic_error("path is null");
    return Sample(*path, t, tangent);
}

glm::vec2 PathFollower::Sample(MasterPath& path, float t, glm::vec2& tangent) {
    // The cursor is handed on from one sample to the next, so it is reset wherever the path
    // changes.
    const MasterPath::SampleResult r = path.Sample(t, MasterPath::SampleSpace::world, cursor_);
    tangent = glm::vec2(r.tangent);
    return glm::vec2(r.pos);
}

bool PathFollower::HasNextPath() {
    const auto next = static_cast<std::size_t>(currentPathIndex) + 1;
    if (next >= cachedPaths.size())
        return false;
    if (cachedPaths[next])
        return true;
    // A follower standing past the end asks again at each step; remembering the reported index
    // keeps the error from being logged each time.
    if (reportedMissing_ != static_cast<int>(next)) {
        reportedMissing_ = static_cast<int>(next);
        engine::Log::Error("[PathFollower] {0}: no path '{1}' to go on to; the path '{2}' is "
                           "its last",
                           gameObject().name(), next < pathNames.size() ? pathNames[next] : "",
                           CurrentPath() ? CurrentPath()->pathName : "");
    }
    return false;
}

void PathFollower::ChangePath(std::string_view pathName) {
    // The first match wins and null entries are skipped. An unknown name leaves the index alone,
    // but distance and cursor still start over.
    for (std::size_t i = 0; i < cachedPaths.size(); ++i)
        if (const MasterPath* path = cachedPaths[i].get(); path && path->pathName == pathName) {
            currentPathIndex = static_cast<int>(i);
            break;
        }
    firstFrame_ = true;
    currentPos_ = 0;
    cursor_ = {};
}

void PathFollower::JumpToControlPoint(std::string_view name) {
    const MasterPath* path = CurrentPath();
    if (!path)
        return;
    const int count = path->GetControlPointsCount();
    for (int i = 0; i < count; ++i) {
        if (path->pathData->controlPoints[static_cast<std::size_t>(i)].name != name)
            continue;
        // The point starts section i; the last point of an open path ends the path.
        const float length = path->CachedPathLength();
        const auto section = static_cast<std::size_t>(i);
        // With 3 cached sections, point 2 takes the start of the last section and point 3 the
        // whole length.
        const float x = section < path->cachedSections.size()
                            ? path->cachedSections[section].StartingLength()
                            : length;
        currentPos_ = std::clamp(x, 0.0f, length);
        return;
    }
}

void PathFollower::JumpTo(float position) {
    // Stored without clamping: the next step's SweptRanges wraps it on a looped path, or treats it
    // as past the end if it lies beyond it in the direction of travel.
    currentPos_ = position;
}

// --- Lifecycle -----------------------------------------------------------------------------------

void PathFollower::OnEnable() {
    cachedPaths.clear();
    // A name without a path stays as a null entry, so that index i means the same path in
    // `cachedPaths` and `pathNames`, as the message in HasNextPath needs.
    for (const std::string& name : pathNames)
        cachedPaths.emplace_back(GetPath(name));
    currentPathIndex = 0;
    // Both distances start equal, so the first swept range begins at `startOffset`.
    currentPos_ = lastFramePosition_ = startOffset;
    cursor_ = {};
    reportedMissing_ = -1;
    buffContainer_ = BuffContainer::GetBuffContainer(&gameObject());
    // Without a `pathOwner` this is null, and TriggerEvents then fires nothing.
    eventSource_ = pathOwner ? pathOwner->GetComponent<MasterPath>() : nullptr;
    glm::vec2 tangent{0.0f};
    const glm::vec2 p = SampleCachedPath(currentPos_, tangent);
    Place(p, tangent);
}

void PathFollower::Start() {
    // Lets an event point lying exactly at the start of the first range fire.
    firstFrame_ = true;
}

void PathFollower::Place(MasterPath& path) {
    glm::vec2 tangent{0.0f};
    const glm::vec2 p = Sample(path, currentPos_, tangent);
    Place(p, tangent);
}

void PathFollower::Place(glm::vec2 p, glm::vec2 tangent) {
    const glm::vec3 position{p.x, p.y, 0.0f};
    // No direction (repeated points) leaves the facing as it was.
    if (!followDirection || (tangent.x == 0 && tangent.y == 0)) {
        transform().SetPosition(position);
        return;
    }
    // The direction changes only from one segment of the polyline to the next.
    const glm::vec2 heading = reverseMove ? -tangent : tangent;
    // `facing_` is reused while the heading is unchanged, so it must be updated together with
    // `facingHeading_`.
    if (heading != facingHeading_) {
        facingHeading_ = heading;
        facing_ = DownTowards(heading);
    }
    transform().SetPositionAndRotation(position, facing_);
}

// --- Physics step --------------------------------------------------------------------------------

float PathFollower::TargetSpeed() const {
    const float target = targetSpeed.Eval();
    BuffContainer* container = buffContainer_.get();
    if (!container || !container->isActiveAndEnabled())
        return target;
    BuffValue value;
    value.baseValue = target;
    container->Eval(value, "movespeed");
    return value.Value();
}

void PathFollower::FixedUpdate() {
    const float dt = static_cast<float>(world().time().fixedDeltaTime);
    const float target = TargetSpeed();
    const float a = accelleration.Eval();
    // From 1 towards 4 with a = 50 and dt = 0.02 the speed becomes min(4, 2) = 2. Once equal to
    // the target it takes the other branch and stays: max(4, 3) = 4.
    speed_ =
        speed_ < target ? std::min(target, speed_ + a * dt) : std::max(target, speed_ - a * dt);
    currentPos_ += reverseMove ? -speed_ * dt : speed_ * dt;
    // Kept before SweptRanges rewrites the distance. On a loop of length 10, a step from 3 to 13
    // wraps back to 3 and would otherwise look like standing still.
    const float moved = currentPos_;
    MasterPath* path = CurrentPath();
    if (!path)
        return;

    SwipeRange ranges[2];
    bool wrapped = false;
    const int count = SweptRanges(path, ranges, wrapped);
    // SweptRanges may have replaced `path` with the next one. Placing comes before the events, so
    // handlers find the object at its new position.
    Place(*path);
    // A follower that has not moved fires nothing, even on the first frame, when the start of the
    // range counts as well.
    if (moved != lastFramePosition_)
        for (int i = 0; i < count; ++i)
            TriggerEvents(ranges[i]);
    // Events may have changed the path or the distance.
    if (!wrapped && exitLevelAfterPathEnded && BeyondEnd() && !HasNextPath())
        EndOfPath();
    firstFrame_ = false;
    // The next range starts from here, after any wrap, path change or jump made by an event, so
    // such a jump is not swept as travel.
    lastFramePosition_ = currentPos_;
}

// Turns the step just made into one or two stretches of distance for TriggerEvents, correcting
// `currentPos_`, the path index and the caller's `current` on the way. A wrap or a change of path
// gives two: the rest of the old lap or path, then the beginning of the new one.
int PathFollower::SweptRanges(MasterPath*& current, SwipeRange (&ranges)[2], bool& wrapped) {
    const MasterPath& path = *current;
    const float length = path.CachedPathLength();
    const int index = currentPathIndex;
    // A looped path without length has nothing to wrap around.
    if (path.looped && length > 0 && (currentPos_ >= length || currentPos_ < 0)) {
        // fmod keeps the sign of its first argument, hence the added length: with length 10, 12
        // becomes 2, and -3 stays -3 and then becomes 7.
        currentPos_ = std::fmod(currentPos_, length);
        if (currentPos_ < 0)
            currentPos_ += length;
        wrapped = true;
        const float end = reverseMove ? 0.0f : length;
        const float start = reverseMove ? length : 0.0f;
        // With length 10, going from 9 to 12 sweeps 9 to 10 and then 0 to 2; backwards from 1 to
        // -3 it sweeps 1 to 0 and then 10 to 7. The second range includes its start, so a point
        // right at the seam is not lost.
        ranges[0] = {index, lastFramePosition_, false, end, true};
        ranges[1] = {index, start, true, currentPos_, true};
        return 2;
    }
    // Strict, unlike the loop test above: a follower exactly at the end of an open path is still
    // on it.
    const bool pastEnd = reverseMove ? currentPos_ < 0 : currentPos_ > length;
    if (!pastEnd) {
        ranges[0] = {index, lastFramePosition_, false, currentPos_, true};
        return 1;
    }
    // The range is cut at the end of the path, but without a next path `currentPos_` stays beyond
    // it, which is what BeyondEnd looks for.
    ranges[0] = {index, lastFramePosition_, false, reverseMove ? 0.0f : length, true};
    if (!HasNextPath())
        return 1;
    ++currentPathIndex;
    cursor_ = {};
    current = CurrentPath();
    if (reverseMove) {
        // Backwards onto the next path: in at its far end.
        const float nextLength = current->CachedPathLength();
        // `currentPos_` is negative here by the distance overshot: -2 on a next path of length 30
        // becomes 28.
        currentPos_ += nextLength;
        ranges[1] = {currentPathIndex, nextLength, true, currentPos_, true};
    } else {
        // The overshoot carries over: 12 on a path of length 10 enters the next one at 2.
        currentPos_ -= length;
        ranges[1] = {currentPathIndex, 0.0f, true, currentPos_, true};
    }
    return 2;
}

bool PathFollower::InRange(float d, const SwipeRange& range, bool includeFrom) const {
    // Backwards, `from` is the larger distance, so the comparisons swap: going from 7 to 4, a
    // point at 5 is in range.
    return reverseMove ? SmallerThan(d, range.from, includeFrom) &&
                             GreaterThan(d, range.to, range.includeTo)
                       : GreaterThan(d, range.from, includeFrom) &&
                             SmallerThan(d, range.to, range.includeTo);
}

void PathFollower::TriggerEvents(const SwipeRange& range) {
    // Only a path owner's first path carries the points, whichever path is being followed.
    const engine::Ref<MasterPath>& source = eventSource_;
    // The start is normally left out because the previous step's range included it as its end;
    // counting it again would fire the same point twice.
    const bool includeFrom = range.includeFrom || firstFrame_;
    // By index, re-checked after every event: an event may change the points, the follower's
    // direction or distance, or destroy the path.
    for (std::size_t i = 0; source && i < source->eventPoints.size(); ++i) {
        if (!InRange(source->eventPoints[i].positionOnPath, range, includeFrom))
            continue;
        for (std::size_t k = 0;
             source && i < source->eventPoints.size() && k < source->eventPoints[i].events.size();
             ++k) {
            // Fetched anew for each event, since a reference kept across OnTriggered could dangle
            // once a handler changes the points.
            EventPoint& point = source->eventPoints[i];
            if (EventBase* event = point.events[k].get(); event && !event->isPendingDestroy()) {
                event->OnTriggered(currentPos_, &gameObject(), &point);
                LevelStatistics::AddPathEventFired();
            }
        }
    }
}

bool PathFollower::BeyondEnd() const {
    const MasterPath* path = CurrentPath();
    if (!path)
        return false;
    return reverseMove ? currentPos_ < 0 : currentPos_ > path->CachedPathLength();
}

void PathFollower::EndOfPath() {
    // When a GamePlayObjectBase is found, its Dead handles the ending and nothing is destroyed
    // here; other objects are destroyed directly.
    if (auto* object = gameObject().GetComponentInChildren<GamePlayObjectBase>())
        object->Dead(DeadCause::endOfLife);
    else
        world().Destroy(&gameObject());
}

} // namespace Vexa
