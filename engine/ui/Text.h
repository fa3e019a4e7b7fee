#pragma once

#include <map>
#include <string>

#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/TextLayout.h"

namespace engine {
class TextService;
class World;
} // namespace engine

namespace engine::ui {

// A text label in any of the game's languages, laid out in the element's rectangle: wrapped to
// its width (with `wordWrap`), lines aligned and the block placed by `alignment`. Inline sprites
// are written <sprite name="coin"> and drawn from `spriteFolder` ("<folder>/<name>.svg"), a
// font size high. With the material keyword "UNDERLAY_ON" every glyph gets an outline of
// "_UnderlayColor" (wider with "_UnderlayDilate", shifted by "_UnderlayOffsetX"/"Y", in
// tenths of the font size); disabling the keyword removes it.
//
// JSON fields (besides Graphic's): "text", "fontSize" (canvas units), "alignment",
// "wordWrap", "lineSpacing", "spriteFolder".
class Text : public Graphic {
    ENGINE_OBJECT(Text)
public:
    std::string text;
    float fontSize = 36.0f;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wordWrap = true;
    float lineSpacing = 1.0f;
    std::string spriteFolder = "sprites/ui/inline";

    // The lines for the current text and rectangle.
    const TextLayout& layout() const;
    // The unwrapped width, and the height of the text wrapped to the current width.
    std::optional<glm::vec2> preferredSize() const override;
    void Submit(RenderContext& context) const override;

    // The text rasteriser the UI measures with: the render system's, else a shared one.
    static TextService& TextServiceFor(const World& world);

private:
    // A layout kept until the text or its settings change.
    struct Cache {
        TextLayout layout;
        std::string text;
        TextLayout::Settings settings;
        bool built = false;
    };
    const Sprite& InlineSprite(const std::string& name) const;
    const TextLayout& Build(Cache& cache, float width, bool wrap) const;

    mutable Cache drawn_;
    mutable Cache unwrapped_;
    mutable std::map<std::string, Sprite, std::less<>> sprites_;
};

} // namespace engine::ui
