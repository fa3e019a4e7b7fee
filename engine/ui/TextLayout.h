#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

namespace engine {
class TextService;
}

namespace engine::ui {

// Lines of a UI text: words wrapped at spaces (and between Chinese, Japanese and Korean
// characters) to a width, explicit line breaks, and inline sprites written as
// <sprite name="coin">. Sizes are in canvas units for a font `fontSize` units high.
class TextLayout {
public:
    struct Settings {
        float fontSize = 36.0f;
        // Lines break to stay within it when `wrap` is set.
        float width = 0.0f;
        bool wrap = true;
        // A multiple of the font's line height.
        float lineSpacing = 1.0f;
        friend bool operator==(const Settings&, const Settings&) = default;
    };
    // A piece of one line: text drawn in one go, or a sprite (`text` holds its name).
    struct Run {
        std::string text;
        bool sprite = false;
        float x = 0.0f; // from the line's left end
        float width = 0.0f;
    };
    struct Line {
        std::size_t firstRun = 0;
        std::size_t runCount = 0;
        float width = 0.0f;
    };
    // The width of an inline sprite at the given font size.
    using SpriteWidth = std::function<float(std::string_view name, float fontSize)>;

    void Build(std::string_view text, const Settings& settings, TextService& service,
               const SpriteWidth& spriteWidth);

    const std::vector<Run>& runs() const { return runs_; }
    const std::vector<Line>& lines() const { return lines_; }
    float lineHeight() const { return lineHeight_; }
    // The widest line and the block's height.
    glm::vec2 size() const;
    // The text of line `index` as drawn, sprites as their tags.
    std::string LineText(std::size_t index) const;

    // The name inside a <sprite name=...> tag starting at `text[at]`, and the tag's length;
    // zero length when there is no well-formed tag there.
    static std::size_t ParseSpriteTag(std::string_view text, std::size_t at, std::string& name);

private:
    struct Token {
        enum Kind { Word, Space, Break, Sprite } kind;
        std::string text;
        float width = 0.0f;
    };
    void Tokenize(std::string_view text, float fontSize, TextService& service, int pixelSize,
                  float unitsPerPixel, const SpriteWidth& spriteWidth);
    void FlushLine(std::size_t begin, std::size_t end, TextService& service, int pixelSize,
                   float unitsPerPixel);

    std::vector<Token> tokens_;
    std::vector<Run> runs_;
    std::vector<Line> lines_;
    float lineHeight_ = 0.0f;
};

} // namespace engine::ui
