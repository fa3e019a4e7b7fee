#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>

#include "engine/core/Rect.h"
#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"

namespace engine {

class LoadContext;

// A texture field: a sprite file ("sprites/ui/shot.svg", which must load) or a new render
// texture ({"width": 256, "height": 256}); null for none.
void ReadValue(const nlohmann::json& value, std::shared_ptr<const Texture>& out, LoadContext& ctx);

} // namespace engine

namespace engine::ui {

// A texture drawn as it is over the element's rectangle: a render texture (a camera's
// capture) or a sprite's picture, the part `uvRect` of it (0 … 1, from the lower left).
//
// JSON fields (besides Graphic's): "texture", "uvRect" ([x, y, width, height]).
class RawImage : public Graphic {
    ENGINE_OBJECT(RawImage)
public:
    std::shared_ptr<const Texture> texture;
    Rect uvRect{0.0f, 0.0f, 1.0f, 1.0f};

    // The texture's size in pixels.
    std::optional<glm::vec2> preferredSize() const override;
    void Submit(RenderContext& context) const override;
};

} // namespace engine::ui
