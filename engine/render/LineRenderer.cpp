/*
 * Keeps an editable list of points and turns it into 2D polyline points that carry a width and a
 * tinted colour. The setters change only the list; BuildPoints works out distances, widths and
 * colours afresh on each call, so no cached state has to be refreshed after an edit.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/data/Reflect.h"
#include "engine/render/PolylineMesh.h"
#include "engine/render/RenderContext.h"

namespace engine {

ENGINE_REFLECT(LineRenderer, PolylineRenderer, r) {
    r.Field("positions", &LineRenderer::positions);
    r.Field("useWorldSpace", &LineRenderer::useWorldSpace);
    r.Field("loop", &LineRenderer::loop);
    r.Field("startWidth", &LineRenderer::startWidth, AtLeast(0).Warn());
    r.Field("endWidth", &LineRenderer::endWidth, AtLeast(0).Warn());
    r.Field("startColor", &LineRenderer::startColor);
    r.Field("endColor", &LineRenderer::endColor);
}

void LineRenderer::SetPositionCount(int count) {
    positions.resize(static_cast<std::size_t>(std::max(count, 0)), glm::vec3(0.0f));
}

void LineRenderer::SetPosition(int index, const glm::vec3& position) {
    // Indices outside the list are ignored and never grow it, so SetPositionCount has to come
    // first.
    if (index >= 0 && index < positionCount())
        positions[static_cast<std::size_t>(index)] = position;
}

glm::vec3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount())
        return glm::vec3(0.0f);
    return positions[static_cast<std::size_t>(index)];
}

void LineRenderer::SetPositions(std::span<const glm::vec3> points) {
    positions.assign(points.begin(), points.end());
}

void LineRenderer::BuildPoints(std::vector<PolylinePoint>& out, const Color& tint) const {
    out.clear();
    if (positions.empty())
        return;
    const glm::mat4& m = transform().localToWorldMatrix();
    float total = 0.0f;
    for (std::size_t i = 0; i < positions.size(); ++i) {
        const glm::vec3 p =
            useWorldSpace ? positions[i] : glm::vec3(m * glm::vec4(positions[i], 1));
        if (!out.empty())
            total += glm::distance(out.back().position, glm::vec2(p));
        out.push_back({glm::vec2(p), total, Color::white});
    }
    // The width field held the distance so far; now it becomes the width at that point.
    for (PolylinePoint& p : out) {
        // Points at x = 0, 1 and 4 give t = 0, 0.25 and 1, so widths from 0.1 to 0.5 become 0.1,
        // 0.2 and 0.5. Length is measured in XY and leaves out a loop's closing segment. If all
        // points coincide, each takes the start values.
        const float t = total > 0.0f ? p.width / total : 0.0f;
        p.width = startWidth + (endWidth - startWidth) * t;
        const Color c = Color::LerpUnclamped(startColor, endColor, t);
        p.color = {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a};
    }
}

} // namespace engine
