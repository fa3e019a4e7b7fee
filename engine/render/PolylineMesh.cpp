/*
 * Turns points with widths and colours into indexed triangles for a strip, and answers two cheaper
 * questions about the same points: whether they would draw at all, and how far the strip could
 * reach. The emptiness test and the mesh builder share one distance threshold, so both agree on
 * what counts as a repeat. The builder appends to the caller's buffers and offsets its indices by
 * the vertices already there.
 */
#include "engine/render/PolylineMesh.h"

#include <algorithm>
#include <limits>

namespace engine {

namespace {

constexpr float kSamePoint = 1e-6f;
// A join never reaches further than this many half-widths.
constexpr float kMiterLimit = 3.0f;

// A quarter turn counter-clockwise: (1, 0) gives (0, 1), so the first vertex of each pair lies
// left of the direction of travel.
glm::vec2 Normal(glm::vec2 direction) {
    return {-direction.y, direction.x};
}

} // namespace

bool PolylineHasSegments(std::span<const PolylinePoint> points) {
    // Repeats are skipped against the last point kept, so a second point is kept exactly when
    // some point stands apart from the first.
    return std::any_of(points.begin(), points.end(), [&](const PolylinePoint& p) {
        // front() is read only inside the predicate, which never runs for an empty span; no points
        // simply gives false.
        return glm::distance(points.front().position, p.position) > kSamePoint;
    });
}

void AppendPolyline(std::span<const PolylinePoint> input, bool loop, std::vector<Vertex>& vertices,
                    std::vector<int>& indices) {
    // Distinct points only, so every segment has a direction.
    thread_local std::vector<PolylinePoint> points;
    points.clear();
    for (const PolylinePoint& p : input)
        if (points.empty() || glm::distance(points.back().position, p.position) > kSamePoint)
            points.push_back(p);
    // A last point that repeats the first would make the closing segment zero long, and
    // normalizing it would give NaN.
    if (loop && points.size() > 2 &&
        glm::distance(points.front().position, points.back().position) <= kSamePoint)
        points.pop_back();
    const std::size_t n = points.size();
    if (n < 2)
        return;
    // Closing two points would only lay a second quad back over the first.
    loop = loop && n > 2;

    const int base = static_cast<int>(vertices.size());
    const auto at = [&](std::ptrdiff_t i) -> const glm::vec2& {
        const auto count = static_cast<std::ptrdiff_t>(n);
        // % keeps the sign of its left operand, hence the second wrap: with 4 points, -1 becomes
        // -1 + 4 = 3, the last point.
        return points[static_cast<std::size_t>(((i % count) + count) % count)].position;
    };
    for (std::size_t i = 0; i < n; ++i) {
        const auto k = static_cast<std::ptrdiff_t>(i);
        const bool hasPrev = loop || i > 0;
        const bool hasNext = loop || i + 1 < n;
        const glm::vec2 dIn = hasPrev ? glm::normalize(at(k) - at(k - 1)) : glm::vec2(0.0f);
        const glm::vec2 dOut = hasNext ? glm::normalize(at(k + 1) - at(k)) : glm::vec2(0.0f);
        glm::vec2 offset;
        if (hasPrev && hasNext) {
            const glm::vec2 sum = Normal(dIn) + Normal(dOut);
            const float len = glm::length(sum);
            // On a full reversal the two normals cancel and their sum has no usable direction, so
            // the outgoing normal stands in.
            const glm::vec2 miter = len > 1e-4f ? sum / len : Normal(dOut);
            // Dividing by this cosine keeps the strip's edges at half width through the bend. A
            // right-angle turn has cosine 0.707 and reaches 1.41 half-widths; the floor of 1/3
            // stops sharper turns at 3.
            const float cosine = std::max(glm::dot(miter, Normal(dOut)), 1.0f / kMiterLimit);
            offset = miter / cosine;
        } else {
            offset = Normal(hasNext ? dOut : dIn);
        }
        const PolylinePoint& p = points[i];
        const glm::vec2 half = offset * (p.width * 0.5f);
        // u follows the point's index, not the distance covered; n is at least 2 here, so the
        // divisor is never zero.
        const float u = static_cast<float>(i) / static_cast<float>(n - 1);
        vertices.push_back({p.position + half, p.color, {u, 0.0f}});
        vertices.push_back({p.position - half, p.color, {u, 1.0f}});
    }
    const std::size_t segments = loop ? n : n - 1;
    for (std::size_t s = 0; s < segments; ++s) {
        const int a = base + static_cast<int>(2 * s);
        // Point s owns vertices 2s and 2s + 1. The modulo matters only for a loop's last segment:
        // with 4 points, s = 3 joins pair 6 back to pair 0.
        const int b = base + static_cast<int>(2 * ((s + 1) % n));
        for (int index : {a, a + 1, b + 1, a, b + 1, b})
            indices.push_back(index);
    }
}

bool PolylineBounds(std::span<const PolylinePoint> points, Rect& bounds) {
    if (points.empty())
        return false;
    glm::vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    float widest = 0.0f;
    for (const PolylinePoint& p : points) {
        lo = glm::min(lo, p.position);
        hi = glm::max(hi, p.position);
        widest = std::max(widest, p.width);
    }
    // Mitred joins reach at most the miter limit of half-widths out.
    const float pad = widest * 0.5f * kMiterLimit;
    bounds = Rect::MinMaxRect(lo.x - pad, lo.y - pad, hi.x + pad, hi.y + pad);
    return true;
}

} // namespace engine
