#include "engine/render/SpriteMesh.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Sprite.h"

namespace engine {

namespace {

constexpr int kMaxRasterSide = 4096;

void AppendCell(float x0, float x1, float y0, float y1, float u0, float u1, float v0, float v1,
                float cut, const SpriteMeshParams& p, std::vector<Vertex>& vertices,
                std::vector<int>& indices) {
    // Drops cells with no area, such as those of a zero border, and cells entirely beyond the fill
    // edge.
    if (x1 <= x0 || y1 <= y0 || x0 >= cut)
        return;
    if (x1 > cut) {
        // u1 has to be worked out while x1 still holds the full width. A cell from 0 to 10 with u
        // from 0 to 1 and a cut at 4 ends at u = 0.4.
        u1 = u0 + (u1 - u0) * (cut - x0) / (x1 - x0);
        x1 = cut;
    }
    const int base = static_cast<int>(vertices.size());
    const glm::vec2 corners[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    const glm::vec2 uvs[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    for (int i = 0; i < 4; ++i) {
        // The local origin is the pivot, so negating a coordinate mirrors about it. The uvs stay
        // with their corners, and a single flip reverses the winding.
        glm::vec2 local = corners[i];
        if (p.flipX)
            local.x = -local.x;
        if (p.flipY)
            local.y = -local.y;
        const glm::vec4 world = p.localToView * glm::vec4(local, 0.0f, 1.0f);
        vertices.push_back({{world.x, world.y}, p.color, uvs[i]});
    }
    for (int i : {0, 1, 2, 0, 2, 3})
        indices.push_back(base + i);
}

// The drawn rectangle in local units, and where the fill cuts it off.
struct Extent {
    float left, bottom, right, top, cut;
};

Extent ExtentOf(const SpriteMeshParams& p) {
    const float left = -p.pivot.x * p.size.x;
    const float bottom = -p.pivot.y * p.size.y;
    return {left, bottom, left + p.size.x, bottom + p.size.y,
            left + std::clamp(p.fill, 0.0f, 1.0f) * p.size.x};
}

} // namespace

bool SpriteMeshHasArea(const SpriteMeshParams& p) {
    if (!(p.fill > 0.0f))
        return false;
    // Sliced borders only divide the rectangle: some column starting at its left edge and
    // some row keep a size, so the first cell with area is never cut off by the fill.
    const Extent e = ExtentOf(p);
    return e.right > e.left && e.top > e.bottom && e.cut > e.left;
}

void AppendSpriteMesh(const SpriteMeshParams& p, std::vector<Vertex>& vertices,
                      std::vector<int>& indices) {
    if (!SpriteMeshHasArea(p))
        return;
    const auto [left, bottom, right, top, cut] = ExtentOf(p);
    // v runs down from the top of the picture.
    if (!p.sliced || !p.sprite || p.sprite->border == glm::vec4(0.0f)) {
        AppendCell(left, right, bottom, top, 0, 1, 1, 0, cut, p, vertices, indices);
        return;
    }
    const glm::vec2 pixels = p.sprite->pixelSize();
    const float k0 = p.unitsPerPixel > 0 ? p.unitsPerPixel : 1.0f / p.sprite->pixelsPerUnit;
    const glm::vec4 b = p.sprite->border; // left, bottom, right, top in pixels
    // Borders in local units, shrunk together when the drawn size cannot hold them.
    float bl = b.x * k0, bb = b.y * k0, br = b.z * k0, bt = b.w * k0;
    if (bl + br > p.size.x && bl + br > 0) {
        const float k = p.size.x / (bl + br);
        bl *= k;
        br *= k;
    }
    if (bb + bt > p.size.y && bb + bt > 0) {
        const float k = p.size.y / (bb + bt);
        bb *= k;
        bt *= k;
    }
    const float xs[4] = {left, left + bl, right - br, right};
    const float ys[4] = {bottom, bottom + bb, top - bt, top};
    const float us[4] = {0, pixels.x > 0 ? b.x / pixels.x : 0,
                         pixels.x > 0 ? 1 - b.z / pixels.x : 1, 1};
    const float vs[4] = {1, pixels.y > 0 ? 1 - b.y / pixels.y : 1,
                         pixels.y > 0 ? b.w / pixels.y : 0, 0};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            AppendCell(xs[col], xs[col + 1], ys[row], ys[row + 1], us[col], us[col + 1], vs[row],
                       vs[row + 1], cut, p, vertices, indices);
}

glm::ivec2 SpriteRasterSize(const SpriteAsset& asset, float scale) {
    const float w = static_cast<float>(asset.width()), h = static_cast<float>(asset.height());
    // Written as a negation so that NaN also falls back to 1.
    if (!(scale > 0.0f))
        scale = 1.0f;
    // Rounds up, so the raster is not coarser than asked: 1.1 becomes 2^0.25, about 1.19.
    float snapped = std::exp2(std::ceil(std::log2(scale) * 4.0f) / 4.0f);
    // Caps the longer side and keeps the aspect ratio: 1000 × 500 at scale 8 drops to 4.096,
    // giving 4096 × 2048.
    snapped = std::min(snapped, kMaxRasterSide / std::max(w, h));
    return {std::clamp(static_cast<int>(std::lround(w * snapped)), 1, kMaxRasterSide),
            std::clamp(static_cast<int>(std::lround(h * snapped)), 1, kMaxRasterSide)};
}

} // namespace engine
