/*
 * Records an object's recent positions as timestamped points and hands them to the polyline base
 * class through BuildPoints, coloured and sized by age. LateUpdate drives the recording: expired
 * points go first, then the current position may be added, then an emptied trail may destroy its
 * object. Expiry mostly just moves first_ forward, so index-based reads count from first_ and not
 * from the front of points_.
 */
#include "engine/render/TrailRenderer.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/Reflect.h"
#include "engine/render/PolylineMesh.h"
#include "engine/render/RenderContext.h"

namespace engine {

ENGINE_REFLECT(TrailRenderer, PolylineRenderer, r) {
    r.Field("time", &TrailRenderer::time, AtLeast(0).Warn());
    r.Field("minVertexDistance", &TrailRenderer::minVertexDistance, AtLeast(0).Warn());
    r.Field("widthMultiplier", &TrailRenderer::widthMultiplier, AtLeast(0).Warn());
    r.Field("widthCurve", &TrailRenderer::widthCurve);
    r.Field("colorGradient", &TrailRenderer::colorGradient);
    r.Field("emitting", &TrailRenderer::emitting);
    r.Field("autodestruct", &TrailRenderer::autodestruct);
}

double TrailRenderer::Now() const {
    return world().time().time;
}

void TrailRenderer::Clear() {
    points_.clear();
    first_ = 0;
}

glm::vec3 TrailRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount())
        return glm::vec3(0.0f);
    return points_[first_ + static_cast<std::size_t>(index)].position;
}

float TrailRenderer::GetAge(int index) const {
    if (index < 0 || index >= positionCount())
        return 0.0f;
    return static_cast<float>(Now() - points_[first_ + static_cast<std::size_t>(index)].time);
}

void TrailRenderer::OnEnable() {
    Renderer::OnEnable();
    // A trail switched back on starts from where the object is, not where it was.
    Clear();
    // Forgotten as well, or with emitting off the next LateUpdate would take the cleared trail for
    // one that ran out and let autodestruct destroy the object.
    hadPoints_ = false;
}

// Points are in time order, so the scan stops at the first live one. The erase waits until more
// than 32 dead entries make up over half the vector: of 100 entries, first_ = 50 leaves them in
// place and 51 compacts.
void TrailRenderer::Expire(double now) {
    while (first_ < points_.size() && now - points_[first_].time >= time)
        ++first_;
    if (first_ == points_.size()) {
        Clear();
    } else if (first_ > 32 && first_ * 2 > points_.size()) {
        points_.erase(points_.begin(), points_.begin() + static_cast<std::ptrdiff_t>(first_));
        first_ = 0;
    }
}

void TrailRenderer::LateUpdate() {
    const double now = Now();
    Expire(now);
    if (emitting) {
        const glm::vec3 here = transform().position();
        if (positionCount() == 0 ||
            glm::distance(glm::vec2(points_.back().position), glm::vec2(here)) >= minVertexDistance)
            points_.push_back({here, now});
    }
    if (positionCount() > 0) {
        hadPoints_ = true;
    } else if (autodestruct && hadPoints_) {
        world().Destroy(&gameObject());
    }
}

void TrailRenderer::BuildPoints(std::vector<PolylinePoint>& out, const Color& tint) const {
    out.clear();
    const double now = Now();
    // Keeps the division below defined when time is 0; the loop then admits no point and the list
    // stays empty.
    const float span = time > 0.0f ? time : 1.0f;
    const auto add = [&](glm::vec3 position, double born) {
        const float t = std::clamp(static_cast<float>((now - born) / span), 0.0f, 1.0f);
        const Color c = colorGradient.Evaluate(t);
        const float width = widthCurve.keys().empty() ? 1.0f : widthCurve.Evaluate(t);
        out.push_back({glm::vec2(position),
                       width * widthMultiplier,
                       {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a}});
    };
    for (std::size_t i = first_; i < points_.size(); ++i)
        if (now - points_[i].time < time)
            add(points_[i].position, points_[i].time);
    // The streak reaches the object itself.
    if (emitting && !out.empty())
        add(transform().position(), now);
}

} // namespace engine
