/*
 * Turns single values into stored JSON text and back, with the number and string forms the
 * templates of the header rely on. On the writing side a value or key first calls Separate, which
 * adds a comma when one is due. On the reading side the templates push a step onto path_ before
 * they descend and pop it afterwards, and Where turns those steps into the prefix of the error. A
 * throw skips the pops, so path_ is stale after a failure; ReadStoredText makes a new reader for
 * each text.
 */
#include "game/persistence/StoredJson.h"

#include <cmath>
#include <system_error>

namespace Vexa {

namespace stored {

namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

// General format with `precision` significant digits, as printf's %G: plain digits unless the
// decimal exponent is below -4 or at least the precision, trailing zeros dropped.
std::string_view FormatGeneral(char (&buffer)[48], float value, int precision) {
    // to_chars writes no terminator, so the view ends at result.ptr. It points into the caller's
    // buffer and is overwritten by the next call. Nine digits need about 15 characters at most, as
    // in "-1.17549435e-38", so 48 are ample.
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, precision);
    return {buffer, result.ptr};
}

bool ReadsBackAs(std::string_view text, float value) {
    float back = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), back);
    return result.ec == std::errc() && back == value;
}

} // namespace

void AppendFloat(std::string& out, float value) {
    // JSON has no literal for these; they are kept as strings so a save never fails on them.
    if (std::isnan(value)) {
        out += "\"NaN\"";
        return;
    }
    if (std::isinf(value)) {
        out += value > 0 ? "\"Infinity\"" : "\"-Infinity\"";
        return;
    }
    char buffer[48];
    // Nine digits identify any float, so the second try needs no check. 0.1f stays "0.1", but
    // 16777216 gives "1.677722e+07" at 7 digits, which reads back as 16777220, so it is formatted
    // again as "16777216" and ends up as "16777216.0".
    std::string_view text = FormatGeneral(buffer, value, 7);
    if (!ReadsBackAs(text, value))
        text = FormatGeneral(buffer, value, 9);
    bool pointOrExponent = false;
    for (const char c : text) {
        if (c == 'e') {
            out += 'E';
            pointOrExponent = true;
        } else {
            out += c;
            pointOrExponent = pointOrExponent || c == '.';
        }
    }
    if (!pointOrExponent)
        out += ".0";
}

void AppendQuoted(std::string& out, std::string_view text) {
    out += '"';
    for (const char c : text) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                out += "\\u00";
                out += kHexDigits[static_cast<unsigned char>(c) >> 4];
                out += kHexDigits[static_cast<unsigned char>(c) & 0xF];
            } else {
                out += c;
            }
        }
    }
    out += '"';
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Only A to Z are folded, whatever the locale; other bytes must be equal.
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

} // namespace stored

// ---- Writer ----------------------------------------------------------------------------------

void StoredJsonWriter::Integer(std::int64_t value) {
    Separate();
    // The longest 64-bit value takes 20 characters, sign included.
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out_.append(buffer, result.ptr);
}

void StoredJsonWriter::Unsigned(std::uint64_t value) {
    Separate();
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out_.append(buffer, result.ptr);
}

void StoredJsonWriter::Date(const engine::DateTime& value) {
    Separate();
    out_ += '"';
    // The text goes between the quotes unescaped, so it must hold no quote, backslash or control
    // character.
    value.AppendTo(out_);
    out_ += '"';
}

void StoredJsonWriter::Span(engine::TimeSpan value) {
    Separate();
    out_ += '"';
    value.AppendTo(out_);
    out_ += '"';
}

void StoredJsonWriter::Key(std::string_view name) {
    Separate();
    stored::AppendQuoted(out_, name);
    out_ += ':';
    // Separate has just set the flag; clearing it keeps a comma from following the colon.
    needComma_ = false;
}

// ---- Reader ----------------------------------------------------------------------------------

std::string StoredJsonReader::Where() const {
    if (path_.empty())
        return "/";
    std::string where;
    for (const std::string& step : path_) {
        where += '/';
        // JSON pointer escaping, so keys holding '/' stay readable.
        for (const char c : step) {
            // The step "a/b~c" comes out as "a~1b~0c", so a slash in a key cannot pass for a new
            // level.
            if (c == '~') {
                where += "~0";
            } else if (c == '/') {
                where += "~1";
            } else {
                where += c;
            }
        }
    }
    return where;
}

void StoredJsonReader::Fail(std::string_view expected, const Json& got) const {
    FailMessage("expected " + std::string(expected) + ", got " + got.type_name());
}

void StoredJsonReader::FailMessage(std::string_view message) const {
    throw StoredJsonError(Where() + ": " + std::string(message));
}

void StoredJsonReader::ReadFloat(const Json& value, float& out) {
    if (value.is_string()) {
        const auto& text = value.get_ref<const std::string&>();
        if (text == "NaN") {
            out = std::numeric_limits<float>::quiet_NaN();
        } else if (text == "Infinity") {
            out = std::numeric_limits<float>::infinity();
        } else if (text == "-Infinity") {
            out = -std::numeric_limits<float>::infinity();
        } else {
            FailMessage("'" + text + "' is not a number");
        }
        return;
    }
    if (!value.is_number())
        Fail("a number", value);
    const double number = value.get<double>();
    // Halfway between the largest float and the next power of two: from there on a number
    // would round to infinity.
    constexpr double kRoundsToInfinity = 0x1.ffffffp127;
    // Checked as a double, before the narrowing. The bound itself is refused because a tie rounds
    // to infinity: 3.4028235e38 still becomes the largest float, 3.5e38 throws.
    if (std::fabs(number) >= kRoundsToInfinity) {
        FailMessage("number out of the single-precision range");
    }
    out = static_cast<float>(number);
}

// Defined here and not in the header because ReadDate and ReadSpan below are its callers; a call
// from another source file would not link. The field is assigned only once parsing has succeeded.
template <class T>
void StoredJsonReader::ReadParsed(const Json& value, T& out, std::string_view what) {
    if (!value.is_string())
        Fail("a " + std::string(what) + " string", value);
    const auto& text = value.get_ref<const std::string&>();
    const std::optional<T> parsed = T::Parse(text);
    if (!parsed)
        FailMessage("'" + text + "' is not a " + std::string(what));
    out = *parsed;
}

void StoredJsonReader::ReadDate(const Json& value, engine::DateTime& out) {
    ReadParsed(value, out, "date-time");
}

void StoredJsonReader::ReadSpan(const Json& value, engine::TimeSpan& out) {
    ReadParsed(value, out, "time span");
}

} // namespace Vexa
