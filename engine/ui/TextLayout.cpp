/*
 * Turns a UTF-8 string into positioned lines of text runs and sprites. Build derives the scale and
 * line height, has Tokenize cut the text into measured words, spaces, breaks and sprites, then
 * walks those tokens adding up widths; each time a line ends it passes a half-open token range to
 * FlushLine, which appends the runs and one Line. Token widths decide where lines wrap, while run
 * widths are measured again on the joined text. Lines refer to runs by index into the shared
 * runs_, so the two vectors must be cleared and filled together.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/render/TextService.h"

namespace engine::ui {

namespace {

// The code point at `text[i]` and its byte length (invalid bytes count as one character).
char32_t Decode(std::string_view text, std::size_t i, std::size_t& length) {
    // Bytes go through unsigned char because plain char may be signed, and a negative value would
    // break the comparisons and shifts below.
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char c = byte(i);
    // The lead byte's high bits give the number of continuation bytes; -1 marks a byte that cannot
    // start a character.
    int extra = c < 0x80           ? 0
                : (c >> 5) == 0x6  ? 1
                : (c >> 4) == 0xE  ? 2
                : (c >> 3) == 0x1E ? 3
                                   : -1;
    // A sequence cut off by the end of the text is also taken as one byte, so nothing is read past
    // the end and the caller still advances.
    if (extra < 0 || i + static_cast<std::size_t>(extra) >= text.size()) {
        length = 1;
        return c;
    }
    // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for one, two or three extra
    // bytes. E4 BD A0 gives 4, then 0x13D, then 0x4F60.
    char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k)
        cp = (cp << 6) | (byte(i + static_cast<std::size_t>(k)) & 0x3F);
    length = static_cast<std::size_t>(extra) + 1;
    return cp;
}

// Scripts written without spaces between words: a line may break before any of their
// characters.
bool BreaksAnywhere(char32_t cp) {
    return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xF900 && cp <= 0xFAFF) ||
           (cp >= 0xFF00 && cp <= 0xFFEF) || (cp >= 0x20000 && cp <= 0x2FFFF);
}

} // namespace

// Each failed check returns 0 before `name` is assigned, so a rejected tag leaves the caller's
// string as it was. `at` must not exceed the text's size, or substr throws.
std::size_t TextLayout::ParseSpriteTag(std::string_view text, std::size_t at, std::string& name) {
    constexpr std::string_view kOpen = "<sprite";
    if (text.substr(at, kOpen.size()) != kOpen)
        return 0;
    const std::size_t close = text.find('>', at);
    if (close == std::string_view::npos)
        return 0;
    std::string_view inside = text.substr(at + kOpen.size(), close - at - kOpen.size());
    const auto trim = [](std::string_view s) {
        while (!s.empty() && s.front() == ' ')
            s.remove_prefix(1);
        // Dropping trailing slashes lets the self-closing form <sprite name="coin"/> through.
        while (!s.empty() && (s.back() == ' ' || s.back() == '/'))
            s.remove_suffix(1);
        return s;
    };
    inside = trim(inside);
    constexpr std::string_view kName = "name";
    if (inside.substr(0, kName.size()) != kName)
        return 0;
    inside = trim(inside.substr(kName.size()));
    if (inside.empty() || inside.front() != '=')
        return 0;
    inside = trim(inside.substr(1));
    if (!inside.empty() && (inside.front() == '"' || inside.front() == '\'')) {
        const char quote = inside.front();
        // A lone quote is both front and back of the string, so the size is tested too.
        if (inside.size() < 2 || inside.back() != quote)
            return 0;
        inside = inside.substr(1, inside.size() - 2);
    }
    // Refuses an empty name and anything after the name, such as a second attribute, since that
    // leaves a space or quote inside.
    if (inside.empty() || inside.find_first_of(" \"'") != std::string_view::npos)
        return 0;
    name.assign(inside);
    // Counted from `at` through the '>': <sprite name="coin"> gives 20.
    return close + 1 - at;
}

// Every pass consumes at least one byte, so the loop ends on malformed input too. Widths are
// measured at `pixelSize` and scaled to canvas units.
void TextLayout::Tokenize(std::string_view text, float fontSize, TextService& service,
                          int pixelSize, float unitsPerPixel, const SpriteWidth& spriteWidth) {
    tokens_.clear();
    std::string name;
    std::size_t i = 0;
    const auto measure = [&](const std::string& s) {
        return static_cast<float>(service.Measure(s, pixelSize).x) * unitsPerPixel;
    };
    while (i < text.size()) {
        if (text[i] == '<') {
            // A '<' that opens no valid tag falls through and becomes ordinary word text.
            if (const std::size_t length = ParseSpriteTag(text, i, name)) {
                tokens_.push_back(
                    {Token::Sprite, name, spriteWidth ? spriteWidth(name, fontSize) : fontSize});
                // Without a width callback the sprite is as wide as the font size.
                i += length;
                continue;
            }
        }
        if (text[i] == '\n') {
            tokens_.push_back({Token::Break, {}, 0.0f});
            ++i;
            continue;
        }
        if (text[i] == ' ') {
            std::size_t end = i;
            while (end < text.size() && text[end] == ' ')
                ++end;
            Token space{Token::Space, std::string(text.substr(i, end - i)), 0.0f};
            space.width = measure(space.text);
            tokens_.push_back(std::move(space));
            i = end;
            continue;
        }
        std::size_t length = 0;
        const char32_t cp = Decode(text, i, length);
        if (BreaksAnywhere(cp)) {
            // Each such character is a word of its own, which is what lets Build wrap before or
            // after it.
            Token one{Token::Word, std::string(text.substr(i, length)), 0.0f};
            one.width = measure(one.text);
            tokens_.push_back(std::move(one));
            i += length;
            continue;
        }
        // A word runs to the next space, break, tag or breakable character.
        std::size_t end = i + length;
        while (end < text.size() && text[end] != ' ' && text[end] != '\n') {
            if (text[end] == '<' && ParseSpriteTag(text, end, name))
                break;
            std::size_t l = 0;
            if (BreaksAnywhere(Decode(text, end, l)))
                break;
            end += l;
        }
        Token word{Token::Word, std::string(text.substr(i, end - i)), 0.0f};
        word.width = measure(word.text);
        tokens_.push_back(std::move(word));
        i = end;
    }
}

// Turns tokens [begin, end) into one line. Neighbouring words and spaces merge into one run and
// each sprite gets its own: Pay <sprite name="coin"> 5 becomes "Pay ", coin and " 5". Lines ended
// by an explicit break are trimmed as well.
void TextLayout::FlushLine(std::size_t begin, std::size_t end, TextService& service, int pixelSize,
                           float unitsPerPixel) {
    // Spaces at either end of a wrapped line are not drawn.
    while (begin < end && tokens_[begin].kind == Token::Space)
        ++begin;
    while (end > begin && tokens_[end - 1].kind == Token::Space)
        --end;
    Line line;
    line.firstRun = runs_.size();
    float x = 0.0f;
    for (std::size_t k = begin; k < end; ++k) {
        const Token& token = tokens_[k];
        if (token.kind == Token::Sprite) {
            runs_.push_back({token.text, true, x, token.width});
            x += token.width;
            continue;
        }
        // The first test keeps text from being appended to the previous line's last run, as runs_
        // holds the runs of all lines.
        if (runs_.size() == line.firstRun || runs_.back().sprite)
            runs_.push_back({{}, false, x, 0.0f});
        runs_.back().text += token.text;
        // Measured as a whole once complete, so kerning across tokens counts.
        if (k + 1 == end || tokens_[k + 1].kind == Token::Sprite) {
            Run& run = runs_.back();
            run.width = static_cast<float>(service.Measure(run.text, pixelSize).x) * unitsPerPixel;
            x = run.x + run.width;
        }
    }
    // An empty range still adds a line, with no runs and zero width, so blank lines take up
    // height.
    line.runCount = runs_.size() - line.firstRun;
    line.width = x;
    lines_.push_back(line);
}

void TextLayout::Build(std::string_view text, const Settings& settings, TextService& service,
                       const SpriteWidth& spriteWidth) {
    runs_.clear();
    lines_.clear();
    // A negative size counts as zero; the pixel size stays at least 1, so the division below is
    // defined and all measured widths scale to zero.
    const float fontSize = std::max(settings.fontSize, 0.0f);
    const int pixelSize = std::max(1, static_cast<int>(std::lround(fontSize)));
    // Measured at a whole pixel size, scaled to the exact font size.
    const float unitsPerPixel = fontSize / static_cast<float>(pixelSize);
    lineHeight_ =
        static_cast<float>(service.LineHeight(pixelSize)) * unitsPerPixel * settings.lineSpacing;
    // Empty text has no lines, yet lineHeight_ is already set.
    if (text.empty())
        return;
    Tokenize(text, fontSize, service, pixelSize, unitsPerPixel, spriteWidth);
    std::size_t lineStart = 0;
    float width = 0.0f;
    // Whether the line holds a word or sprite yet. Spaces do not count, so a word wider than the
    // whole width is placed rather than wrapped again and again.
    bool hasContent = false;
    for (std::size_t k = 0; k < tokens_.size(); ++k) {
        const Token& token = tokens_[k];
        if (token.kind == Token::Break) {
            FlushLine(lineStart, k, service, pixelSize, unitsPerPixel);
            lineStart = k + 1;
            width = 0.0f;
            hasContent = false;
            continue;
        }
        if (token.kind == Token::Space) {
            width += token.width;
            continue;
        }
        // A word that does not fit starts a new line, unless it is the first of its line.
        if (settings.wrap && hasContent && width + token.width > settings.width + 0.01f) {
            // At width 100, a 60 word, a 5 space and a 40 word make 105, so the second word wraps.
            // The space stays in the finished line's range, where FlushLine trims it.
            FlushLine(lineStart, k, service, pixelSize, unitsPerPixel);
            lineStart = k;
            width = 0.0f;
        }
        width += token.width;
        hasContent = true;
    }
    // Flushes what is left even when the range is empty, so "a\n" gives two lines.
    FlushLine(lineStart, tokens_.size(), service, pixelSize, unitsPerPixel);
}

glm::vec2 TextLayout::size() const {
    float widest = 0.0f;
    for (const Line& line : lines_)
        widest = std::max(widest, line.width);
    return {widest, lineHeight_ * static_cast<float>(lines_.size())};
}

// Throws std::out_of_range for an index past the last line. Sprite tags come out double-quoted
// however they were written.
std::string TextLayout::LineText(std::size_t index) const {
    std::string out;
    const Line& line = lines_.at(index);
    for (std::size_t k = line.firstRun; k < line.firstRun + line.runCount; ++k)
        out += runs_[k].sprite ? "<sprite name=\"" + runs_[k].text + "\">" : runs_[k].text;
    return out;
}

} // namespace engine::ui
