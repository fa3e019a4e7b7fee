/*
 * Turns a composite format string and a list of type-erased arguments into text appended to the
 * caller's string. FormatArgs walks the text brace by brace, ParsePlaceholder decodes each field,
 * and the argument's own function writes its value, after which Align pads what was just written.
 * Numbers pass through ParseNumberFormat, which picks between a standard letter and a custom
 * pattern. Fixed, grouped and custom output then works on digit strings held in FixedNumber, so
 * rounding is finished before signs, commas and padding are added. Nothing is kept between calls.
 */
#include "engine/log/Format.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <system_error>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {

namespace {

// Beyond this, precision and widths stop meaning anything useful; capping keeps buffers bounded.
constexpr int kMaxPrecision = 100;
constexpr int kMaxWidth = 1000;
// Six digits cannot overflow the index, so ParseDigits needs no overflow check of its own.
constexpr std::size_t kMaxIndexDigits = 6;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

char ToUpper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// ---- placeholder parsing -------------------------------------------------------------------

struct Placeholder {
    std::size_t index = 0;
    // Positive pads on the left, negative pads on the right, zero means no padding.
    int alignment = 0;
    // A view into the format string, so it is valid only as long as that text is.
    std::string_view format;
    std::size_t end = 0; // one past the closing brace
};

void SkipSpaces(std::string_view fmt, std::size_t& i) {
    while (i < fmt.size() && fmt[i] == ' ') {
        ++i;
    }
}

// Fails when there is no digit or more than `maxDigits` of them; leading zeros count, so "0000001"
// is too long for an index. On failure `i` may already have moved, which is harmless because
// ParsePlaceholder works on its own copy.
bool ParseDigits(std::string_view fmt, std::size_t& i, std::size_t maxDigits, std::size_t& value) {
    const std::size_t start = i;
    value = 0;
    while (i < fmt.size() && IsDigit(fmt[i])) {
        if (i - start == maxDigits) {
            return false;
        }
        value = value * 10 + static_cast<std::size_t>(fmt[i] - '0');
        ++i;
    }
    return i > start;
}

// `open` is the position of '{'. Grammar: '{' index [ ',' ['-'] width ] [ ':' format ] '}'.
std::optional<Placeholder> ParsePlaceholder(std::string_view fmt, std::size_t open) {
    Placeholder p;
    std::size_t i = open + 1;
    if (!ParseDigits(fmt, i, kMaxIndexDigits, p.index)) {
        return std::nullopt;
    }
    // Spaces are accepted after the index and around the width, but not before the index: "{0 ,
    // 5}" parses, "{ 0}" does not.
    SkipSpaces(fmt, i);
    if (i < fmt.size() && fmt[i] == ',') {
        ++i;
        SkipSpaces(fmt, i);
        const bool left = i < fmt.size() && fmt[i] == '-';
        if (left) {
            ++i;
        }
        std::size_t width = 0;
        // Four digits are enough to write 1000; the second test then rejects 1001 to 9999. A
        // rejected width makes the whole placeholder plain text instead of being clamped.
        if (!ParseDigits(fmt, i, 4, width) || width > static_cast<std::size_t>(kMaxWidth)) {
            return std::nullopt;
        }
        p.alignment = left ? -static_cast<int>(width) : static_cast<int>(width);
        SkipSpaces(fmt, i);
    }
    if (i < fmt.size() && fmt[i] == ':') {
        // Searching for either brace means a format can never contain one: in "{0:{1}}" the first
        // hit is '{', so the outer placeholder is refused.
        const std::size_t close = fmt.find_first_of("{}", i + 1);
        if (close == std::string_view::npos || fmt[close] != '}') {
            return std::nullopt;
        }
        p.format = fmt.substr(i + 1, close - i - 1);
        i = close;
    }
    // Catches both text that ends early and stray characters, as in "{0x}".
    if (i >= fmt.size() || fmt[i] != '}') {
        return std::nullopt;
    }
    p.end = i + 1;
    return p;
}

// Counts UTF-8 characters by skipping continuation bytes (binary 10xxxxxx), so a two-byte accented
// letter takes one column of the width.
std::size_t CountCodePoints(std::string_view text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// Pads the text from `start` to the end of `out`, leaving what came before untouched. Text already
// at or over the width is never cut. With 42, a width of 5 gives three spaces then "42", and -5
// gives "42" then three spaces.
void Align(std::string& out, std::size_t start, int alignment) {
    const std::size_t width = static_cast<std::size_t>(alignment < 0 ? -alignment : alignment);
    const std::size_t length = CountCodePoints(std::string_view(out).substr(start));
    if (length >= width) {
        return;
    }
    if (alignment > 0) {
        out.insert(start, width - length, ' ');
    } else {
        out.append(width - length, ' ');
    }
}

// ---- numbers ---------------------------------------------------------------------------------

enum class FormatKind { General, Fixed, Number, Decimal, Hex, Custom };

struct NumberFormat {
    FormatKind kind = FormatKind::General;
    int precision = -1; // -1: not given
    bool lowerHex = false;
};

// A standard format is one letter and at most a few digits; anything else is a custom pattern.
NumberFormat ParseNumberFormat(std::string_view format) {
    NumberFormat result;
    if (format.empty()) {
        return result;
    }
    const char letter = ToUpper(format[0]);
    // One letter and up to three digits. "F1234" or "F2a" therefore becomes a custom pattern,
    // where the F is literal text.
    const bool standard = letter >= 'A' && letter <= 'Z' && format.size() <= 4 &&
                          std::all_of(format.begin() + 1, format.end(), IsDigit);
    if (!standard) {
        result.kind = FormatKind::Custom;
        return result;
    }
    if (format.size() > 1) {
        int precision = 0;
        std::from_chars(format.data() + 1, format.data() + format.size(), precision);
        // At most three digits reach this point, so the parse fits an int; "F150" is cut to 100
        // decimals, which FixedText's buffer relies on.
        result.precision = std::min(precision, kMaxPrecision);
    }
    switch (letter) {
    case 'F':
        result.kind = FormatKind::Fixed;
        break;
    case 'N':
        result.kind = FormatKind::Number;
        break;
    case 'D':
        result.kind = FormatKind::Decimal;
        break;
    case 'X':
        result.kind = FormatKind::Hex;
        // `letter` has been upper-cased, so the case of the hex digits has to come from the
        // original character.
        result.lowerHex = format[0] == 'x';
        break;
    default:
        result.kind = FormatKind::General;
        break;
    }
    return result;
}

// A number already rounded to a number of decimals, as digit strings without sign.
// `fracDigits` may be shorter than the decimals wanted (integers have none); the rest are zeros.
struct FixedNumber {
    bool negative = false;
    // Both views point into a digit buffer owned by the caller, which must outlive this struct.
    std::string_view intDigits;
    std::string_view fracDigits;
};

// Puts a comma wherever the digits still to come are a multiple of three: in "1234567" that is
// before the 2 (six left) and before the 5 (three left), giving "1,234,567".
void AppendGrouped(std::string& out, std::string_view digits) {
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) {
            out += ',';
        }
        out += digits[i];
    }
}

void AppendFixed(std::string& out, const FixedNumber& n, int decimals, bool grouping) {
    // The sign is written even when all digits are zero, which is how "F" and "N" come to print
    // "-0.00".
    if (n.negative) {
        out += '-';
    }
    if (grouping) {
        AppendGrouped(out, n.intDigits);
    } else {
        out += n.intDigits;
    }
    if (decimals > 0) {
        out += '.';
        const std::size_t wanted = static_cast<std::size_t>(decimals);
        const std::string_view frac = n.fracDigits.substr(0, wanted);
        out += frac;
        // Integers arrive with no fraction digits, so 5 with two decimals gets its whole "00"
        // here.
        out.append(wanted - frac.size(), '0');
    }
}

// Custom pattern: literal prefix, a run of digit placeholders ("0" forced, "#" optional, ","
// grouping, "." the point), literal suffix. "%" multiplies by 100 and prints itself.
struct CustomPattern {
    std::string prefix;
    std::string suffix;
    // Integer digits to show at least; shorter numbers are filled with leading zeros.
    int minInt = 0;
    bool grouping = false;
    // Decimals between `minFrac` and `maxFrac` are shown only up to the last nonzero one.
    int minFrac = 0;
    int maxFrac = 0;
    bool hasPlaceholders = false;
    bool percent = false;
};

CustomPattern ParseCustomPattern(std::string_view pattern) {
    CustomPattern p;
    enum class Phase { Prefix, Integer, Fraction, Suffix } phase = Phase::Prefix;
    int intPlaceholders = 0;
    int firstIntZero = -1;
    bool commaPending = false;
    auto literal = [&](char c) {
        (phase == Phase::Prefix ? p.prefix : p.suffix) += c;
        // The first literal after the number starts ends it for good; any later "0" or "#" is
        // copied into the suffix.
        if (phase != Phase::Prefix) {
            phase = Phase::Suffix;
        }
    };
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c == '\'' || c == '"') {
            const std::size_t close = pattern.find(c, i + 1);
            // An unclosed quote makes the rest of the pattern literal.
            const std::size_t stop = close == std::string_view::npos ? pattern.size() : close;
            for (std::size_t j = i + 1; j < stop; ++j) {
                literal(pattern[j]);
            }
            i = stop;
            continue;
        }
        if (c == '\\') {
            // A backslash at the very end has nothing to escape and is dropped.
            if (i + 1 < pattern.size()) {
                literal(pattern[++i]);
            }
            continue;
        }
        if (c == '%') {
            // A flag, not a count, so two percent signs still scale once. Quoted or escaped ones
            // never get here and do not scale at all.
            p.percent = true;
            literal(c);
            continue;
        }
        const bool placeholder = c == '0' || c == '#';
        if (phase == Phase::Suffix || !(placeholder || c == '.' || c == ',')) {
            literal(c);
            continue;
        }
        // A leading point or comma also starts the number, which lets ".00" work without integer
        // digits.
        if (phase == Phase::Prefix) {
            phase = Phase::Integer;
        }
        if (c == '.') {
            phase = Phase::Fraction; // a second point is ignored
            p.hasPlaceholders = true;
        } else if (c == ',') {
            // A comma takes effect only when another integer placeholder follows, so "#,##0"
            // groups but "0,." does not.
            commaPending = phase == Phase::Integer;
        } else if (phase == Phase::Integer) {
            // Every integer placeholder from the first "0" onward is forced, even a "#": "0#"
            // demands two digits.
            if (c == '0' && firstIntZero < 0) {
                firstIntZero = intPlaceholders;
            }
            ++intPlaceholders;
            p.grouping = p.grouping || commaPending;
            // Fraction placeholders beyond the cap are ignored, keeping the decimals passed to
            // FixedText within its buffer.
            p.hasPlaceholders = true;
        } else if (p.maxFrac < kMaxPrecision) {
            ++p.maxFrac;
            if (c == '0') {
                // A "0" also forces the optional places before it: "0.#0" always shows two
                // decimals.
                p.minFrac = p.maxFrac;
            }
            p.hasPlaceholders = true;
        }
    }
    p.minInt = firstIntZero < 0 ? 0 : intPlaceholders - firstIntZero;
    return p;
}

void AppendCustom(std::string& out, const FixedNumber& n, const CustomPattern& p) {
    // A pattern without a number part prints only its literals; neither the value nor its sign
    // appears.
    if (!p.hasPlaceholders) {
        out += p.prefix;
        out += p.suffix;
        return;
    }
    std::string_view intDigits = n.intDigits;
    // A zero integer part is dropped and comes back only through the forced digits: 0.5 is ".5"
    // with "#.##" and "0.5" with "0.##".
    if (intDigits == "0") {
        intDigits = {};
    }
    std::string_view frac = n.fracDigits.substr(0, static_cast<std::size_t>(p.maxFrac));
    // Trailing zeros in optional places go, but never below the forced decimals.
    while (frac.size() > static_cast<std::size_t>(p.minFrac) && frac.back() == '0') {
        frac.remove_suffix(1);
    }
    const bool anyNonZero =
        std::any_of(intDigits.begin(), intDigits.end(), [](char c) { return c != '0'; }) ||
        std::any_of(frac.begin(), frac.end(), [](char c) { return c != '0'; });
    // A value that rounds to zero shows no sign here (unlike "F", which keeps it).
    if (n.negative && anyNonZero) {
        // The sign goes ahead of the prefix: -5 with "$0" is "-$5".
        out += '-';
    }
    out += p.prefix;
    std::string digits;
    const std::size_t minInt = static_cast<std::size_t>(p.minInt);
    // Zeros are added before grouping so that they are grouped too: 5 with "0,000" becomes
    // "0,005".
    if (minInt > intDigits.size()) {
        digits.append(minInt - intDigits.size(), '0');
    }
    digits += intDigits;
    if (p.grouping) {
        AppendGrouped(out, digits);
    } else {
        out += digits;
    }
    const std::size_t minFrac = static_cast<std::size_t>(p.minFrac);
    // The point is left out when no decimal remains, so 3 with "0.##" prints "3".
    if (!frac.empty() || minFrac > 0) {
        out += '.';
        out += frac;
        out.append(minFrac > frac.size() ? minFrac - frac.size() : 0, '0');
    }
    out += p.suffix;
}

FixedNumber SplitFixedText(std::string_view text) {
    FixedNumber n;
    if (!text.empty() && text[0] == '-') {
        n.negative = true;
        text.remove_prefix(1);
    }
    const std::size_t point = text.find('.');
    n.intDigits = text.substr(0, point);
    if (point != std::string_view::npos) {
        n.fracDigits = text.substr(point + 1);
    }
    return n;
}

// True when |value| * 10^decimals has a fractional part of exactly one half: the value is an odd
// multiple of 2^-(decimals + 1).
bool IsExactHalf(double value, int decimals) {
    // Zero has no set bit to count and infinity or NaN no usable exponent, so they must leave
    // before the bit arithmetic.
    if (value == 0.0 || !std::isfinite(value)) {
        return false;
    }
    int exponent = 0;
    const double mantissa = std::frexp(std::fabs(value), &exponent);
    // The mantissa lies in [0.5, 1), so scaling by 2^53 gives an exact integer with all the
    // significant bits of the double.
    const auto bits = static_cast<std::uint64_t>(std::ldexp(mantissa, 53));
    // The number of binary places the value really uses. For 2.5, frexp gives 0.625 and exponent
    // 2, the integer is 5 * 2^50, and 53 - 2 - 50 = 1, which is a half at zero decimals.
    const int fractionalBits = 53 - exponent - std::countr_zero(bits);
    return fractionalBits == decimals + 1;
}

// Fixed-point text of `value` with `decimals` decimals, halves away from zero.
// The buffer must hold 420 characters (a 309-digit integer part, sign, point, decimals + 1).
std::string_view FixedText(double value, int decimals, char* buffer, std::size_t size) {
    char* const end = buffer + size;
    // std::to_chars settles exact ties as printf does, normally towards the even digit, so 2.5
    // would become "2". Only such ties need the manual path; everything else is already nearest.
    if (!IsExactHalf(value, decimals)) {
        const auto r = std::to_chars(buffer, end, value, std::chars_format::fixed, decimals);
        return {buffer, static_cast<std::size_t>(r.ptr - buffer)};
    }
    // One more decimal shows the half exactly ("...5"); drop it and carry one into the rest.
    const auto r = std::to_chars(buffer + 1, end, value, std::chars_format::fixed, decimals + 1);
    // The text begins at buffer + 1, keeping one byte free for a carry. `last` is one past the
    // text that is kept, so the final 5 falls away: 0.125 at two decimals starts as "0.125" and
    // leaves "0.12", which the carry turns into "0.13".
    char* last = r.ptr - 1;
    if (decimals == 0) {
        --last; // the point
    }
    char* first = buffer + 1;
    const bool negative = *first == '-';
    if (negative) {
        ++first;
    }
    char* p = last - 1;
    // Adds one to the last digit, turning nines into zeros and stepping over the point until a
    // digit can absorb the carry.
    for (; p >= first; --p) {
        if (*p == '.') {
            continue;
        }
        if (*p != '9') {
            ++*p;
            break;
        }
        *p = '0';
    }
    char* start = buffer + 1;
    if (p < first) {
        // Carry out of the leading digit: shift the sign left by one and put a 1 in front.
        start = buffer;
        if (negative) {
            buffer[0] = '-';
            buffer[1] = '1';
        } else {
            buffer[0] = '1';
        }
    }
    return {start, static_cast<std::size_t>(last - start)};
}

// Exceeds the 420 characters FixedText asks for, given that decimals are capped at 100.
constexpr std::size_t kFixedBufferSize = 512;

// Prints the fewest digits that read back as the same T, so the value must not be widened first:
// 0.1f gives "0.1", while the same value as a double needs many more digits. Expects a finite
// value, since the digit loop runs until it meets the 'e' of scientific notation.
template <class T> void AppendShortest(std::string& out, T value, int plainDigitLimit) {
    char buffer[64];
    const auto r =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    const std::string_view text(buffer, static_cast<std::size_t>(r.ptr - buffer));
    std::size_t i = 0;
    if (text[0] == '-') {
        out += '-';
        i = 1;
    }
    char digits[32];
    std::size_t count = 0;
    for (; text[i] != 'e'; ++i) {
        if (IsDigit(text[i])) {
            digits[count++] = text[i];
        }
    }
    int exponent = 0;
    const char* expStart = text.data() + i + 1;
    // std::from_chars accepts a minus sign but not a plus.
    if (*expStart == '+') {
        ++expStart;
    }
    std::from_chars(expStart, text.data() + text.size(), exponent);
    const std::string_view d(digits, count);

    // Small and large magnitudes switch to an exponent of at least two digits: 0.0001 stays plain,
    // 0.00001 becomes "1E-05".
    if (exponent <= -5 || exponent >= plainDigitLimit) {
        out += d[0];
        if (count > 1) {
            out += '.';
            out += d.substr(1);
        }
        out += 'E';
        out += exponent < 0 ? '-' : '+';
        const int magnitude = exponent < 0 ? -exponent : exponent;
        if (magnitude < 10) {
            out += '0';
        }
        out += std::to_string(magnitude);
    } else if (exponent >= 0) {
        // An exponent of n means n + 1 integer digits. 1500 has digits "15" and exponent 3, so two
        // zeros are added; 12.5 has "125" and exponent 1, so the point goes after the second
        // digit.
        const std::size_t intCount = static_cast<std::size_t>(exponent) + 1;
        if (count <= intCount) {
            out += d;
            out.append(intCount - count, '0');
        } else {
            out += d.substr(0, intCount);
            out += '.';
            out += d.substr(intCount);
        }
    } else {
        out += "0.";
        // The exponent counts the first digit's place after the point, so 0.0025 (exponent -3)
        // needs two zeros before "25".
        out.append(static_cast<std::size_t>(-exponent - 1), '0');
        out += d;
    }
}

// Returns true when it has written the value, telling the caller to stop before any digit
// handling.
bool AppendNonFinite(std::string& out, double value) {
    if (std::isnan(value)) {
        out += "NaN";
        return true;
    }
    if (std::isinf(value)) {
        out += value < 0 ? "-Infinity" : "Infinity";
        return true;
    }
    return false;
}

// Everything but the general form, which depends on the value's own type.
void AppendFloatingWithFormat(std::string& out, double value, const NumberFormat& ns,
                              std::string_view format) {
    char buffer[kFixedBufferSize];
    if (ns.kind == FormatKind::Custom) {
        const CustomPattern pattern = ParseCustomPattern(format);
        const double scaled = pattern.percent ? value * 100.0 : value;
        // Checked again because multiplying by 100 can push a finite value such as 1e307 to
        // infinity.
        if (AppendNonFinite(out, scaled)) {
            return;
        }
        // Rounds to the most decimals the pattern allows, then lets AppendCustom trim: 1.999 with
        // "0.0#" rounds to "2.00" and prints "2.0".
        AppendCustom(out, SplitFixedText(FixedText(scaled, pattern.maxFrac, buffer, sizeof buffer)),
                     pattern);
        return;
    }
    const int decimals = ns.precision < 0 ? 2 : ns.precision;
    const FixedNumber n = SplitFixedText(FixedText(value, decimals, buffer, sizeof buffer));
    AppendFixed(out, n, decimals, ns.kind == FormatKind::Number);
}

template <class T>
void AppendFloating(std::string& out, T value, std::string_view format, int plainDigitLimit) {
    // Comes before the format is read, so NaN and infinities look the same under every format.
    if (AppendNonFinite(out, static_cast<double>(value))) {
        return;
    }
    const NumberFormat ns = ParseNumberFormat(format);
    if (ns.kind == FormatKind::Fixed || ns.kind == FormatKind::Number ||
        ns.kind == FormatKind::Custom) {
        AppendFloatingWithFormat(out, static_cast<double>(value), ns, format);
    } else {
        // Takes `value` in its own type; "D" and "X" also end up here, as they have no meaning of
        // their own for floating-point values.
        AppendShortest(out, value, plainDigitLimit);
    }
}

// Takes the value twice: sign and magnitude for decimal forms, and the bit pattern for
// hexadecimal, which shows no minus sign. Digits never pass through a double, so large 64-bit
// values stay exact under "F", "N" and custom patterns.
void AppendInteger(std::string& out, bool negative, unsigned long long magnitude,
                   unsigned long long twosComplement, std::string_view format) {
    const NumberFormat ns = ParseNumberFormat(format);
    char digits[32];
    if (ns.kind == FormatKind::Hex) {
        const auto r = std::to_chars(digits, digits + sizeof digits, twosComplement, 16);
        const std::size_t count = static_cast<std::size_t>(r.ptr - digits);
        if (ns.precision > 0 && static_cast<std::size_t>(ns.precision) > count) {
            out.append(static_cast<std::size_t>(ns.precision) - count, '0');
        }
        for (std::size_t i = 0; i < count; ++i) {
            out += ns.lowerHex ? digits[i] : ToUpper(digits[i]);
        }
        return;
    }
    auto r = std::to_chars(digits, digits + sizeof digits, magnitude);
    std::size_t count = static_cast<std::size_t>(r.ptr - digits);
    switch (ns.kind) {
    case FormatKind::Fixed:
    case FormatKind::Number: {
        const int decimals = ns.precision < 0 ? 2 : ns.precision;
        AppendFixed(out, FixedNumber{negative, std::string_view(digits, count), {}}, decimals,
                    ns.kind == FormatKind::Number);
        return;
    }
    case FormatKind::Custom: {
        const CustomPattern pattern = ParseCustomPattern(format);
        // Multiplies by 100 by adding two zeros to the text, which cannot overflow. Zero is left
        // alone because AppendCustom recognises only "0" as an empty integer part; "000" would
        // print as it stands.
        if (pattern.percent && magnitude != 0) {
            digits[count++] = '0';
            digits[count++] = '0';
        }
        AppendCustom(out, FixedNumber{negative, std::string_view(digits, count), {}}, pattern);
        return;
    }
    default:
        if (negative) {
            out += '-';
        }
        // The precision counts digits, not the sign: -5 with "D3" is "-005".
        if (ns.kind == FormatKind::Decimal && ns.precision > 0 &&
            static_cast<std::size_t>(ns.precision) > count) {
            out.append(static_cast<std::size_t>(ns.precision) - count, '0');
        }
        out.append(digits, count);
        return;
    }
}

template <class V> void AppendVector(std::string& out, const V& value, std::string_view format) {
    const std::string_view componentFormat = format.empty() ? std::string_view("F2") : format;
    out += '(';
    for (int i = 0; i < V::length(); ++i) {
        if (i > 0) {
            out += ", ";
        }
        detail::AppendFloat(out, value[i], componentFormat);
    }
    out += ')';
}

} // namespace

namespace detail {

void AppendSignedInteger(std::string& out, long long value, std::size_t byteSize,
                         std::string_view format) {
    const bool negative = value < 0;
    const auto bits = static_cast<unsigned long long>(value);
    // Negating in unsigned arithmetic keeps the most negative value defined, whose magnitude does
    // not fit a signed long long.
    const unsigned long long magnitude = negative ? 0ULL - bits : bits;
    // Hexadecimal shows the two's complement in the argument's own width, as a bit pattern.
    const unsigned long long mask =
        byteSize >= sizeof(unsigned long long) ? ~0ULL : (1ULL << (byteSize * 8)) - 1;
    // The mask removes the sign extension gained by widening: a two-byte -1 prints as "FFFF", not
    // sixteen F's. A full-width value takes all ones because shifting by 64 would be undefined.
    AppendInteger(out, negative, magnitude, bits & mask, format);
}

void AppendUnsignedInteger(std::string& out, unsigned long long value, std::string_view format) {
    AppendInteger(out, false, value, value, format);
}

// Up to seven integer digits print plainly: 1234567 stays as it is, 12345678 becomes
// "1.2345678E+07".
void AppendFloat(std::string& out, float value, std::string_view format) {
    AppendFloating(out, value, format, 7);
}

void AppendDouble(std::string& out, double value, std::string_view format) {
    AppendFloating(out, value, format, 15);
}

// Each pass moves `i` forward by at least one character, so malformed text cannot stall the loop.
// The arguments are pointers to the caller's values, which must live until this returns.
void FormatArgs(std::string& out, std::string_view fmt, std::span<const FormatArg> args) {
    std::size_t i = 0;
    while (i < fmt.size()) {
        const std::size_t brace = fmt.find_first_of("{}", i);
        if (brace == std::string_view::npos) {
            out.append(fmt.substr(i));
            return;
        }
        out.append(fmt.substr(i, brace - i));
        i = brace;
        const char c = fmt[i];
        // Doubled braces are tested before placeholders, so "{{0}}" prints "{0}" and uses no
        // argument.
        if (i + 1 < fmt.size() && fmt[i + 1] == c) {
            out += c;
            i += 2;
            continue;
        }
        if (c == '{') {
            const std::optional<Placeholder> p = ParsePlaceholder(fmt, i);
            if (p && p->index < args.size()) {
                // Remembers where the argument's text begins, because its length is known only
                // once it has been written and Align needs the boundary.
                const std::size_t start = out.size();
                args[p->index].append(out, args[p->index].value, p->format);
                if (p->alignment != 0) {
                    Align(out, start, p->alignment);
                }
                i = p->end;
                continue;
            }
        }
        // A lone '}' or a placeholder that cannot be filled: keep the character and go on, so the
        // rest of the placeholder is copied as text.
        out += c;
        ++i;
    }
}

} // namespace detail

void AppendFormatted(std::string& out, std::string_view value, std::string_view /*format*/) {
    out += value;
}

void AppendFormatted(std::string& out, const std::string& value, std::string_view /*format*/) {
    out += value;
}

// Null adds no text, yet an alignment in the placeholder still pads it to the full width.
void AppendFormatted(std::string& out, const char* value, std::string_view /*format*/) {
    if (value != nullptr) {
        out += value;
    }
}

void AppendFormatted(std::string& /*out*/, std::nullptr_t, std::string_view /*format*/) {}

void AppendFormatted(std::string& /*out*/, std::nullopt_t, std::string_view /*format*/) {}

// Argument-dependent lookup on a glm type does not search engine; the header's templates find the
// vector overloads because they are declared ahead of them.
void AppendFormatted(std::string& out, const glm::vec2& value, std::string_view format) {
    AppendVector(out, value, format);
}

void AppendFormatted(std::string& out, const glm::vec3& value, std::string_view format) {
    AppendVector(out, value, format);
}

void AppendFormatted(std::string& out, const glm::vec4& value, std::string_view format) {
    AppendVector(out, value, format);
}

} // namespace engine
