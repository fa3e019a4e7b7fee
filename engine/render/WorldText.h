#pragma once

#include <string>

#include "engine/core/Color.h"
#include "engine/render/DrawCommand.h"
#include "engine/render/Renderer.h"

namespace engine {

// Text standing in the world (a hit-point label, a showcase caption), drawn through the
// render system's text service in any of the game's languages. The anchor is the object's
// position: the block is centred on it vertically and aligned to it horizontally.
//
// JSON fields (besides Renderer's): "text", "fontSize", "color", "alignment".
class WorldText : public Renderer {
    ENGINE_OBJECT(WorldText)
public:
    std::string text;
    // In pixels at 100 pixels per world unit: 32 makes letters about 0.32 units high.
    float fontSize = 32.0f;
    Color color = Color::white;
    TextAlignment alignment = TextAlignment::Center;

    // The font size in world units, before the object's scale.
    float worldFontSize() const { return fontSize / 100.0f; }

    // An estimate from the character count: culling only needs to err on the large side.
    bool GetBounds(Rect& bounds) const override;
    void Submit(RenderContext& context) const override;
};

} // namespace engine
