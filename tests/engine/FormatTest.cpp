/*
 * Pins down the exact text produced by the engine's formatter for placeholders such as {0,6:F1},
 * and the lookup between enumerators and their names. Most tests build a table of rows holding a
 * rule, the formatted text and the expected text, and hand it to ExpectRows. Two tests use seeded
 * random values instead: one parses the output back, the other compares it with a slow reference
 * rounding. The small types declared first live in different namespaces on purpose, because their
 * formatting overloads and enum names have to be found from the namespace of the type.
 */
#include "engine/log/Format.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <gtest/gtest.h>

#include "engine/core/Color.h"
#include "engine/core/DateTime.h"
#include "engine/core/Rect.h"
#include "engine/log/EnumNames.h"

namespace format_test {

// The jump from 1 to 7 leaves values in between without a name; the tests cast 3 to this type to
// see the number printed instead.
enum class EWeapon { striker0, charge, laser = 7 };
ENGINE_ENUM_NAMES(EWeapon, striker0, charge, laser);

enum class EUnnamed { a, b };

// Nested in a class: names are declared in the class's namespace.
struct Holder {
    // Two enumerators share the value 5. Printing has to settle on one name, the first in the
    // list, while parsing accepts both.
    enum EMode { calm = 2, angry = 5, furious = angry };
};
ENGINE_ENUM_NAMES(Holder::EMode, calm, angry, furious);

// A game type outside namespace engine, formatted through its own overload.
struct Pilot {
    std::string name;
};
// The format argument is the text after the colon in the placeholder: "{0:u}" passes "u", and
// other formats give the lower-case form.
void AppendFormatted(std::string& out, const Pilot& pilot, std::string_view format) {
    out += format == "u" ? "PILOT " : "pilot ";
    out += pilot.name;
}

} // namespace format_test

namespace engine {
// Stands in for the scene-object overloads other engine headers declare after Format.h.
struct NamedThing {
    std::string name;
};
// This overload is declared after the formatter's header, so ordinary lookup from a template there
// cannot see it. It is found through the argument's namespace when the template is instantiated.
void AppendFormatted(std::string& out, const NamedThing& thing, std::string_view) {
    out += thing.name;
}
} // namespace engine

namespace {

using engine::Format;
using format_test::EWeapon;

struct Row {
    const char* rule;
    std::string actual;
    std::string expected;
};

void ExpectRows(const std::vector<Row>& rows) {
    // EXPECT rather than ASSERT lets the loop go on after a mismatch, so one run reports the rule
    // of every failing row.
    for (const Row& row : rows) {
        EXPECT_EQ(row.actual, row.expected) << row.rule;
    }
}

TEST(Format, BuiltInKinds) {
    const int seven = 7;
    const int* nullInt = nullptr;
    const char* nullText = nullptr;
    const std::optional<int> absent;
    const std::string text = "text";
    // Null pointers, nullptr and an absent optional print as nothing; the square brackets make
    // that empty result visible. Other pointers print what they point to, except C strings, which
    // print as text. An int8_t is a character type in C++, so its row guards against printing a
    // character instead of -5.
    ExpectRows({
        {"true", Format("{0}", true), "True"},
        {"false", Format("{0}", false), "False"},
        {"nullptr", Format("[{0}]", nullptr), "[]"},
        {"null pointer", Format("[{0}]", nullInt), "[]"},
        {"pointer prints pointee", Format("{0}", &seven), "7"},
        {"null C string", Format("[{0}]", nullText), "[]"},
        {"absent optional", Format("[{0}]", absent), "[]"},
        {"present optional", Format("{0:D3}", std::optional<int>(4)), "004"},
        {"std::string", Format("{0}", text), "text"},
        {"string_view", Format("{0}", std::string_view("view")), "view"},
        {"literal", Format("{0}", "lit"), "lit"},
        {"char", Format("{0}", 'A'), "A"},
        {"int", Format("{0}", -42), "-42"},
        {"int8 is a number", Format("{0}", std::int8_t{-5}), "-5"},
        {"int64 min", Format("{0}", std::numeric_limits<std::int64_t>::min()),
         "-9223372036854775808"},
        {"uint64 max", Format("{0}", std::numeric_limits<std::uint64_t>::max()),
         "18446744073709551615"},
    });
}

TEST(Format, FloatsShortestRoundTrip) {
    // The general form uses the fewest digits that identify the value in its own type: 0.1f gives
    // 0.1, where widening it to double first would give 0.10000000149011612. Scientific notation
    // starts below 0.0001, and from 1e7 for float or 1e15 for double, so 1234567 stays plain while
    // 16777216 becomes 1.6777216E+07. The exponent has a sign and at least two digits.
    ExpectRows({
        {"whole float", Format("{0}", 50.0f), "50"},
        {"float own digits", Format("{0}", 33.3f), "33.3"},
        {"float needs all digits", Format("{0}", 15.000001f), "15.000001"},
        {"float 0.1 in its own type", Format("{0}", 0.1f), "0.1"},
        {"small goes scientific", Format("{0}", 1e-5f), "1E-05"},
        {"just above the small limit", Format("{0}", 0.0001f), "0.0001"},
        {"float 1e8", Format("{0}", 1e8f), "1E+08"},
        {"float 1e7 reaches 7 digits", Format("{0}", 1e7f), "1E+07"},
        {"float below 7 digits", Format("{0}", 1234567.0f), "1234567"},
        {"float keeps every digit", Format("{0}", 16777216.0f), "1.6777216E+07"},
        {"scientific with a point", Format("{0}", 1.5e-7f), "1.5E-07"},
        {"double keeps its digits", Format("{0}", 0.1 + 0.2), "0.30000000000000004"},
        {"double below 15 digits", Format("{0}", 1e14), "100000000000000"},
        {"double 1e15", Format("{0}", 1e15), "1E+15"},
        {"three-digit exponent", Format("{0}", 1e-300), "1E-300"},
        {"negative", Format("{0}", -2.75), "-2.75"},
        {"negative zero", Format("{0}", -0.0f), "-0"},
        {"NaN", Format("{0}", std::nanf("")), "NaN"},
        {"infinity", Format("{0}", std::numeric_limits<double>::infinity()), "Infinity"},
        {"negative infinity", Format("{0:F2}", -std::numeric_limits<float>::infinity()),
         "-Infinity"},
    });
}

// Any finite value, printed in the general form, reads back as the same value of its own type.
TEST(Format, GeneralFormReadsBack) {
    // The fixed seed repeats the same sequence in each run, so a failing value can be reproduced.
    std::mt19937_64 random(20240305);
    for (int i = 0; i < 20000; ++i) {
        // Random bit patterns spread over the whole exponent range, unlike random numbers from an
        // interval. The low 32 bits serve as a float and all 64 as a double; infinities and NaN
        // are filtered out below.
        const std::uint64_t bits = random();
        const auto f = std::bit_cast<float>(static_cast<std::uint32_t>(bits));
        const auto d = std::bit_cast<double>(bits);
        if (std::isfinite(f)) {
            const std::string text = Format("{0}", f);
            // Parsed with strtof, not strtod, so that the text is rounded once, straight to float.
            ASSERT_EQ(std::strtof(text.c_str(), nullptr), f) << text;
        }
        if (std::isfinite(d)) {
            const std::string text = Format("{0}", d);
            ASSERT_EQ(std::strtod(text.c_str(), nullptr), d) << text;
        }
    }
}

// Reference: the exact decimal expansion of the binary value, rounded by hand with halves away
// from zero. Values k / 2^m make exact halves common.
std::string ReferenceFixed(double value, int decimals) {
    // The test's values have at most 6 integer digits and 12 decimals that matter, so 1100
    // decimals show them exactly, and 1200 bytes hold these with the sign and the point.
    char buffer[1200];
    const auto r =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 1100);
    std::string exact(buffer, r.ptr);
    const bool negative = exact[0] == '-';
    std::string digits = exact.substr(negative ? 1 : 0);
    const std::size_t point = digits.find('.');
    // The point is dropped so that a carry can run from the decimals into the integer part: 0.125
    // at two decimals keeps "012".
    std::string kept = digits.substr(0, point) + digits.substr(point + 1, decimals);
    // The expansion is exact, so the first dropped digit decides alone: 5 or more means at least
    // half. The sign was set aside earlier, which makes halves move away from zero.
    const bool up = digits[point + 1 + decimals] >= '5';
    if (up) {
        int i = static_cast<int>(kept.size()) - 1;
        for (; i >= 0 && kept[i] == '9'; --i) {
            kept[i] = '0';
        }
        // The carry ran through nines to the front, so the number grows by a digit: -9.5 at no
        // decimals keeps "9", turns it into "0" and ends as "-10".
        if (i < 0) {
            kept.insert(kept.begin(), '1');
        } else {
            ++kept[i];
        }
    }
    // The sign stays even when the digits round to zero: -0.25 at no decimals gives "-0".
    std::string out = negative ? "-" : "";
    out += kept.substr(0, kept.size() - decimals);
    if (decimals > 0) {
        out += "." + kept.substr(kept.size() - decimals);
    }
    return out;
}

TEST(Format, FixedMatchesExactRounding) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> numerator(-200000, 200000);
    std::uniform_int_distribution<int> power(0, 12);
    std::uniform_int_distribution<int> decimals(0, 8);
    for (int i = 0; i < 20000; ++i) {
        // Dividing by a power of two is exact for numerators this small. An odd numerator over 2^m
        // has m decimals ending in 5, so rounding to m - 1 decimals hits an exact half, as 1/8 =
        // 0.125 does at two.
        const double value = std::ldexp(numerator(random), -power(random));
        const int n = decimals(random);
        const std::string format = "{0:F" + std::to_string(n) + "}";
        ASSERT_EQ(Format(format, value), ReferenceFixed(value, n)) << value << " " << format;
    }
}

TEST(Format, FixedAndCustomNumbers) {
    // Halves are judged on the stored binary value: 0.125 is exact and gives 0.13, while 1.005 is
    // stored slightly below and gives 1.00. D pads the digits without counting the sign, so -7
    // becomes -007. X takes its width from the argument's type and its letter case from the format
    // letter. A custom format drops the minus when the result is zero, unlike the general form.
    ExpectRows({
        {"f0 half up", Format("{0:f0}", 2.5), "3"},
        {"f0 half away from zero", Format("{0:f0}", -2.5), "-3"},
        {"F2 exact half", Format("{0:F2}", 0.125), "0.13"},
        {"half carries through nines", Format("{0:F0}", 99.5f), "100"},
        {"negative carry", Format("{0:F0}", -9.5), "-10"},
        {"not a half in binary", Format("{0:F2}", 1.005), "1.00"},
        {"plain rounding", Format("{0:f2}", 3.14159), "3.14"},
        {"F without digits", Format("{0:F}", 1.0f), "1.00"},
        {"F pads decimals", Format("{0:F3}", 2.0f), "2.000"},
        {"integer with f2", Format("{0:f2}", 5), "5.00"},
        {"custom decimals", Format("{0:0.000}", 1.5f), "1.500"},
        {"custom rounds halves away", Format("{0:0.0}", 2.25), "2.3"},
        {"custom optional digits", Format("{0:0.##}", 2.0), "2"},
        {"custom drops a zero integer", Format("{0:#.##}", 0.5), ".5"},
        {"custom padding", Format("{0:00}", 5), "05"},
        {"custom grouping", Format("{0:#,##0}", 1234567), "1,234,567"},
        {"custom percent", Format("{0:0%}", 0.25f), "25%"},
        {"custom literal text", Format("{0:x0.0 'm'}", 1.25), "x1.3 m"},
        {"custom zero shows no sign", Format("{0:0.0}", -0.01), "0.0"},
        {"N0 thousands", Format("{0:N0}", 1234567), "1,234,567"},
        {"n2 thousands", Format("{0:n2}", 1234.5), "1,234.50"},
        {"D3 pads", Format("{0:D3}", 7), "007"},
        {"D3 negative", Format("{0:D3}", -7), "-007"},
        {"X hexadecimal", Format("{0:X}", 255), "FF"},
        {"x uses the type's width", Format("{0:x}", -1), "ffffffff"},
        {"X2 of a byte", Format("{0:X2}", std::int8_t{-1}), "FF"},
    });
}

TEST(Format, EnginesValueTypes) {
    // The ticks are taken as local time, 60 minutes ahead of UTC. A tick is 100 nanoseconds, so
    // 5312345 of them add the fraction .5312345.
    const engine::DateTime stamp =
        engine::DateTime::LocalWithOffset(engine::DateTime(2024, 3, 5, 21, 7, 12).ticks(), 60)
            .AddTicks(5312345);
    // Vectors and rectangles default to two decimals, colours to three. A countdown without hours
    // folds them into minutes, so 61 minutes read 61:00; with hours, one day and one hour read 25.
    // The extra 900 milliseconds are cut off, not rounded up, and negative spans show as zero.
    ExpectRows({
        {"vec2", Format("{0}", glm::vec2(1.0f, 2.0f)), "(1.00, 2.00)"},
        {"vec3", Format("{0}", glm::vec3(1.0f, 2.0f, 3.0f)), "(1.00, 2.00, 3.00)"},
        {"vector halves away from zero", Format("{0}", glm::vec2(0.125f, -0.125f)),
         "(0.13, -0.13)"},
        {"vec4", Format("{0}", glm::vec4(1, 2, 3, 4)), "(1.00, 2.00, 3.00, 4.00)"},
        {"vector format applies per component", Format("{0:F1}", glm::vec3(1, 2, 3)),
         "(1.0, 2.0, 3.0)"},
        {"colour", Format("{0}", engine::Color::red), "RGBA(1.000, 0.000, 0.000, 1.000)"},
        {"rect", Format("{0}", engine::Rect(0, 0, 1, 1)),
         "(x:0.00, y:0.00, width:1.00, height:1.00)"},
        {"date-time", Format("{0}", stamp), "2024-03-05T21:07:12.5312345+01:00"},
        {"time span", Format("{0}", engine::TimeSpan::FromMinutes(30)), "00:30:00"},
        {"countdown in total minutes",
         engine::FormatCountdown(engine::TimeSpan::FromMinutes(61), false), "61:00"},
        {"countdown hours past a day",
         engine::FormatCountdown(engine::TimeSpan(1, 1, 3, 4, 900), true), "25:03:04"},
        {"negative countdown", engine::FormatCountdown(engine::TimeSpan::FromSeconds(-5), false),
         "00:00"},
    });
}

TEST(Format, EnumerationsByName) {
    ExpectRows({
        {"first", Format("{0}", EWeapon::striker0), "striker0"},
        {"second", Format("{0}", EWeapon::charge), "charge"},
        {"explicit value", Format("{0}", EWeapon::laser), "laser"},
        {"value without a name", Format("{0}", static_cast<EWeapon>(3)), "3"},
        {"D asks for the number", Format("{0:D}", EWeapon::laser), "7"},
        {"enum without names", Format("{0}", format_test::EUnnamed::b), "1"},
        {"nested enum, alias gets the first name", Format("{0}", format_test::Holder::furious),
         "angry"},
    });
}

TEST(Format, Placeholders) {
    // A placeholder that is malformed or has no matching argument stays in the output as written,
    // and the rest is still formatted. In "{0:{1}}" the inner brace spoils the outer placeholder,
    // so "{0:" is copied and {1} is replaced by 2. Alignment counts characters, not bytes: "é"
    // takes two bytes in UTF-8 but still gets two spaces at width 3.
    ExpectRows({
        {"reordered and repeated", Format("{1}-{0}-{1}", 1, 2), "2-1-2"},
        {"escaped braces", Format("{{0}}", 5), "{0}"},
        {"escaped around a placeholder", Format("{{{0}}}", 5), "{5}"},
        {"right aligned", Format("[{0,5}]", 42), "[   42]"},
        {"left aligned", Format("[{0,-5}]", 42), "[42   ]"},
        {"alignment with a format", Format("[{0,6:F1}]", 2.25), "[   2.3]"},
        {"alignment counts characters", Format("[{0,3}]", "é"), "[  é]"},
        {"index out of range", Format("{0} {1}", 1), "1 {1}"},
        {"no arguments", Format("{0}"), "{0}"},
        {"not an index", Format("{x} {0}", 1), "{x} 1"},
        {"empty braces", Format("{}", 1), "{}"},
        {"negative index", Format("{-1}", 1), "{-1}"},
        {"unclosed", Format("{0", 1), "{0"},
        {"unclosed format", Format("a {0:F2", 1.0), "a {0:F2"},
        {"lone closing brace", Format("a } b", 1), "a } b"},
        {"brace inside a format", Format("{0:{1}}", 1, 2), "{0:2}"},
    });
}

TEST(Format, ExtensionOverloadsFoundByArgumentDependentLookup) {
    const format_test::Pilot pilot{"Ana"};
    const engine::NamedThing drone{"Drone"};
    const engine::NamedThing* missing = nullptr;
    // Pointers and optionals are unwrapped before the overload is chosen, so one overload for the
    // type itself serves them too. A null pointer prints as nothing.
    ExpectRows({
        {"game type", Format("{0}", pilot), "pilot Ana"},
        {"format reaches the overload", Format("{0:u}", pilot), "PILOT Ana"},
        {"pointer to a game type", Format("{0}", &pilot), "pilot Ana"},
        {"optional game type", Format("{0}", std::optional(pilot)), "pilot Ana"},
        {"engine type", Format("{0} {1}", drone, &drone), "Drone Drone"},
        {"null engine object", Format("[{0}]", missing), "[]"},
    });
}

TEST(Format, FormatToAppends) {
    std::string out = "x=";
    // The text already in the string is kept, and a call without arguments adds its format as
    // plain text.
    engine::FormatTo(out, "{0}", 1.5f);
    engine::FormatTo(out, ";");
    EXPECT_EQ(out, "x=1.5;");
}

TEST(EnumNames, ParseAndList) {
    using engine::EnumFromName;
    using engine::EnumFromNameIgnoreCase;
    // A miss gives nullopt. The second variant relaxes letter case but still wants the full name,
    // so the prefix "strike" finds nothing.
    EXPECT_EQ(EnumFromName<EWeapon>("laser"), EWeapon::laser);
    EXPECT_EQ(EnumFromName<EWeapon>("Laser"), std::nullopt);
    EXPECT_EQ(EnumFromName<EWeapon>(""), std::nullopt);
    EXPECT_EQ(EnumFromNameIgnoreCase<EWeapon>("STRIKER0"), EWeapon::striker0);
    EXPECT_EQ(EnumFromNameIgnoreCase<EWeapon>("strike"), std::nullopt);
    EXPECT_EQ(EnumFromName<format_test::Holder::EMode>("furious"), format_test::Holder::angry);

    const auto names = engine::EnumNames<EWeapon>();
    EXPECT_EQ(std::vector<std::string_view>(names.begin(), names.end()),
              (std::vector<std::string_view>{"striker0", "charge", "laser"}));
    // These hold at compile time: names can be used in constant expressions, and the concept tells
    // enums with declared names from those without.
    static_assert(engine::EnumName(EWeapon::charge) == "charge");
    static_assert(engine::NamedEnum<EWeapon> && !engine::NamedEnum<format_test::EUnnamed>);
}

} // namespace
