#pragma once

#include "engine/log/EnumNames.h"
#include "engine/ui/CheckedSprite.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

// Simple: the sprite stretched over the rectangle. Sliced: nine cells, the sprite's borders kept
// at their size (a sprite pixel is a canvas unit at 100 pixels per unit). Filled: the part
// `fillAmount` of the picture, cut horizontally, vertically or as a pie from the centre.
enum class ImageType { Simple, Sliced, Filled };
ENGINE_ENUM_NAMES(ImageType, Simple, Sliced, Filled);
enum class FillMethod { Horizontal, Vertical, Radial360 };
ENGINE_ENUM_NAMES(FillMethod, Horizontal, Vertical, Radial360);

// A sprite (or, without one, a plain rectangle of its colour) filling the element's rectangle.
// The per-element material goes with the draw: "opacity", "percentage" (a horizontal fill from
// the left on Simple and Sliced images) and the other values the render backend knows.
//
// fillOrigin: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top; Radial360 0 bottom,
// 1 right, 2 top, 3 left.
//
// JSON fields (besides Graphic's): "sprite" (a missing file fails the load), "imageType",
// "fillMethod", "fillAmount", "fillOrigin", "fillClockwise", "preserveAspect".
class Image : public Graphic {
    ENGINE_OBJECT(Image)
public:
    CheckedSprite sprite;
    ImageType imageType = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    float fillAmount = 1.0f;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;

    // The sprite's size in canvas units.
    std::optional<glm::vec2> preferredSize() const override;
    void Submit(RenderContext& context) const override;
};

} // namespace engine::ui
