/*
 * Draws one sprite, either at its natural size or sliced to a chosen size. GetBounds() and
 * Submit() both take the size from drawnSize() and the placement from the transform's world
 * matrix, so the box and the mesh agree; a change to pivot or flip handling has to be made in both
 * paths. The material's fill cuts the mesh but not the bounds, which cover the whole rectangle.
 */
#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "engine/core/Transform.h"
#include "engine/data/Reflect.h"
#include "engine/render/RenderContext.h"
#include "engine/render/SpriteMesh.h"

namespace engine {

ENGINE_REFLECT(SpriteRenderer, Renderer, r) {
    r.Field("sprite", &SpriteRenderer::sprite);
    r.Field("color", &SpriteRenderer::color);
    r.Field("flipX", &SpriteRenderer::flipX);
    r.Field("flipY", &SpriteRenderer::flipY);
    r.Field("drawMode", &SpriteRenderer::drawMode);
    r.Field("size", &SpriteRenderer::size, AtLeast(0).Warn());
}

void SpriteRenderer::OnEnable() {
    Renderer::OnEnable();
    RetireOnEnable();
}

glm::vec2 SpriteRenderer::drawnSize() const {
    return drawMode == SpriteDrawMode::Sliced ? size : sprite.size();
}

bool SpriteRenderer::GetBounds(Rect& bounds) const {
    if (sprite.empty())
        return false;
    const glm::vec2 s = drawnSize();
    // The pivot sits at the local origin: with pivot 0.25 and width 4, x runs from -1 to 3, and
    // flipped from -3 to 1.
    glm::vec2 lo = -sprite.pivot * s;
    glm::vec2 hi = lo + s;
    // Flipping mirrors about the pivot.
    if (flipX)
        lo.x = -std::exchange(hi.x, -lo.x);
    if (flipY)
        lo.y = -std::exchange(hi.y, -lo.y);
    const glm::mat4& m = transform().localToWorldMatrix();
    glm::vec2 min(std::numeric_limits<float>::max()), max(std::numeric_limits<float>::lowest());
    // Rotation can make any corner the extreme one, so all four are transformed.
    for (const glm::vec2 corner : {lo, glm::vec2(hi.x, lo.y), hi, glm::vec2(lo.x, hi.y)}) {
        const glm::vec4 w = m * glm::vec4(corner, 0.0f, 1.0f);
        min = glm::min(min, glm::vec2(w));
        max = glm::max(max, glm::vec2(w));
    }
    bounds = Rect::MinMaxRect(min.x, min.y, max.x, max.y);
    return true;
}

void SpriteRenderer::Submit(RenderContext& context) const {
    // Null only for an empty sprite; a broken file still has an asset and is drawn as the
    // placeholder.
    const SpriteAsset* asset = sprite.asset();
    if (!asset)
        return;
    DrawCommand command;
    command.kind = DrawKind::Sprite;
    command.renderer = this;
    command.material = &material();
    command.look = MaterialLook::From(material());
    command.color = command.look.Apply(color);
    command.texture = asset;
    command.spritePath = sprite.path();

    const glm::mat4& m = transform().localToWorldMatrix();
    command.position = glm::vec3(m[3]);
    SpriteMeshParams p;
    p.sprite = &sprite;
    p.sliced = drawMode == SpriteDrawMode::Sliced;
    p.size = drawnSize();
    p.pivot = sprite.pivot;
    p.flipX = flipX;
    p.flipY = flipY;
    p.fill = command.look.fill;
    p.color = command.color;
    p.localToView = m;
    // One sprite pixel covers this many target pixels (borders of sliced sprites too).
    const float objectScale = std::max(glm::length(glm::vec2(m[0])), glm::length(glm::vec2(m[1])));
    // The larger axis scale is used, so a sprite stretched unevenly keeps enough pixels along its
    // more magnified side. With object scale 2, 50 target pixels per unit and 100 sprite pixels
    // per unit, the result is 1.
    context.DrawSpriteMesh(command, p,
                           objectScale * context.pixelsPerUnit() / sprite.pixelsPerUnit);
}

} // namespace engine
