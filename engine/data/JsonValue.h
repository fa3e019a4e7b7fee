#pragma once

// Reading field values from JSON (ReadValue) and remapping the references they hold after a
// copy (RemapValue). Reflected fields find these by overload resolution; a type of another
// namespace adds its own ReadValue/RemapValue next to it and containers of it work too.
//
// Every codec reads in place and reports bad data through the context, so the error names the
// file and the JSON pointer of the offending value.

#include <charconv>
#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"
#include "engine/data/LoadContext.h"
#include "engine/log/EnumNames.h"

namespace engine {

namespace detail {

template <class T>
concept ReflectedRecord = !std::derived_from<T, Object> && requires {
    { T::StaticType() } -> std::same_as<const TypeInfo&>;
};

template <class T>
concept JsonInteger = std::integral<T> && !std::same_as<T, bool>;

template <class T> struct IsGlmVec : std::false_type {};
template <glm::length_t L, class T, glm::qualifier Q>
struct IsGlmVec<glm::vec<L, T, Q>> : std::true_type {};

// Values that can never hold a reference: containers of them skip the remapping walk.
template <class T>
concept RefFree = std::is_arithmetic_v<T> || std::is_enum_v<T> || std::same_as<T, std::string> ||
    std::same_as<T, Color> || IsGlmVec<T>::value;

// A JSON integer with its sign kept apart, so every 64-bit value survives.
struct JsonIntegerValue {
    bool isUnsigned = false;
    std::int64_t s = 0;
    std::uint64_t u = 0;
};
JsonIntegerValue ToInteger(const nlohmann::json& value, LoadContext& ctx);
[[noreturn]] void FailRange(std::int64_t min, std::uint64_t max, LoadContext& ctx);
double ToNumber(const nlohmann::json& value, LoadContext& ctx);
[[noreturn]] void FailFloatRange(LoadContext& ctx);
[[noreturn]] void FailEnumName(std::string_view name, std::span<const std::string_view> names,
                               LoadContext& ctx);
// An array of `min` to `max` elements.
void ExpectArraySize(const nlohmann::json& value, std::size_t min, std::size_t max,
                     std::string_view elements, LoadContext& ctx);

template <class M> void ReadMap(const nlohmann::json& value, M& out, LoadContext& ctx);

} // namespace detail

// --- Shape checks shared by the codecs and the loaders --------------------------------------

// Fails with "expected <expected>, got <JSON type>".
[[noreturn]] void FailType(const nlohmann::json& value, std::string_view expected,
                           LoadContext& ctx);
void ExpectObject(const nlohmann::json& value, LoadContext& ctx);
void ExpectArray(const nlohmann::json& value, LoadContext& ctx);
// Fails at the first key of `object` that is not in `known`.
void RejectUnknownKeys(const nlohmann::json& object, std::initializer_list<std::string_view> known,
                       LoadContext& ctx);
// Reads the fields of a reflected type from a JSON object: each key names a field (searched
// through the base types too); keys in `reserved` belong to the caller and are skipped.
// `object` is what FieldInfo expects: the Object subobject of components and assets. Then the
// type's afterRead checks run (TypeInfo::AfterRead).
void ReadFields(const TypeInfo& type, void* object, const nlohmann::json& fields, LoadContext& ctx,
                std::initializer_list<std::string_view> reserved = {});

// --- ReadValue ------------------------------------------------------------------------------
// Declared together first so that each codec finds the others whatever the nesting.

void ReadValue(const nlohmann::json& value, bool& out, LoadContext& ctx);
template <detail::JsonInteger I>
void ReadValue(const nlohmann::json& value, I& out, LoadContext& ctx);
template <std::floating_point F>
void ReadValue(const nlohmann::json& value, F& out, LoadContext& ctx);
void ReadValue(const nlohmann::json& value, std::string& out, LoadContext& ctx);
// An enumerator name (case-insensitive, for enums with ENGINE_ENUM_NAMES) or a number.
template <class E>
requires std::is_enum_v<E>
void ReadValue(const nlohmann::json& value, E& out, LoadContext& ctx);
// [x, y(, z, w)]; a three-component vector also takes [x, y] with z = 0.
template <glm::length_t L, class T, glm::qualifier Q>
void ReadValue(const nlohmann::json& value, glm::vec<L, T, Q>& out, LoadContext& ctx);
// [r, g, b(, a)] in 0–1 (a defaults to 1) or "#rrggbb" / "#rrggbbaa".
void ReadValue(const nlohmann::json& value, Color& out, LoadContext& ctx);
template <class V, class A>
void ReadValue(const nlohmann::json& value, std::vector<V, A>& out, LoadContext& ctx);
// null leaves it empty.
template <class V>
void ReadValue(const nlohmann::json& value, std::optional<V>& out, LoadContext& ctx);
template <class K, class V, class C, class A>
void ReadValue(const nlohmann::json& value, std::map<K, V, C, A>& out, LoadContext& ctx);
template <class K, class V, class H, class E, class A>
void ReadValue(const nlohmann::json& value, std::unordered_map<K, V, H, E, A>& out,
               LoadContext& ctx);
// An object naming some of the record's fields.
template <detail::ReflectedRecord T>
void ReadValue(const nlohmann::json& value, T& out, LoadContext& ctx);
// null, {"ref": ...}, {"template": ...} or {"asset": ...}; see LoadContext::ReadRef.
template <class T> void ReadValue(const nlohmann::json& value, Ref<T>& out, LoadContext& ctx);

// Reads `object[key]` into `out` when present; true when it was.
template <class V>
bool ReadMember(const nlohmann::json& object, std::string_view key, V& out, LoadContext& ctx) {
    const auto it = object.find(key);
    if (it == object.end())
        return false;
    auto at = ctx.Push(key);
    ReadValue(*it, out, ctx);
    return true;
}

// Map keys: strings as they are, integers in decimal, enumerators by name.
void ReadKey(std::string_view key, std::string& out, LoadContext& ctx);
template <detail::JsonInteger I> void ReadKey(std::string_view key, I& out, LoadContext& ctx) {
    const char* end = key.data() + key.size();
    const auto [ptr, ec] = std::from_chars(key.data(), end, out);
    if (ec == std::errc::result_out_of_range)
        detail::FailRange(std::numeric_limits<I>::min(), std::numeric_limits<I>::max(), ctx);
    if (ec != std::errc() || ptr != end || key.empty())
        ctx.Fail("expected an integer key, got '" + std::string(key) + "'");
}
template <class E>
requires std::is_enum_v<E>
void ReadKey(std::string_view key, E& out, LoadContext& ctx) {
    if constexpr (NamedEnum<E>) {
        if (const auto found = EnumFromNameIgnoreCase<E>(key)) {
            out = *found;
            return;
        }
        detail::FailEnumName(key, EnumNames<E>(), ctx);
    } else {
        std::underlying_type_t<E> raw{};
        ReadKey(key, raw, ctx);
        out = static_cast<E>(raw);
    }
}

template <detail::JsonInteger I>
void ReadValue(const nlohmann::json& value, I& out, LoadContext& ctx) {
    const detail::JsonIntegerValue v = detail::ToInteger(value, ctx);
    if (v.isUnsigned ? !std::in_range<I>(v.u) : !std::in_range<I>(v.s))
        detail::FailRange(std::numeric_limits<I>::min(), std::numeric_limits<I>::max(), ctx);
    out = v.isUnsigned ? static_cast<I>(v.u) : static_cast<I>(v.s);
}

template <std::floating_point F>
void ReadValue(const nlohmann::json& value, F& out, LoadContext& ctx) {
    const double d = detail::ToNumber(value, ctx);
    if constexpr (sizeof(F) < sizeof(double))
        if (d > std::numeric_limits<F>::max() || d < std::numeric_limits<F>::lowest())
            detail::FailFloatRange(ctx);
    out = static_cast<F>(d);
}

template <class E>
requires std::is_enum_v<E>
void ReadValue(const nlohmann::json& value, E& out, LoadContext& ctx) {
    if constexpr (NamedEnum<E>) {
        if (value.is_string()) {
            ReadKey(value.get_ref<const std::string&>(), out, ctx);
            return;
        }
        if (!value.is_number())
            FailType(value, "an enumerator name or a number", ctx);
    } else if (!value.is_number()) {
        FailType(value, "a number (this enum has no declared names)", ctx);
    }
    std::underlying_type_t<E> raw{};
    ReadValue(value, raw, ctx);
    out = static_cast<E>(raw);
}

template <glm::length_t L, class T, glm::qualifier Q>
void ReadValue(const nlohmann::json& value, glm::vec<L, T, Q>& out, LoadContext& ctx) {
    // A point in the plane may leave z out.
    constexpr std::size_t kMin = L == 3 ? 2 : static_cast<std::size_t>(L);
    detail::ExpectArraySize(value, kMin, static_cast<std::size_t>(L), "numbers", ctx);
    glm::vec<L, T, Q> v(T(0));
    for (std::size_t i = 0; i < value.size(); ++i) {
        auto at = ctx.Push(i);
        ReadValue(value[i], v[static_cast<glm::length_t>(i)], ctx);
    }
    out = v;
}

template <class V, class A>
void ReadValue(const nlohmann::json& value, std::vector<V, A>& out, LoadContext& ctx) {
    ExpectArray(value, ctx);
    // Sized first and filled in place: references read into elements keep their address.
    out.clear();
    out.resize(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        auto at = ctx.Push(i);
        if constexpr (std::is_same_v<V, bool>) {
            bool b = false;
            ReadValue(value[i], b, ctx);
            out[i] = b;
        } else {
            ReadValue(value[i], out[i], ctx);
        }
    }
}

template <class V>
void ReadValue(const nlohmann::json& value, std::optional<V>& out, LoadContext& ctx) {
    if (value.is_null()) {
        out.reset();
        return;
    }
    out.emplace();
    ReadValue(value, *out, ctx);
}

template <class M> void detail::ReadMap(const nlohmann::json& value, M& out, LoadContext& ctx) {
    ExpectObject(value, ctx);
    out.clear();
    for (const auto& [text, item] : value.items()) {
        auto at = ctx.Push(text);
        typename M::key_type key{};
        ReadKey(text, key, ctx);
        auto [it, inserted] = out.try_emplace(std::move(key));
        if (!inserted)
            ctx.Fail("duplicate key '" + text + "'");
        ReadValue(item, it->second, ctx);
    }
}

template <class K, class V, class C, class A>
void ReadValue(const nlohmann::json& value, std::map<K, V, C, A>& out, LoadContext& ctx) {
    detail::ReadMap(value, out, ctx);
}

template <class K, class V, class H, class E, class A>
void ReadValue(const nlohmann::json& value, std::unordered_map<K, V, H, E, A>& out,
               LoadContext& ctx) {
    detail::ReadMap(value, out, ctx);
}

template <detail::ReflectedRecord T>
void ReadValue(const nlohmann::json& value, T& out, LoadContext& ctx) {
    ReadFields(T::StaticType(), &out, value, ctx);
}

template <class T> void ReadValue(const nlohmann::json& value, Ref<T>& out, LoadContext& ctx) {
    ctx.ReadRef(value, MakeRefSlot(out));
}

// --- RemapValue -----------------------------------------------------------------------------
// After a hierarchy is copied, points the copy's references at the copied objects. Values
// without references are left alone.

template <class V> void RemapValue(V&, const RefRemapper&) {}
template <class T> void RemapValue(Ref<T>& ref, const RefRemapper& remapper);
template <class V, class A> void RemapValue(std::vector<V, A>& values, const RefRemapper& remapper);
template <class V> void RemapValue(std::optional<V>& value, const RefRemapper& remapper);
template <class K, class V, class C, class A>
void RemapValue(std::map<K, V, C, A>& values, const RefRemapper& remapper);
template <class K, class V, class H, class E, class A>
void RemapValue(std::unordered_map<K, V, H, E, A>& values, const RefRemapper& remapper);
template <detail::ReflectedRecord T> void RemapValue(T& record, const RefRemapper& remapper);

template <class T> void RemapValue(Ref<T>& ref, const RefRemapper& remapper) {
    if (T* target = ref.get())
        ref = static_cast<T*>(remapper.Map(target));
}

template <class V, class A>
void RemapValue(std::vector<V, A>& values, const RefRemapper& remapper) {
    if constexpr (!detail::RefFree<V>)
        for (V& v : values)
            RemapValue(v, remapper);
}

template <class V> void RemapValue(std::optional<V>& value, const RefRemapper& remapper) {
    if constexpr (!detail::RefFree<V>)
        if (value)
            RemapValue(*value, remapper);
}

template <class K, class V, class C, class A>
void RemapValue(std::map<K, V, C, A>& values, const RefRemapper& remapper) {
    if constexpr (!detail::RefFree<V>)
        for (auto& [key, v] : values)
            RemapValue(v, remapper);
}

template <class K, class V, class H, class E, class A>
void RemapValue(std::unordered_map<K, V, H, E, A>& values, const RefRemapper& remapper) {
    if constexpr (!detail::RefFree<V>)
        for (auto& [key, v] : values)
            RemapValue(v, remapper);
}

template <detail::ReflectedRecord T> void RemapValue(T& record, const RefRemapper& remapper) {
    T::StaticType().RemapRefs(&record, remapper);
}

} // namespace engine
