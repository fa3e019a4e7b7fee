/*
 * Turns parsed JSON into typed values and rejects anything of the wrong shape, range or name.
 * Failures end in the context's Fail, which does not return, so code after a check relies on that
 * check having held. ReadFields ties the codecs to reflected types: it looks up a field for each
 * key and lets that field read its own value. Keys and indexes are pushed on the context first, so
 * an error points at the exact element.
 */
#include "engine/data/JsonValue.h"

#include <cmath>

namespace engine {

namespace {

template <class Names> std::string JoinNames(const Names& names) {
    std::string out;
    for (std::string_view name : names) {
        if (!out.empty())
            out += ", ";
        out += name;
    }
    return out;
}

// Returns -1 for a character that is not a hex digit, which the caller tests before combining two
// digits.
int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// "#rrggbb" or "#rrggbbaa"; false when the text is neither.
bool ParseHexColor(std::string_view text, Color& out) {
    // The length is tested first, so indexing text[0] is valid even for an empty string.
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#')
        return false;
    // Alpha starts at 1 and keeps that value for the six-digit form.
    float channels[4] = {0, 0, 0, 1};
    // Seven characters give three rounds and nine give four, each taking two digits after the '#'.
    for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i) {
        const int hi = HexDigit(text[1 + i * 2]);
        const int lo = HexDigit(text[2 + i * 2]);
        if (hi < 0 || lo < 0)
            return false;
        // "80" becomes 8 * 16 + 0 = 128, then 128 / 255, about 0.502.
        channels[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    // Written only once every digit has parsed, so a bad string leaves the caller's colour as it
    // was.
    out = Color(channels[0], channels[1], channels[2], channels[3]);
    return true;
}

} // namespace

namespace detail {

JsonIntegerValue ToInteger(const nlohmann::json& value, LoadContext& ctx) {
    JsonIntegerValue v;
    // This test must come first: is_number_integer is also true for unsigned numbers, and values
    // above the signed maximum would be misread there.
    if (value.is_number_unsigned()) {
        v.isUnsigned = true;
        v.u = value.get<std::uint64_t>();
    } else if (value.is_number_integer()) {
        v.s = value.get<std::int64_t>();
    } else if (value.is_number_float()) {
        // 1e3 is an integer written as a float; 2.5 is not.
        const double d = value.get<double>();
        if (d != std::floor(d))
            ctx.Fail("expected an integer, got " + value.dump());
        // The limits are -2^63 and 2^63. The upper one is excluded because it does not fit a
        // signed 64-bit integer, and casting an out-of-range double is undefined. 1e19 fails this
        // test and is taken as unsigned below.
        if (d >= -9223372036854775808.0 && d < 9223372036854775808.0) {
            v.s = static_cast<std::int64_t>(d);
        } else if (d >= 0 && d < 18446744073709551616.0) {
            v.isUnsigned = true;
            v.u = static_cast<std::uint64_t>(d);
        } else {
            ctx.Fail(value.dump() + " is out of range for an integer");
        }
    } else {
        FailType(value, "an integer", ctx);
    }
    return v;
}

// A signed minimum with an unsigned maximum can express the limits of every integer type up to 64
// bits, such as [0, 255] for an unsigned byte.
void FailRange(std::int64_t min, std::uint64_t max, LoadContext& ctx) {
    ctx.Fail("out of range [" + std::to_string(min) + ", " + std::to_string(max) + "]");
}

// Integers are accepted too; those beyond 2^53 may be rounded by the conversion to double.
double ToNumber(const nlohmann::json& value, LoadContext& ctx) {
    if (!value.is_number())
        FailType(value, "a number", ctx);
    return value.get<double>();
}

void FailFloatRange(LoadContext& ctx) {
    ctx.Fail("out of range for a float");
}

void FailEnumName(std::string_view name, std::span<const std::string_view> names,
                  LoadContext& ctx) {
    ctx.Fail("unknown name '" + std::string(name) + "' (expected one of: " + JoinNames(names) +
             ")");
}

void ExpectArraySize(const nlohmann::json& value, std::size_t min, std::size_t max,
                     std::string_view elements, LoadContext& ctx) {
    // Equal limits read "an array of 3 numbers", differing ones "an array of 2 to 3 numbers".
    std::string expected = "an array of " + std::to_string(min);
    if (max != min)
        expected += " to " + std::to_string(max);
    expected += " ";
    expected += elements;
    if (!value.is_array())
        FailType(value, expected, ctx);
    if (value.size() < min || value.size() > max)
        ctx.Fail("expected " + expected + ", got " + std::to_string(value.size()));
}

} // namespace detail

void FailType(const nlohmann::json& value, std::string_view expected, LoadContext& ctx) {
    ctx.Fail("expected " + std::string(expected) + ", got " + value.type_name());
}

void ExpectObject(const nlohmann::json& value, LoadContext& ctx) {
    if (!value.is_object())
        FailType(value, "an object", ctx);
}

void ExpectArray(const nlohmann::json& value, LoadContext& ctx) {
    if (!value.is_array())
        FailType(value, "an array", ctx);
}

void RejectUnknownKeys(const nlohmann::json& object, std::initializer_list<std::string_view> known,
                       LoadContext& ctx) {
    for (const auto& [key, item] : object.items()) {
        bool found = false;
        for (std::string_view k : known)
            found = found || k == key;
        if (found)
            continue;
        // Pushed before failing so that the pointer names the unknown key and not the object
        // around it.
        auto at = ctx.Push(key);
        ctx.Fail("unknown key '" + key + "' (expected one of: " + JoinNames(known) + ")");
    }
}

// Fields without a key in the JSON are not touched, so they keep the value the object already had.
void ReadFields(const TypeInfo& type, void* object, const nlohmann::json& fields, LoadContext& ctx,
                std::initializer_list<std::string_view> reserved) {
    // Needed before the loop, since items() would also walk an array, using its indexes as keys.
    ExpectObject(fields, ctx);
    for (const auto& [key, item] : fields.items()) {
        bool skip = false;
        for (std::string_view r : reserved)
            skip = skip || r == key;
        if (skip)
            continue;
        auto at = ctx.Push(key);
        const FieldInfo* field = type.FindField(key);
        if (!field)
            ctx.Fail("unknown field '" + key + "' in " + type.name);
        field->Read(object, item, ctx);
    }
    // Runs after the whole loop, so checks that compare several fields see all of them read,
    // whatever the key order.
    type.AfterRead(object, ctx);
}

void ReadValue(const nlohmann::json& value, bool& out, LoadContext& ctx) {
    if (!value.is_boolean())
        FailType(value, "true or false", ctx);
    out = value.get<bool>();
}

void ReadValue(const nlohmann::json& value, std::string& out, LoadContext& ctx) {
    if (!value.is_string())
        FailType(value, "a string", ctx);
    out = value.get_ref<const std::string&>();
}

void ReadValue(const nlohmann::json& value, Color& out, LoadContext& ctx) {
    if (value.is_string()) {
        if (!ParseHexColor(value.get_ref<const std::string&>(), out))
            ctx.Fail("expected a colour \"#rrggbb\" or \"#rrggbbaa\", got " + value.dump());
        return;
    }
    detail::ExpectArraySize(value, 3, 4, "numbers in 0-1 or \"#rrggbb(aa)\"", ctx);
    // Channels are collected here first, so a failure part way leaves the output unchanged; three
    // elements keep alpha at 1.
    float channels[4] = {0, 0, 0, 1};
    for (std::size_t i = 0; i < value.size(); ++i) {
        auto at = ctx.Push(i);
        ReadValue(value[i], channels[i], ctx);
        // Out-of-range channels are usually 0-255 values written by mistake.
        if (channels[i] < 0 || channels[i] > 1)
            ctx.Fail("colour channels are in 0-1");
    }
    out = Color(channels[0], channels[1], channels[2], channels[3]);
}

// Any text is a valid string key, so the context goes unused; it is there so that map reading can
// call every ReadKey the same way.
void ReadKey(std::string_view key, std::string& out, LoadContext&) {
    out = key;
}

} // namespace engine
