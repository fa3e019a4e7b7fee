/*
 * Loads a texture field from JSON and draws that texture as one quad over the element's rectangle.
 * The loader yields either a sprite asset or a render texture behind the same pointer type, and
 * Submit tells them apart again by a cast, since a sprite also needs a raster size.
 */
#include "engine/ui/RawImage.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/Transform.h"
#include "engine/data/DataStore.h"
#include "engine/data/JsonValue.h"
#include "engine/data/Reflect.h"
#include "engine/render/Camera.h" // the Rect codec
#include "engine/render/RenderContext.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SpriteAsset.h"
#include "engine/render/SpriteMesh.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void ReadValue(const nlohmann::json& value, std::shared_ptr<const Texture>& out, LoadContext& ctx) {
    if (value.is_null()) {
        out.reset();
        return;
    }
    if (value.is_string()) {
        std::string path;
        ReadValue(value, path, ctx);
        const std::filesystem::path p(path);
        // Relative paths are resolved against the data store's root, absolute ones are used as
        // they stand.
        auto asset = SpriteAsset::Load((p.is_absolute() ? p : ctx.store().root() / p).string());
        if (!asset->loaded())
            ctx.Fail("texture '" + path + "' cannot be loaded: " + asset->error());
        out = std::move(asset);
        return;
    }
    std::shared_ptr<RenderTexture> target;
    ReadValue(value, target, ctx);
    out = std::move(target);
}

} // namespace engine

namespace engine::ui {

ENGINE_REFLECT(RawImage, Graphic, r) {
    r.Field("texture", &RawImage::texture);
    r.Field("uvRect", &RawImage::uvRect);
}

std::optional<glm::vec2> RawImage::preferredSize() const {
    if (!texture)
        return std::nullopt;
    return glm::vec2(texture->width(), texture->height());
}

void RawImage::Submit(RenderContext& context) const {
    const RectTransform* rt = rectTransform();
    if (!rt || !texture)
        return;
    const Rect r = rt->rect();
    if (r.width <= 0 || r.height <= 0)
        return;
    // Null for a texture that is not a sprite asset; this picks the draw kind here and skips the
    // raster size below.
    const auto* asset = dynamic_cast<const SpriteAsset*>(texture.get());
    DrawCommand command =
        RectCommand(asset ? DrawKind::Sprite : DrawKind::Texture, texture.get(), r);
    const glm::mat4& m = transform().localToWorldMatrix();

    // The vertex and index buffers belong to the context, so earlier geometry must go before this
    // quad's indices, which start at 0.
    context.ClearGeometry();
    auto& vertices = context.vertices();
    auto& indices = context.indices();
    // uvRect counts from the lower left; vertex coordinates run down from the top.
    const float u0 = uvRect.xMin(), u1 = uvRect.xMax();
    // With uvRect y 0 and height 0.5, v0 is 1 and v1 is 0.5: the lower half of the picture, its
    // bottom edge on the rectangle's bottom.
    const float v0 = 1.0f - uvRect.yMin(), v1 = 1.0f - uvRect.yMax();
    const glm::vec2 corners[4] = {r.min(), {r.xMax(), r.yMin()}, r.max(), {r.xMin(), r.yMax()}};
    const glm::vec2 uvs[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    for (int k = 0; k < 4; ++k) {
        // Corners are moved to world space here and their z is dropped.
        const glm::vec4 w = m * glm::vec4(corners[k], 0.0f, 1.0f);
        vertices.push_back({{w.x, w.y}, command.color, uvs[k]});
    }
    for (int k : {0, 1, 2, 0, 2, 3})
        indices.push_back(k);
    if (asset) {
        // The more stretched axis decides: a 100 by 50 sprite over 200 by 200 gives max(2, 4) = 4,
        // so neither axis gets too few pixels.
        const float unitsPerSpritePixel = std::max(r.width / static_cast<float>(asset->width()),
                                                   r.height / static_cast<float>(asset->height()));
        command.rasterSize =
            SpriteRasterSize(*asset, PixelsPerLocalUnit(context) * unitsPerSpritePixel);
    }
    command.vertices = vertices;
    command.indices = indices;
    context.Draw(command);
}

} // namespace engine::ui
