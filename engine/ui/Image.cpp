/*
 * Turns an image component into triangles and hands them to the render context as one draw
 * command. Submit fits the rectangle to the sprite if asked, then takes one of three paths: a
 * partial fill, a sprite mesh, or a plain rectangle when there is no sprite. The fill and plain
 * paths go through the Append helpers, which transform points to world space and end in
 * AppendPolygon. Geometry is collected in the context's shared buffers, which are cleared before
 * each image.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Transform.h"
#include "engine/data/Reflect.h"
#include "engine/render/MaterialLook.h"
#include "engine/render/RenderContext.h"
#include "engine/render/SpriteAsset.h"
#include "engine/render/SpriteMesh.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

ENGINE_REFLECT(Image, Graphic, r) {
    r.Field("sprite", &Image::sprite);
    r.Field("imageType", &Image::imageType);
    r.Field("fillMethod", &Image::fillMethod);
    r.Field("fillAmount", &Image::fillAmount, InRange(0, 1).Warn());
    r.Field("fillOrigin", &Image::fillOrigin);
    r.Field("fillClockwise", &Image::fillClockwise);
    r.Field("preserveAspect", &Image::preserveAspect);
}

namespace {

// Canvas units per sprite pixel for a sprite of 100 pixels per unit.
constexpr float kReferencePixelsPerUnit = 100.0f;

// Appends a convex polygon (a fan from its first point) in local space, with texture
// coordinates taken from where each point lies in `frame`.
void AppendPolygon(std::span<const glm::vec2> points, const Rect& frame, const glm::mat4& m,
                   const Color& color, std::vector<Vertex>& vertices, std::vector<int>& indices) {
    if (points.size() < 3)
        return;
    // The buffers may already hold vertices, so indices are offset by the current count.
    const int base = static_cast<int>(vertices.size());
    for (const glm::vec2& p : points) {
        const glm::vec4 w = m * glm::vec4(p, 0.0f, 1.0f);
        // Local y grows upwards while v grows downwards, hence the flip: the top edge of the frame
        // gets v = 0. A frame without extent yields 0 instead of a division by zero.
        const glm::vec2 uv{frame.width > 0 ? (p.x - frame.x) / frame.width : 0.0f,
                           frame.height > 0 ? 1.0f - (p.y - frame.y) / frame.height : 0.0f};
        vertices.push_back({{w.x, w.y}, color, uv});
    }
    for (int k = 1; k + 1 < static_cast<int>(points.size()); ++k) {
        indices.push_back(base);
        indices.push_back(base + k);
        indices.push_back(base + k + 1);
    }
}

void AppendRect(const Rect& part, const Rect& frame, const glm::mat4& m, const Color& color,
                std::vector<Vertex>& vertices, std::vector<int>& indices) {
    if (part.width <= 0 || part.height <= 0)
        return;
    const std::array<glm::vec2, 4> corners{part.min(), glm::vec2(part.xMax(), part.yMin()),
                                           part.max(), glm::vec2(part.xMin(), part.yMax())};
    AppendPolygon(corners, frame, m, color, vertices, indices);
}

// The pie of `amount` (0 … 1) of the rectangle, swept from `origin` (bottom, right, top, left).
void AppendRadial(const Rect& r, float amount, int origin, bool clockwise, const glm::mat4& m,
                  const Color& color, std::vector<Vertex>& vertices, std::vector<int>& indices) {
    if (amount <= 0 || r.width <= 0 || r.height <= 0)
        return;
    // The outline is the centre, the sweep's start, each rectangle corner the sweep passes, and
    // its end. A fan from the centre also covers pies of more than half, which are not convex.
    const glm::vec2 c = r.center();
    const float hw = r.width * 0.5f, hh = r.height * 0.5f;
    const float startDegrees[4] = {-90.0f, 0.0f, 90.0f, 180.0f};
    const float a0 = startDegrees[std::clamp(origin, 0, 3)];
    const float dir = clockwise ? -1.0f : 1.0f;
    const float sweep = std::min(amount, 1.0f) * 360.0f;
    const float corner = glm::degrees(std::atan2(hh, hw));
    // Unused slots sort to the end, so the whole array can be sorted.
    std::array<float, 6> steps;
    steps.fill(std::numeric_limits<float>::max());
    int count = 0;
    steps[static_cast<std::size_t>(count++)] = 0.0f;
    // Corner angles become distances from the start in the sweep direction, wrapped to 0 … 360.
    // For a square filled by half, clockwise from the bottom, they are 225, 135, 45 and 315; only
    // 45 and 135 lie within the 180 degree sweep, which leaves the left half.
    for (const float angle : {corner, 180.0f - corner, -180.0f + corner, -corner}) {
        float t = std::fmod(dir * (angle - a0), 360.0f);
        if (t < 0)
            t += 360.0f;
        // Corners exactly at the start or end are left out, since those points are added anyway.
        if (t > 0 && t < sweep)
            steps[static_cast<std::size_t>(count++)] = t;
    }
    steps[static_cast<std::size_t>(count++)] = sweep;
    std::sort(steps.begin(), steps.end());
    // Room for the centre and up to six outline points: start, four corners, end.
    std::array<glm::vec2, 7> points{};
    points[0] = c;
    for (int k = 0; k < count; ++k) {
        const float radians = glm::radians(a0 + dir * steps[static_cast<std::size_t>(k)]);
        const glm::vec2 d{std::cos(radians), std::sin(radians)};
        // Distance along the ray to the vertical and horizontal sides; the nearer one is where it
        // leaves the rectangle. The huge value stands for a side the ray runs parallel to.
        const float sx = std::abs(d.x) > 1e-6f ? hw / std::abs(d.x) : 1e30f;
        const float sy = std::abs(d.y) > 1e-6f ? hh / std::abs(d.y) : 1e30f;
        points[static_cast<std::size_t>(k + 1)] = c + d * std::min(sx, sy);
    }
    AppendPolygon(std::span(points.data(), static_cast<std::size_t>(count + 1)), r, m, color,
                  vertices, indices);
}

} // namespace

std::optional<glm::vec2> Image::preferredSize() const {
    if (!sprite.asset())
        return std::nullopt;
    // A sprite 200 pixels wide at 50 pixels per unit asks for 400 units.
    return sprite.pixelSize() * (kReferencePixelsPerUnit / sprite.pixelsPerUnit);
}

void Image::Submit(RenderContext& context) const {
    const RectTransform* rt = rectTransform();
    if (!rt)
        return;
    Rect r = rt->rect();
    const SpriteAsset* asset = sprite.asset();
    // Shrinks the longer side around the centre: a square sprite in a 300 by 100 rectangle is
    // drawn 100 by 100. Sliced images keep the whole rectangle. The height tests guard the two
    // divisions.
    if (preserveAspect && asset && imageType != ImageType::Sliced && asset->height() > 0 &&
        r.height > 0) {
        const float aspect =
            static_cast<float>(asset->width()) / static_cast<float>(asset->height());
        const glm::vec2 c = r.center();
        glm::vec2 size = r.size();
        if (size.x / size.y > aspect)
            size.x = size.y * aspect;
        else
            size.y = size.x / aspect;
        r = Rect(c - size * 0.5f, size);
    }
    if (r.width <= 0 || r.height <= 0)
        return;

    // Takes the fitted rectangle, so the command's position is the centre of what is drawn.
    DrawCommand command = RectCommand(asset ? DrawKind::Sprite : DrawKind::Solid, asset, r);
    command.spritePath = sprite.path();
    const glm::mat4& m = transform().localToWorldMatrix();

    context.ClearGeometry();
    auto& vertices = context.vertices();
    auto& indices = context.indices();
    // Tested before the sprite, so an image without one can be partly filled too.
    if (imageType == ImageType::Filled) {
        const float amount = std::clamp(fillAmount, 0.0f, 1.0f);
        // Only the part shrinks; texture coordinates still come from the whole rectangle, so the
        // picture is uncovered, not squeezed. With a width of 200, amount 0.25 and origin 1, the
        // part is the right 50 units and u runs from 0.75 to 1.
        Rect part = r;
        switch (fillMethod) {
        case FillMethod::Horizontal:
            part.width = r.width * amount;
            if (fillOrigin == 1)
                part.x = r.xMax() - part.width;
            AppendRect(part, r, m, command.color, vertices, indices);
            break;
        case FillMethod::Vertical:
            part.height = r.height * amount;
            if (fillOrigin == 1)
                part.y = r.yMax() - part.height;
            AppendRect(part, r, m, command.color, vertices, indices);
            break;
        case FillMethod::Radial360:
            AppendRadial(r, amount, fillOrigin, fillClockwise, m, command.color, vertices, indices);
            break;
        }
    } else if (asset) {
        SpriteMeshParams p;
        p.sprite = &sprite;
        p.sliced = imageType == ImageType::Sliced;
        p.size = r.size();
        p.pivot = {0.0f, 0.0f};
        p.unitsPerPixel = kReferencePixelsPerUnit / sprite.pixelsPerUnit;
        p.fill = command.look.fill;
        p.color = command.color;
        // The mesh has its pivot at the lower left, so the matrix is moved to that corner of the
        // rectangle.
        p.localToView = glm::translate(m, glm::vec3(r.min(), 0.0f));
        AppendSpriteMesh(p, vertices, indices);
    } else {
        Rect part = r;
        // Without a sprite the look's fill cuts the width here; on the sprite path it is passed to
        // the mesh instead.
        part.width *= command.look.fill;
        AppendRect(part, r, m, command.color, vertices, indices);
    }
    // A fill of zero adds no triangles, and then no command is sent.
    if (indices.empty())
        return;
    if (asset) {
        const float pixelsPerCanvasUnit = PixelsPerLocalUnit(context);
        // A sliced sprite is rasterised for its fixed pixel scale, others for their larger
        // stretch: 64 by 64 pixels over 128 by 32 units gives 2, which at 1.5 screen pixels per
        // unit means 3 screen pixels per sprite pixel.
        const float canvasUnitsPerSpritePixel =
            imageType == ImageType::Sliced
                ? kReferencePixelsPerUnit / sprite.pixelsPerUnit
                : std::max(r.width / static_cast<float>(asset->width()),
                           r.height / static_cast<float>(asset->height()));
        command.rasterSize =
            SpriteRasterSize(*asset, pixelsPerCanvasUnit * canvasUnitsPerSpritePixel);
    }
    // Assigned last, once the shared buffers hold the complete geometry.
    command.vertices = vertices;
    command.indices = indices;
    context.Draw(command);
}

} // namespace engine::ui
