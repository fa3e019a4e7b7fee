#pragma once

#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "engine/log/EnumNames.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

// Simple: the sprite at its own size. Sliced: stretched to `size`, the sprite's borders kept
// at their own scale (nine cells).
enum class SpriteDrawMode { Simple, Sliced };
ENGINE_ENUM_NAMES(SpriteDrawMode, Simple, Sliced);

// Draws one sprite in the object's plane, centred on the sprite's pivot.
//
// JSON fields (besides Renderer's): "sprite", "color", "flipX", "flipY", "drawMode", "size".
// Final: its OnEnable retires itself, which a subclass with enable work of its own could not bear.
class SpriteRenderer final : public Renderer {
    ENGINE_OBJECT(SpriteRenderer)
public:
    Sprite sprite;
    Color color = Color::white;
    bool flipX = false;
    bool flipY = false;
    SpriteDrawMode drawMode = SpriteDrawMode::Simple;
    // The drawn size in local units when sliced.
    glm::vec2 size{1.0f, 1.0f};

    // Local units: `size` when sliced, else the sprite's own size.
    glm::vec2 drawnSize() const;

    bool GetBounds(Rect& bounds) const override;
    void Submit(RenderContext& context) const override;

protected:
    // Joins the registry once; nothing to do on later activations.
    void OnEnable() override;
};

} // namespace engine
