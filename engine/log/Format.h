#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include <glm/fwd.hpp>

#include "engine/log/EnumNames.h"

// Composite formatting: "{index[,alignment][:format]}" placeholders, "{{" and "}}" for braces.
// A placeholder whose index is out of range or that cannot be parsed is copied as it stands;
// formatting never throws on its own account.
//
// Each argument is written by a free function found by argument-dependent lookup:
//     void AppendFormatted(std::string& out, const T& value, std::string_view format);
// Declare the overload in the namespace of T (engine types in engine, game types in theirs) before
// formatting a T. Overloads for the built-in kinds are below.
//
// Numeric formats: "" general (shortest text that reads back to the same value), "F<n>" fixed,
// "N<n>" fixed with "," thousands separators (both default to 2 decimals), "D<n>" zero-padded
// integer, "X<n>" hexadecimal integer, and custom patterns built of "0", "#", ".", "," and "%" with
// literal text before and after (quotes or a backslash make pattern characters literal). Other
// letters print the general form. Halves round away from zero; otherwise the exact binary value is
// rounded to the nearest decimal. "F" and "N" keep the sign of a negative value that rounds to
// zero ("-0.00", as the general form prints "-0"); custom patterns drop it.

namespace engine {

namespace detail {
void AppendSignedInteger(std::string& out, long long value, std::size_t byteSize,
                         std::string_view format);
void AppendUnsignedInteger(std::string& out, unsigned long long value, std::string_view format);
void AppendFloat(std::string& out, float value, std::string_view format);
void AppendDouble(std::string& out, double value, std::string_view format);
} // namespace detail

// Exact types only (constrained templates), so that no pointer or number silently converts to
// bool or to a different arithmetic kind.
template <std::same_as<bool> B>
void AppendFormatted(std::string& out, B value, std::string_view /*format*/) {
    out += value ? "True" : "False";
}

template <std::same_as<char> C>
void AppendFormatted(std::string& out, C value, std::string_view /*format*/) {
    out += value;
}

// Integers print as numbers; bool and char have their own forms.
template <class T>
concept FormattedAsNumber = std::integral<T> && !std::same_as<T, bool> && !std::same_as<T, char>;

template <FormattedAsNumber T>
void AppendFormatted(std::string& out, T value, std::string_view format) {
    if constexpr (std::is_signed_v<T>) {
        detail::AppendSignedInteger(out, value, sizeof(T), format);
    } else {
        detail::AppendUnsignedInteger(out, value, format);
    }
}

template <std::floating_point T>
void AppendFormatted(std::string& out, T value, std::string_view format) {
    if constexpr (std::same_as<T, float>) {
        detail::AppendFloat(out, value, format);
    } else {
        detail::AppendDouble(out, static_cast<double>(value), format);
    }
}

void AppendFormatted(std::string& out, std::string_view value, std::string_view format);
void AppendFormatted(std::string& out, const std::string& value, std::string_view format);
void AppendFormatted(std::string& out, const char* value, std::string_view format);
void AppendFormatted(std::string& out, std::nullptr_t, std::string_view format);
void AppendFormatted(std::string& out, std::nullopt_t, std::string_view format);

// Enumerations print their declared name ("D" or "X" print the number); values without a name
// print the number.
template <class E>
concept Enumeration = std::is_enum_v<E>;

template <Enumeration E> void AppendFormatted(std::string& out, E value, std::string_view format) {
    const bool numeric = !format.empty() && (format[0] == 'D' || format[0] == 'd' ||
                                             format[0] == 'X' || format[0] == 'x');
    const std::string_view name = numeric ? std::string_view{} : EnumName(value);
    if (!name.empty()) {
        out += name;
    } else {
        // Unary plus promotes a char-sized underlying type to a number.
        AppendFormatted(out, +static_cast<std::underlying_type_t<E>>(value), numeric ? format : "");
    }
}

// Vectors: components with two decimals by default; a format applies to every component.
void AppendFormatted(std::string& out, const glm::vec2& value, std::string_view format);
void AppendFormatted(std::string& out, const glm::vec3& value, std::string_view format);
void AppendFormatted(std::string& out, const glm::vec4& value, std::string_view format);

namespace detail {
// Formattable through the overloads declared up to here (and those found by argument-dependent
// lookup), for the wrappers below.
template <class T>
concept HasAppendFormatted = requires(std::string& out, const T& value, std::string_view format) {
    AppendFormatted(out, value, format);
};
} // namespace detail

// A pointer prints its pointee, null prints nothing.
template <detail::HasAppendFormatted T>
void AppendFormatted(std::string& out, const T* value, std::string_view format) {
    if (value != nullptr) {
        AppendFormatted(out, *value, format);
    }
}

template <detail::HasAppendFormatted T>
void AppendFormatted(std::string& out, const std::optional<T>& value, std::string_view format) {
    if (value.has_value()) {
        AppendFormatted(out, *value, format);
    }
}

// Formattable with everything above, including pointers and optionals.
template <class T>
concept Formattable = requires(std::string& out, const T& value, std::string_view format) {
    AppendFormatted(out, value, format);
};

namespace detail {

struct FormatArg {
    const void* value;
    void (*append)(std::string& out, const void* value, std::string_view format);
};

template <class T> void AppendErased(std::string& out, const void* value, std::string_view format) {
    AppendFormatted(out, *static_cast<const T*>(value), format);
}

void FormatArgs(std::string& out, std::string_view fmt, std::span<const FormatArg> args);

} // namespace detail

// Appends the formatted text to `out`.
template <class... Args>
void FormatTo(std::string& out, std::string_view fmt, const Args&... args) {
    static_assert((Formattable<Args> && ...),
                  "no AppendFormatted(std::string&, const T&, std::string_view) for an argument");
    const std::array<detail::FormatArg, sizeof...(Args)> list{
        detail::FormatArg{&args, &detail::AppendErased<Args>}...};
    detail::FormatArgs(out, fmt, list);
}

template <class... Args> std::string Format(std::string_view fmt, const Args&... args) {
    std::string out;
    FormatTo(out, fmt, args...);
    return out;
}

} // namespace engine
