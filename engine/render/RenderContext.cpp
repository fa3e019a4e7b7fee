/*
 * Turns drawing requests in view units into DrawCommands, hands them to the backend and counts
 * them. Helpers that build geometry refill the shared buffers, so a command's spans hold only
 * until the next ClearGeometry. Sprites go through DrawSpriteMesh, which skips the mesh when the
 * backend does not need it; rectangles and textures build their quads regardless, and text carries
 * only its string, size and alignment.
 */
#include "engine/render/RenderContext.h"

#include <algorithm>

#include "engine/render/Material.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteAsset.h"
#include "engine/render/SpriteMesh.h"

namespace engine {

namespace {

// The bottom corners take uv.yMax, so v grows downwards while y grows upwards. Indices start from
// the vertices already in the buffer.
void AppendQuad(const Rect& rect, const Rect& uv, const Color& color, std::vector<Vertex>& v,
                std::vector<int>& i) {
    const int base = static_cast<int>(v.size());
    v.push_back({{rect.xMin(), rect.yMin()}, color, {uv.xMin(), uv.yMax()}});
    v.push_back({{rect.xMax(), rect.yMin()}, color, {uv.xMax(), uv.yMax()}});
    v.push_back({{rect.xMax(), rect.yMax()}, color, {uv.xMax(), uv.yMin()}});
    v.push_back({{rect.xMin(), rect.yMax()}, color, {uv.xMin(), uv.yMin()}});
    for (int k : {0, 1, 2, 0, 2, 3})
        i.push_back(base + k);
}

} // namespace

RenderContext::RenderContext(RenderBackend& backend, const ViewDesc& view,
                             std::vector<Vertex>& vertices, std::vector<int>& indices)
    : backend_(backend), view_(view), vertices_(vertices), indices_(indices),
      needsGeometry_(backend.needsGeometry()) {}

void RenderContext::Draw(const DrawCommand& command) {
    backend_.Draw(command);
    ++drawCount_;
}

void RenderContext::DrawSpriteMesh(DrawCommand& command, const SpriteMeshParams& mesh,
                                   float pixelScale) {
    // The cast is unchecked: callers must have put a SpriteAsset, or null, in command.texture.
    const auto* asset = static_cast<const SpriteAsset*>(command.texture);
    // Decided before needsGeometry_ is looked at, so the draw count does not depend on the
    // backend.
    if (!asset || !SpriteMeshHasArea(mesh))
        return;
    if (needsGeometry_) {
        ClearGeometry();
        AppendSpriteMesh(mesh, vertices_, indices_);
        command.rasterSize = SpriteRasterSize(*asset, pixelScale);
        // The spans are taken after appending, because growing a vector can move its storage.
        command.vertices = vertices_;
        command.indices = indices_;
    }
    Draw(command);
}

void RenderContext::DrawRect(const Rect& rect, const Color& color) {
    ClearGeometry();
    AppendQuad(rect, {0, 0, 1, 1}, color, vertices_, indices_);
    DrawCommand command;
    command.kind = DrawKind::Solid;
    command.color = color;
    command.position = {rect.center(), 0.0f};
    command.vertices = vertices_;
    command.indices = indices_;
    Draw(command);
}

void RenderContext::DrawSprite(const Sprite& sprite, const Rect& rect, const Color& color,
                               const Material* material, bool sliced, float borderScale) {
    const SpriteAsset* asset = sprite.asset();
    if (!asset)
        return;
    DrawCommand command;
    command.kind = DrawKind::Sprite;
    command.material = material;
    // Without a material the command keeps its default look, which still supplies the tint and
    // fill used below.
    if (material)
        command.look = MaterialLook::From(*material);
    command.color = command.look.Apply(color);
    command.position = {rect.center(), 0.0f};
    command.texture = asset;
    command.spritePath = sprite.path();
    SpriteMeshParams p;
    p.sprite = &sprite;
    p.sliced = sliced;
    p.size = rect.size();
    p.pivot = {0.0f, 0.0f};
    p.unitsPerPixel = borderScale;
    p.fill = command.look.fill;
    p.color = command.color;
    p.localToView = glm::mat4(1.0f);
    // glm matrices are column-major, so column 3 is the translation. It moves the mesh's origin to
    // the rectangle's lower left corner.
    p.localToView[3] = glm::vec4(rect.xMin(), rect.yMin(), 0.0f, 1.0f);
    // Sliced borders keep the sprite's own pixel density; a plain sprite fills the rectangle.
    const float scale = sliced ? pixelsPerUnit() * borderScale
                               : pixelsPerUnit() * std::max(rect.width / asset->width(),
                                                            rect.height / asset->height());
    // A plain sprite uses the larger of the two stretch ratios, so neither axis is rasterised
    // below its drawn size. At 1 pixel per unit, a 100 by 50 sprite in a 200 by 200 rectangle
    // gives max(2, 4) = 4; sliced with a borderScale of 2, it would give 2 whatever the rectangle.
    DrawSpriteMesh(command, p, scale);
}

void RenderContext::DrawTexture(const RenderTexture& texture, const Rect& rect, const Color& color,
                                const Rect& uv) {
    ClearGeometry();
    AppendQuad(rect, uv, color, vertices_, indices_);
    DrawCommand command;
    command.kind = DrawKind::Texture;
    command.texture = &texture;
    command.color = color;
    command.position = {rect.center(), 0.0f};
    command.vertices = vertices_;
    command.indices = indices_;
    Draw(command);
}

void RenderContext::DrawText(std::string_view text, glm::vec2 anchor, float fontSize,
                             const Color& color, TextAlignment alignment) {
    // Written as a negated comparison so that a NaN size is rejected along with zero and negative
    // ones.
    if (text.empty() || !(fontSize > 0.0f))
        return;
    DrawCommand command;
    command.kind = DrawKind::Text;
    command.color = color;
    command.position = {anchor, 0.0f};
    command.text = text;
    command.fontSize = fontSize;
    command.alignment = alignment;
    Draw(command);
}

void RenderContext::SetClipRect(const std::optional<Rect>& rect) {
    if (!rect) {
        backend_.SetClipRect(std::nullopt);
        return;
    }
    // The third component of 1 lets the matrix's translation apply to the corner.
    const glm::vec3 a = view_.viewToPixel * glm::vec3(rect->xMin(), rect->yMin(), 1.0f);
    const glm::vec3 b = view_.viewToPixel * glm::vec3(rect->xMax(), rect->yMax(), 1.0f);
    // The mapping may flip y, which swaps the corners, so minimum and maximum are taken again. In
    // a screen view 100 pixels high, y from 10 to 30 becomes 90 to 70, and the clip must start at
    // 70.
    backend_.SetClipRect(Rect::MinMaxRect(std::min(a.x, b.x), std::min(a.y, b.y),
                                          std::max(a.x, b.x), std::max(a.y, b.y)));
}

} // namespace engine
