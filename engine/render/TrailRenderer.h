#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/render/Gradient.h"
#include "engine/render/PolylineRenderer.h"

namespace engine {

struct PolylinePoint;

// A streak behind a moving object. While emitting, the object's position is recorded each
// frame once it has moved `minVertexDistance` from the last point; points older than `time`
// seconds of game time are dropped. Width and colour follow the point's age over `time`:
// 0 at the object, 1 at the tail.
//
// JSON fields (besides Renderer's): "time", "minVertexDistance", "widthMultiplier",
// "widthCurve", "colorGradient", "emitting", "autodestruct".
class TrailRenderer : public PolylineRenderer {
    ENGINE_OBJECT(TrailRenderer)
public:
    float time = 5.0f;
    float minVertexDistance = 0.1f;
    float widthMultiplier = 0.1f;
    // Over the point's age, 0..1; without keys the width stays the multiplier.
    AnimationCurve widthCurve;
    Gradient colorGradient;
    bool emitting = true;
    // Destroys the object once the trail has emptied after having had points.
    bool autodestruct = false;

    // Drops every point (a pooled object reused elsewhere draws no streak from its old place).
    void Clear();
    int positionCount() const { return static_cast<int>(points_.size() - first_); }
    glm::vec3 GetPosition(int index) const;
    // Age in seconds of a recorded point.
    float GetAge(int index) const;

private:
    struct Point {
        glm::vec3 position;
        double time;
    };

    void LateUpdate() override;
    void OnEnable() override;
    double Now() const;
    void Expire(double now);
    void BuildPoints(std::vector<PolylinePoint>& out, const Color& tint) const override;

    // Oldest first; entries before first_ are expired and compacted away now and then.
    std::vector<Point> points_;
    std::size_t first_ = 0;
    bool hadPoints_ = false;
};

} // namespace engine
