// The text service: every game language renders, fonts fall back per character, and broken
// fonts are reported and replaced.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/TextService.h"
#include "tests/support/TestWorld.h"

namespace engine::test {

namespace {

// A char32_t string already holds one code point per element, so a plain copy is enough and
// nothing is decoded.
std::vector<char32_t> CodePoints(const std::u32string& text) {
    return {text.begin(), text.end()};
}

// Counts pixels that are more than half opaque, which leaves out the faint rims of smoothed
// glyphs. Each comparison adds 0 or 1.
int LitPixels(const Image& image) {
    int lit = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            lit += image.GetPixel(x, y).a > 0.5f;
    return lit;
}

// Both strings hold the same text: utf8 is what gets measured and drawn, and text is what is
// checked glyph by glyph. Change them together, or the glyph check no longer covers what is
// rendered.
struct Sample {
    const char* language;
    std::string utf8;
    std::u32string text;
};

const std::vector<Sample>& Samples() {
    static const std::vector<Sample> samples{
        {"Simplified Chinese", "开始游戏，金币", U"开始游戏，金币"},
        {"Traditional Chinese", "開始遊戲，金幣", U"開始遊戲，金幣"},
        {"English", "Start game!", U"Start game!"},
        {"Korean", "게임 시작", U"게임 시작"},
        {"Japanese", "ゲームを始める", U"ゲームを始める"},
        {"French", "Démarrer la partie « ça »", U"Démarrer la partie « ça »"},
        {"German", "Spiel starten – Größe", U"Spiel starten – Größe"},
        {"Russian", "Начать игру", U"Начать игру"},
        {"Spanish", "¿Empezar partida? Año", U"¿Empezar partida? Año"},
        {"Italian", "Inizia la partita è più", U"Inizia la partita è più"},
    };
    return samples;
}

TEST(RenderText, EveryGameLanguageHasItsGlyphsAndRenders) {
    // Created before the text service, so that errors from loading the fonts also reach the log
    // counted at the end.
    TestWorld tw;
    TextService text;
    ASSERT_TRUE(text.available());
    for (const Sample& s : Samples()) {
        for (char32_t cp : CodePoints(s.text))
            EXPECT_TRUE(text.HasGlyph(cp))
                << s.language << " U+" << std::hex << static_cast<unsigned>(cp);
        const Image image = text.Render(s.utf8, 24);
        // Measure has to agree with Render to the pixel, as layout relies on it without drawing.
        EXPECT_EQ(glm::ivec2(image.width(), image.height()), text.Measure(s.utf8, 24))
            << s.language;
        EXPECT_GT(image.width(), 24 * 3) << s.language;
        // A blank image of the right size would pass the checks above, so some ink is required
        // too.
        EXPECT_GT(LitPixels(image), 100) << s.language;
    }
    EXPECT_EQ(tw.log().Count(LogLevel::Error), 0u);
}

TEST(RenderText, EachCharacterGoesToTheFirstFontThatHasIt) {
    TextService text;
    struct Case {
        char32_t cp;
        int font;
    };
    // The number is the font's place in the list. Latin and Cyrillic letters are found in the
    // first font; Chinese, Korean and Japanese ones fall through to the second.
    for (const Case c : {Case{U'A', 0},
                         {U'Ж', 0},
                         {U'é', 0},
                         {U'你', 1},
                         {U'遊', 1},
                         {U'한', 1},
                         {U'あ', 1},
                         {U'ー', 1}})
        EXPECT_EQ(text.FontFor(c.cp), c.font) << "U+" << std::hex << static_cast<unsigned>(c.cp);

    // A mixed line is as wide as its parts.
    const int latin = text.Measure("Score ", 20).x;
    const int chinese = text.Measure("分数", 20).x;
    // The two pixels allow for rounding where the line changes font.
    EXPECT_NEAR(text.Measure("Score 分数", 20).x, latin + chinese, 2);
}

TEST(RenderText, LinesStackAndAlign) {
    TextService text;
    const int line = text.LineHeight(20);
    const glm::ivec2 two = text.Measure("wide line here\nx", 20);
    EXPECT_EQ(two.y, 2 * line);
    // The widest line sets the width of the block.
    EXPECT_EQ(two.x, text.Measure("wide line here", 20).x);

    // Finds the middle of the inked columns of the second line. Rows above y = line belong to the
    // wide first line and are skipped.
    const auto columnOfShortLine = [&](TextAlignment alignment) {
        const Image image = text.Render("wide line here\nx", 20, alignment);
        // Starting values outside the image on both sides, so the first lit pixel replaces both.
        int minX = image.width(), maxX = -1;
        for (int y = line; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.GetPixel(x, y).a > 0.5f) {
                    minX = std::min(minX, x);
                    maxX = std::max(maxX, x);
                }
        return (minX + maxX) / 2;
    };
    const int width = two.x;
    EXPECT_LT(columnOfShortLine(TextAlignment::Left), width / 4);
    EXPECT_NEAR(columnOfShortLine(TextAlignment::Center), width / 2, 3);
    EXPECT_GT(columnOfShortLine(TextAlignment::Right), width * 3 / 4);
    // Empty text gives an empty image, not one that is a line high.
    EXPECT_TRUE(text.Render("", 20).empty());
}

TEST(RenderText, BrokenFontsAreReportedAndSkipped) {
    TestWorld tw;
    const auto bad = tw.persistentFolder() / "broken.ttf";
    {
        // The file is closed before the service is built, so the full text is on disk when the
        // font is read.
        std::FILE* f = std::fopen(bad.string().c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs("not a font", f);
        std::fclose(f);
    }
    // The broken font comes first in the list and keeps its place there, so the good one has index
    // 1 and not 0.
    TextService text({bad, TextService::DefaultFonts()[0]});
    EXPECT_EQ(text.FontFor(U'A'), 1);
    EXPECT_GT(LitPixels(text.Render("Still here", 20)), 50);
    EXPECT_TRUE(tw.log().Contains(LogLevel::Error, "Cannot load font '" + bad.string() + "'"));

    TextService none({tw.persistentFolder() / "missing.ttf"});
    EXPECT_FALSE(none.available());
    // -1 means that no font has the character.
    EXPECT_EQ(none.FontFor(U'A'), -1);
    // Without any font the text is the broken-picture placeholder, so it is still seen.
    const Image placeholder = none.Render("Hi", 20);
    ASSERT_FALSE(placeholder.empty());
    EXPECT_EQ(placeholder.GetPixel(0, placeholder.height() / 2 + 2).a, 1.0f);
}

} // namespace

} // namespace engine::test
