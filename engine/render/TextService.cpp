/*
 * Lays out and draws UTF-8 text with SDL_ttf across a chain of fonts. Each line is split into runs
 * of characters that share a font, and LayoutLine measures the runs or draws them side by side on
 * a common baseline. Render calls Measure for the image size, then runs the same layout again with
 * an image to draw into. Fonts open lazily through Open, which keeps them per face and pixel size,
 * so even measuring changes the object's state.
 */
#include "engine/render/TextService.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <algorithm>

#include "engine/log/Log.h"
#include "engine/render/SpriteAsset.h"

namespace engine {

namespace {

// Glyph coverage does not depend on size, so lookups share one small size and avoid opening a font
// at every drawn size.
constexpr int kProbeSize = 16;
constexpr int kMaxPixelSize = 512;

// One code point from `text` at `i` (advanced past it); malformed bytes read as U+FFFD.
char32_t DecodeUtf8(std::string_view text, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    int extra = 0;
    char32_t cp = 0;
    if (lead < 0x80) {
        ++i;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        cp = lead & 0x07;
    } else {
        // Each path moves `i` forward by at least one byte; the callers' loops rely on that to
        // end.
        ++i;
        return 0xFFFD;
    }
    // i + extra is the index of the last byte needed. A sequence cut off by the end of the text
    // uses up the rest as one U+FFFD.
    if (i + static_cast<std::size_t>(extra) >= text.size()) {
        i = text.size();
        return 0xFFFD;
    }
    // Each continuation byte adds six bits: C3 A9 starts with 3 and gives (3 << 6) | 0x29 = 0xE9.
    for (int k = 1; k <= extra; ++k) {
        const unsigned char c = byte(i + static_cast<std::size_t>(k));
        if ((c & 0xC0) != 0x80) {
            // Stops at the offending byte so that it is decoded next: E4 41 42 reads as U+FFFD,
            // "A", "B".
            i += static_cast<std::size_t>(k);
            return 0xFFFD;
        }
        cp = (cp << 6) | (c & 0x3F);
    }
    i += static_cast<std::size_t>(extra) + 1;
    return cp;
}

} // namespace

std::vector<std::filesystem::path> TextService::DefaultFonts() {
    return {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
            "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"};
}

// Opens nothing yet. faces_ keeps the order of paths_, so an index from FontFor is valid in
// fonts() too.
TextService::TextService(std::vector<std::filesystem::path> fonts) : paths_(std::move(fonts)) {
    for (const auto& path : paths_) {
        Face face;
        face.path = path;
        faces_.push_back(std::move(face));
    }
}

TextService::~TextService() {
    // Fonts must be closed while the library is still running, hence before TTF_Quit.
    for (Face& face : faces_)
        for (auto& [size, font] : face.sizes)
            TTF_CloseFont(font);
    if (libraryReady_)
        TTF_Quit();
}

bool TextService::EnsureLibrary() {
    if (libraryReady_)
        return true;
    // A failed start is remembered, so it is neither retried nor logged again.
    if (libraryFailed_)
        return false;
    if (TTF_Init() != 0) {
        libraryFailed_ = true;
        Log::Error("Cannot start the font library: {0}", TTF_GetError());
        return false;
    }
    libraryReady_ = true;
    return true;
}

// The returned font belongs to the face and must not be closed by the caller. Failing at one size
// rules the face out for all later calls.
TTF_Font* TextService::Open(int index, int pixelSize) {
    Face& face = faces_[static_cast<std::size_t>(index)];
    if (face.failed || !EnsureLibrary())
        return nullptr;
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    if (auto it = face.sizes.find(pixelSize); it != face.sizes.end())
        return it->second;
    // Index 0 is the first face of a collection such as a .ttc file. SDL_ttf takes points at 72
    // DPI, so points equal pixels here.
    TTF_Font* font = TTF_OpenFontIndex(face.path.string().c_str(), pixelSize, 0);
    if (!font) {
        face.failed = true;
        Log::Error("Cannot load font '{0}': {1}", face.path.string(), TTF_GetError());
        return nullptr;
    }
    face.sizes.emplace(pixelSize, font);
    return font;
}

bool TextService::available() {
    for (int i = 0; i < static_cast<int>(faces_.size()); ++i)
        if (Open(i, kProbeSize))
            return true;
    return false;
}

int TextService::FontFor(char32_t codePoint) {
    // Remembers the first font that opens, so a character no font covers still has one to draw its
    // missing-glyph shape.
    int firstUsable = -1;
    for (int i = 0; i < static_cast<int>(faces_.size()); ++i) {
        TTF_Font* probe = Open(i, kProbeSize);
        if (!probe)
            continue;
        if (firstUsable < 0)
            firstUsable = i;
        if (TTF_GlyphIsProvided32(probe, static_cast<Uint32>(codePoint)))
            return i;
    }
    return firstUsable;
}

bool TextService::HasGlyph(char32_t codePoint) {
    for (int i = 0; i < static_cast<int>(faces_.size()); ++i)
        if (TTF_Font* probe = Open(i, kProbeSize))
            if (TTF_GlyphIsProvided32(probe, static_cast<Uint32>(codePoint)))
                return true;
    return false;
}

void TextService::SplitRuns(std::string_view line, std::vector<Run>& runs) {
    runs.clear();
    std::size_t i = 0;
    while (i < line.size()) {
        const std::size_t begin = i;
        const char32_t cp = DecodeUtf8(line, i);
        const int face = FontFor(cp);
        // Runs are adjacent byte ranges covering the line. If only the second font has the middle
        // character of "ab中c", they are 0–2, 2–5 and 5–6.
        if (!runs.empty() && runs.back().face == face)
            runs.back().end = i;
        else
            runs.push_back({face, begin, i});
    }
}

// The maximum over all usable fonts, whichever ones the text needs, so line spacing stays the same
// for a given size.
int TextService::LineHeight(int pixelSize) {
    int height = 0;
    for (int i = 0; i < static_cast<int>(faces_.size()); ++i)
        if (TTF_Font* font = Open(i, pixelSize))
            height = std::max(height, TTF_FontLineSkip(font));
    return height > 0 ? height : std::max(1, pixelSize);
}

// The largest ascent, leaving room above the baseline for the tallest font.
int TextService::Baseline(int pixelSize) {
    int ascent = 0;
    for (int i = 0; i < static_cast<int>(faces_.size()); ++i)
        if (TTF_Font* font = Open(i, pixelSize))
            ascent = std::max(ascent, TTF_FontAscent(font));
    return ascent;
}

int TextService::LayoutLine(std::string_view line, int pixelSize, Image* image, int x, int y,
                            int baseline) {
    // runs_ is scratch space reused between calls; its contents last only until the next line is
    // laid out.
    SplitRuns(line, runs_);
    int width = 0;
    std::string piece;
    for (const Run& run : runs_) {
        TTF_Font* font = run.face >= 0 ? Open(run.face, pixelSize) : nullptr;
        if (!font)
            continue;
        // The copy supplies the terminating zero that SDL_ttf needs and a string_view lacks.
        piece.assign(line.substr(run.begin, run.end - run.begin));
        int w = 0, h = 0;
        if (TTF_SizeUTF8(font, piece.c_str(), &w, &h) != 0)
            continue;
        if (image && w > 0) {
            SDL_Surface* surface =
                TTF_RenderUTF8_Blended(font, piece.c_str(), {255, 255, 255, 255});
            if (surface) {
                // A fixed format puts alpha in the top eight bits of each pixel, where the loop
                // below reads it.
                SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
                SDL_FreeSurface(surface);
                if (argb) {
                    SDL_LockSurface(argb);
                    // Lines up the baselines of different fonts: with baseline 20 and ascent 15
                    // the piece starts 5 pixels below y.
                    const int top = y + baseline - TTF_FontAscent(font);
                    for (int sy = 0; sy < argb->h; ++sy) {
                        const int ty = top + sy;
                        if (ty < 0 || ty >= image->height())
                            continue;
                        const auto* src = reinterpret_cast<const Uint32*>(
                            static_cast<const Uint8*>(argb->pixels) + sy * argb->pitch);
                        std::uint8_t* dst = image->row(ty);
                        for (int sx = 0; sx < argb->w; ++sx) {
                            const int tx = x + width + sx;
                            if (tx < 0 || tx >= image->width())
                                continue;
                            const auto alpha = static_cast<std::uint8_t>(src[sx] >> 24);
                            std::uint8_t* p = dst + tx * 4;
                            p[0] = p[1] = p[2] = 255;
                            // Keeps the stronger coverage, so where pieces overlap a transparent
                            // pixel does not erase an earlier glyph.
                            p[3] = std::max(p[3], alpha);
                        }
                    }
                    SDL_UnlockSurface(argb);
                    SDL_FreeSurface(argb);
                }
            }
        }
        // Advances whether or not anything was drawn, so measuring and drawing place later runs
        // alike.
        width += w;
    }
    return width;
}

glm::ivec2 TextService::Measure(std::string_view utf8, int pixelSize) {
    if (utf8.empty())
        return {0, 0};
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    if (!available()) {
        // The placeholder's size: a rough box per character.
        int lines = 1;
        std::size_t longest = 0, current = 0;
        for (std::size_t i = 0; i < utf8.size();) {
            if (DecodeUtf8(utf8, i) == U'\n') {
                ++lines;
                current = 0;
            } else {
                longest = std::max(longest, ++current);
            }
        }
        // "abc\nde" at size 20 gives 3 * 20 * 6 / 10 = 36 wide and 2 * 20 = 40 high.
        return {std::max<int>(1, static_cast<int>(longest) * pixelSize * 6 / 10),
                lines * pixelSize};
    }
    int width = 0, lines = 0;
    std::size_t start = 0;
    // `<=` lets a trailing newline count as a last, empty line: for "a\n" start reaches 2, equal
    // to the size, and one more pass runs.
    while (start <= utf8.size()) {
        const std::size_t end = std::min(utf8.find('\n', start), utf8.size());
        width = std::max(width,
                         LayoutLine(utf8.substr(start, end - start), pixelSize, nullptr, 0, 0, 0));
        ++lines;
        start = end + 1;
    }
    return {width, lines * LineHeight(pixelSize)};
}

Image TextService::Render(std::string_view utf8, int pixelSize, TextAlignment alignment) {
    const glm::ivec2 size = Measure(utf8, pixelSize);
    // Covers empty text and also text with no width, such as a lone newline.
    if (size.x <= 0 || size.y <= 0)
        return {};
    if (!available())
        return SpriteAsset::Placeholder(size.x, size.y);
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    Image image(size.x, size.y);
    const int lineHeight = LineHeight(pixelSize);
    const int baseline = Baseline(pixelSize);
    int y = 0;
    std::size_t start = 0;
    while (start <= utf8.size()) {
        const std::size_t end = std::min(utf8.find('\n', start), utf8.size());
        const std::string_view line = utf8.substr(start, end - start);
        int x = 0;
        // Only these alignments need the line's own width first: a 40-pixel line in a 100-pixel
        // image starts at 60 when right-aligned, otherwise at 30.
        if (alignment != TextAlignment::Left) {
            const int w = LayoutLine(line, pixelSize, nullptr, 0, 0, 0);
            x = alignment == TextAlignment::Right ? size.x - w : (size.x - w) / 2;
        }
        LayoutLine(line, pixelSize, &image, x, y, baseline);
        y += lineHeight;
        start = end + 1;
    }
    return image;
}

} // namespace engine
