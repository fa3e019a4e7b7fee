/*
 * A plain four-float colour value with component-wise arithmetic, interpolation, named constants
 * and a text form. Everything but the text form is constexpr, so colours can be built and combined
 * at compile time. No operation but Lerp limits its input, and Lerp limits only `t`, so results
 * may leave [0, 1] and the caller clamps where that matters.
 */
#pragma once

#include <string>
#include <string_view>

#include <glm/vec4.hpp>

namespace engine {

// Linear RGBA with components nominally in [0, 1]; arithmetic does not clamp.
struct Color {
    // The defaults give transparent black, equal to `clear` and not to `black`, whose alpha is 1.
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    constexpr Color() = default;
    // Three components give an opaque colour.
    constexpr Color(float r, float g, float b, float a = 1.0f) : r(r), g(g), b(b), a(a) {}
    constexpr explicit Color(const glm::vec4& v) : r(v.x), g(v.y), b(v.z), a(v.w) {}

    static const Color white;
    static const Color black;
    static const Color clear;
    static const Color red;
    static const Color green;
    static const Color blue;
    static const Color yellow;
    static const Color cyan;
    static const Color magenta;
    static const Color gray;
    static const Color grey;

    constexpr glm::vec4 vec4() const { return {r, g, b, a}; }

    // `t` is clamped to [0, 1].
    static constexpr Color Lerp(const Color& from, const Color& to, float t) {
        return LerpUnclamped(from, to, t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t));
    }
    // Beyond [0, 1] it extrapolates: from 0.2 to 0.6 with t = 1.5 gives 0.8.
    static constexpr Color LerpUnclamped(const Color& from, const Color& to, float t) {
        return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t,
                from.b + (to.b - from.b) * t, from.a + (to.a - from.a) * t};
    }

    // Exact comparison of all four floats, so results of arithmetic may differ from a constant by
    // rounding.
    friend constexpr bool operator==(const Color&, const Color&) = default;
    friend constexpr Color operator+(const Color& x, const Color& y) {
        return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a};
    }
    friend constexpr Color operator-(const Color& x, const Color& y) {
        return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a};
    }
    // Component-wise: tinting one colour by another.
    friend constexpr Color operator*(const Color& x, const Color& y) {
        return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
    }
    // Alpha is scaled too: white * 0.5f is half transparent, unlike `gray`.
    friend constexpr Color operator*(const Color& c, float s) {
        return {c.r * s, c.g * s, c.b * s, c.a * s};
    }
    friend constexpr Color operator*(float s, const Color& c) { return c * s; }
    friend constexpr Color operator/(const Color& c, float s) {
        return {c.r / s, c.g / s, c.b / s, c.a / s};
    }
};

// Defined outside the class because a constexpr member of type Color needs the complete type;
// inline lets many sources include them.
inline constexpr Color Color::white{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::black{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::clear{0.0f, 0.0f, 0.0f, 0.0f};
inline constexpr Color Color::red{1.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::green{0.0f, 1.0f, 0.0f, 1.0f};
inline constexpr Color Color::blue{0.0f, 0.0f, 1.0f, 1.0f};
// A warm yellow rather than pure (1, 1, 0), which reads greenish on screen.
inline constexpr Color Color::yellow{1.0f, 0.92156863f, 0.015686275f, 1.0f};
inline constexpr Color Color::cyan{0.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::magenta{1.0f, 0.0f, 1.0f, 1.0f};
inline constexpr Color Color::gray{0.5f, 0.5f, 0.5f, 1.0f};
inline constexpr Color Color::grey{0.5f, 0.5f, 0.5f, 1.0f};

// "RGBA(1.000, 0.000, 0.000, 1.000)": three decimals unless a format is given for the components.
void AppendFormatted(std::string& out, const Color& value, std::string_view format);

} // namespace engine
