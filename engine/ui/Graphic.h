#pragma once

#include <glm/vec2.hpp>
#include <optional>

#include "engine/core/Color.h"
#include "engine/render/DrawCommand.h"
#include "engine/render/Renderer.h"

namespace engine::ui {

class Canvas;
class RectTransform;

// Base of the visible UI elements (Image, RawImage, Text). A graphic is drawn by its canvas,
// in hierarchy order (parents before children, siblings in order), never by a camera on its
// own; being a renderer gives it the per-element material property bag and a name in draw
// records. With `raycastTarget` it catches pointers over its rectangle.
//
// JSON fields (besides Renderer's): "color", "raycastTarget".
class Graphic : public Renderer {
    ENGINE_OBJECT(Graphic)
public:
    Color color = Color::white;
    bool raycastTarget = true;

    // A multiplier on top of `color` that state-driven controls (a button's pressed tint) own,
    // so game code may set `color` freely.
    const Color& tint() const { return tint_; }
    void SetTint(const Color& tint) { tint_ = tint; }
    // `color` times the tint.
    Color drawColor() const { return color * tint_; }

    RectTransform* rectTransform() const;
    // The nearest enabled canvas above (or on) this element; null outside every canvas.
    Canvas* canvas() const;

    // The size a layout gives this element when it controls its size; none for graphics
    // without a natural size.
    virtual std::optional<glm::vec2> preferredSize() const { return std::nullopt; }
    // Whether a point inside the rectangle (local space) hits the graphic.
    virtual bool Raycast(glm::vec2 /*localPoint*/) const { return true; }

    bool GetBounds(Rect& bounds) const final;

protected:
    void Awake() override;

    // A command that draws this graphic over `r`, its rectangle in local units: its material,
    // look and colour, placed at the rectangle's centre. The caller adds the geometry.
    DrawCommand RectCommand(DrawKind kind, const Texture* texture, const Rect& r) const;
    // Screen pixels per local unit along the graphic's longer axis: what a picture drawn on it
    // is rasterised for.
    float PixelsPerLocalUnit(const RenderContext& context) const;

private:
    Color tint_ = Color::white;
};

} // namespace engine::ui
