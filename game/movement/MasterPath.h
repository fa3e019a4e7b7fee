#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/log/EnumNames.h"
#include "game/movement/EventPoint.h"
#include "game/movement/IReferencedAware.h"
#include "game/movement/PathData.h"

namespace engine {
class LoadContext;
}

namespace Vexa {

// A 2D curve for objects to travel along: the control points of its PathData turned into cubic
// Hermite sections, each kept as a polyline of sampled points with the distance from the start
// of the path. The polylines are built when the points change (when the path is read from data,
// or by the editing operations) and play only reads them: sampling, projection and the event
// points at which followers fire level events. A path that nothing uses any more can remove its
// own object.
class MasterPath final : public engine::Behaviour, public IReferencedAware {
    ENGINE_OBJECT(MasterPath)
public:
    enum class SampleSpace : std::int32_t { local = 0, world = 1 };
    // The legacy point list has the shape of the shared one.
    using ContorlPointType = PathData::ContorlPointType;
    using ControlPoint = PathData::ControlPoint;

    // One sampled point of a section.
    struct PathPoint {
        // Reserved; always 0.
        int action = 0;
        // Path-local (world for a world-space path).
        glm::vec2 pos{0.0f};
        // Distance from the start of the whole path along the dense polyline.
        float length = 0;
    };

    struct CachedSection {
        std::vector<PathPoint> points;
        // directions[k]: points k to k + 1 normalised (zero when they coincide), kept with the
        // points so that sampling needs no square root. Filled when the cache is built; a
        // section without them computes them as it goes.
        std::vector<glm::vec2> directions;

        // Both 0 for a section without points.
        float StartingLength() const { return points.empty() ? 0.0f : points.front().length; }
        float EndingLength() const { return points.empty() ? 0.0f : points.back().length; }
        glm::vec2 Direction(std::size_t k) const;
        void CacheDirections();
    };

    using EventPoint = Vexa::EventPoint;

    // Orders event points by distance. Compare never answers 0 (1 when a is not before b).
    struct EventCompare {
        static int Compare(const EventPoint& a, const EventPoint& b) {
            return a.positionOnPath >= b.positionOnPath ? 1 : -1;
        }
        // The strict ordering the sort uses, so that ties keep their order.
        bool operator()(const EventPoint& a, const EventPoint& b) const {
            return a.positionOnPath < b.positionOnPath;
        }
    };

    struct ProjectToSegmentResult {
        int segmentIndex = -1;
        float length = 0;
        glm::vec3 projectedPos{0.0f};
    };

    struct SampleResult {
        glm::vec3 pos{0.0f};
        glm::vec3 tangent{0.0f};
    };

    struct PathProjectionResult {
        glm::vec3 projectedPos{0.0f};
        float length = 0;
        int segmentIndex = -1;
        int secIndex = -1;
    };

    // Where a caller's last sample fell (section, point). A caller that samples near its last
    // distance, as a follower does every step, keeps one so that the look-up walks from there
    // instead of searching the whole path. Any cursor gives the same result; a stale one only
    // costs a longer walk.
    struct Cursor {
        int section = 0;
        int point = 0;
    };

    // Editor preview switch; play never reads it.
    static inline bool showPreview = false;
    // Samples per section (a section holds sectionSamples + 1 points before simplification).
    static inline int sectionSamples = 100;

    engine::Ref<PathData> pathData;
    // Reflect every point and handle about the line through mirrorAxisStart and mirrorAxisEnd.
    bool mirrored = false;
    glm::vec2 mirrorAxisStart{0.0f, 0.0f};
    glm::vec2 mirrorAxisEnd{0.0f, 1.0f};
    // A closing section from the last point back to the first; followers wrap around.
    bool looped = true;
    // The points are world coordinates; the object's transform is not applied.
    bool worldSpace = false;
    // Simplification drops a point where the directions on either side have a dot product above
    // this.
    float simplifyTorrence = 0.999f;
    // Followers pick the path by this name among the paths of one object.
    std::string pathName;
    std::vector<ControlPoint> controlPoints;
    // Kept sorted by distance.
    std::vector<EventPoint> eventPoints;
    // One polyline per section, in path order. Built from the control points, never read from
    // data.
    std::vector<CachedSection> cachedSections;
    // Seconds after the last sample before the path may remove its object.
    float idleTimeBeforeKilled = 10;
    bool killIfNotUsedAnyMore = false;

    // The first path of `owner` named `name` (not one being destroyed), or null.
    static MasterPath* Find(const engine::GameObject& owner, std::string_view name);

    // --- Play ---------------------------------------------------------------------------------

    // Position and direction at distance `t` from the start (clamped to the path). Where `t`
    // is the boundary of two sections, the later one answers. The tangent is path-local in
    // either space. Marks the path as used.
    SampleResult Sample(float t, SampleSpace space);
    // The same, the look-up starting from (and updating) `cursor`.
    SampleResult Sample(float t, SampleSpace space, Cursor& cursor);
    // Length of the whole path; 0 without sections.
    float CachedPathLength() const;
    // The first section holding `t` (clamped to the path), or null without sections.
    const CachedSection* CachedSectionByLength(float t) const;
    // Nearest point of the path to the path-local `pos`; the earlier section wins a tie.
    PathProjectionResult ProjectPointToPath(glm::vec3 pos) const;
    ProjectToSegmentResult ProjectPointToSection(glm::vec3 p, const CachedSection& sec) const;

    glm::vec3 LocalToWorld(const glm::vec3& pos) const;
    glm::vec3 WorldToLocal(const glm::vec3& pos) const;

    // A copy of point `index` of pathData in `space`, mirrored when the path is; an index out
    // of range throws std::out_of_range.
    PathData::ControlPoint GetControlPoint(int index, SampleSpace space) const;
    int GetControlPointsCount() const;
    // The stored points themselves (neither converted nor mirrored); throw on an empty list.
    const PathData::ControlPoint& FirstControlPoint() const;
    const PathData::ControlPoint& LastControlPoint() const;
    // The curve of the section from point a to point b at `t` in [0, 1].
    glm::vec2 SamplePoint(int a, int b, float t, SampleSpace space) const;

    // IReferencedAware
    void Touch() override;
    float LastTouchTime() const override { return lastTouchTime_; }

    const std::vector<ControlPoint>& GetLegacyControlPoints() const { return controlPoints; }

    // --- Editing (the points live in the shared PathData) ----------------------------------------

    // A point with both handles on it, after section `sectionIndex` (appended past the end).
    void AddControlPoint(glm::vec3 inPos, int sectionIndex, SampleSpace space);
    void DeleteControlPoint(int index);
    void ClearControlPoints();
    // Moves the point with its handles; none of the setters rebuilds the cache.
    void SetControlPointPosition(int index, glm::vec3 pos, SampleSpace space);
    void SetControlPointInTangent(int index, glm::vec3 pos, SampleSpace space);
    void SetControlPointOutTangent(int index, glm::vec3 pos, SampleSpace space);

    // Rebuilds the polylines; event points keep their relative place on the path.
    void CacheSections();
    // Drops interior points of each section where the polyline runs straight on.
    void Simplify();
    // Moves each event point to the same fraction of the length that it had of `oldLength`.
    void CacheEventPoints(float oldLength);
    void SortEventPointsByPosOnPath();
    // A new event point at `t` when the path has a section there (null otherwise); the caller
    // fills its events.
    EventPoint* AddEvent(float t);
    // Also destroys every event component on the path's object at once.
    void ClearEventPoints();

private:
    void Awake() override;
    void FixedUpdate() override;

    // Reading from data: the polylines are built, and the event points stay at the distances
    // written (within the path).
    void BuildFromData(engine::LoadContext& ctx);
    // Steps of CacheSections before the event points are moved.
    void BuildSections();
    std::vector<PathPoint> SampleSection(float baseLength, int a, int b, SampleSpace space) const;
    // Sample without marking the path as used.
    SampleResult Evaluate(float t, SampleSpace space, Cursor& cursor) const;
    // Moves `cursor` to the point that answers for `t` (within the path), walking from where it
    // was; Seek finds the same place from nowhere.
    void Locate(float t, Cursor& cursor) const;
    Cursor Seek(float t) const;
    PathData::ControlPoint& StoredPoint(int index) const;
    glm::vec2 ToLocal(const glm::vec3& pos, SampleSpace space) const;
    void RepairMirrorAxis();
    void MarkSampled();

    float lastTouchTime_ = 0;
    bool hasBeenSampled_ = false;
    float killTime_ = 0;
};

ENGINE_ENUM_NAMES(MasterPath::SampleSpace, local, world);

} // namespace Vexa
