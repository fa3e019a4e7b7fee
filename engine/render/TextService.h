#pragma once

#include <filesystem>
#include <glm/glm.hpp>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/DrawCommand.h"
#include "engine/render/Image.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

// Turns UTF-8 text into pictures with SDL_ttf. Fonts form a fallback chain, chosen per run of
// characters: each character goes to the first font that has a glyph for it, so Latin,
// Cyrillic, Chinese, Japanese and Korean mix in one line. Fonts open on first use; one that
// cannot be opened is reported once in the log, naming the file, and left out of the chain.
// With no usable font at all, text draws as the broken-sprite placeholder.
class TextService {
public:
    // DejaVu Sans, then WenQuanYi Micro Hei (CJK and Hangul).
    static std::vector<std::filesystem::path> DefaultFonts();

    explicit TextService(std::vector<std::filesystem::path> fonts = DefaultFonts());
    ~TextService();
    TextService(const TextService&) = delete;
    TextService& operator=(const TextService&) = delete;

    // White glyphs whose alpha is the coverage, lines split at '\n' and aligned within the
    // widest line. `pixelSize` is the font size in pixels. Empty text gives an empty image.
    Image Render(std::string_view utf8, int pixelSize,
                 TextAlignment alignment = TextAlignment::Left);
    glm::ivec2 Measure(std::string_view utf8, int pixelSize);
    int LineHeight(int pixelSize);

    // The index in fonts() of the font that draws `codePoint`: the first that has the glyph,
    // else the first usable one; -1 when no font could be opened.
    int FontFor(char32_t codePoint);
    // Whether some font of the chain has a glyph for it.
    bool HasGlyph(char32_t codePoint);
    const std::vector<std::filesystem::path>& fonts() const { return paths_; }
    bool available();

private:
    struct Face {
        std::filesystem::path path;
        bool tried = false;
        bool failed = false;
        std::map<int, TTF_Font*> sizes;
    };
    struct Run {
        int face;
        std::size_t begin;
        std::size_t end;
    };

    bool EnsureLibrary();
    TTF_Font* Open(int face, int pixelSize);
    void SplitRuns(std::string_view line, std::vector<Run>& runs);
    // Lays out one line; draws it into `image` at `y` when given, returns its width.
    int LayoutLine(std::string_view line, int pixelSize, Image* image, int x, int y, int baseline);
    int Baseline(int pixelSize);

    std::vector<std::filesystem::path> paths_;
    std::vector<Face> faces_;
    bool libraryReady_ = false;
    bool libraryFailed_ = false;
    std::vector<Run> runs_;
};

} // namespace engine
