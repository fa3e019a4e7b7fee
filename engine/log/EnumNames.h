#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <type_traits>

// Names for enumerators, declared once per enum next to it:
//
//     enum class ELoadoutSlot { rescurer, thruster, repairDrones };
//     ENGINE_ENUM_NAMES(ELoadoutSlot, rescurer, thruster, repairDrones);
//
// The macro defines a constexpr function found by argument-dependent lookup, so it must be used
// at namespace scope in the enum's own namespace (for an enum nested in a class, in the class's
// namespace with the qualified name: ENGINE_ENUM_NAMES(Outer::EKind, a, b)). List the enumerators
// by name only; values need not be contiguous. When two names share a value, the first one is the
// value's name. The formatter prints the name, and data loaders parse it with EnumFromName.

namespace engine {

template <class E, std::size_t N> struct EnumNameTable {
    std::array<E, N> values;
    std::array<std::string_view, N> names;
};

namespace detail {

constexpr bool IsEnumListSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

constexpr std::string_view TrimEnumListItem(std::string_view item) {
    while (!item.empty() && IsEnumListSpace(item.front())) {
        item.remove_prefix(1);
    }
    while (!item.empty() && IsEnumListSpace(item.back())) {
        item.remove_suffix(1);
    }
    return item;
}

// `list` is the stringised enumerator list "a, b, c"; the values come from the same tokens, so the
// i-th name always belongs to the i-th value.
template <class E, std::size_t N>
constexpr EnumNameTable<E, N> MakeEnumNameTable(const std::array<E, N>& values,
                                                std::string_view list) {
    EnumNameTable<E, N> table{values, {}};
    for (std::size_t i = 0; i < N; ++i) {
        const std::size_t comma = list.find(',');
        table.names[i] = TrimEnumListItem(list.substr(0, comma));
        list = comma == std::string_view::npos ? std::string_view{} : list.substr(comma + 1);
    }
    return table;
}

constexpr char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

constexpr bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (AsciiLower(a[i]) != AsciiLower(b[i])) {
            return false;
        }
    }
    return true;
}

} // namespace detail

// An enum whose names were declared with ENGINE_ENUM_NAMES.
template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E e) {
    EngineEnumNameTable(e);
};

namespace detail {
template <NamedEnum E> inline constexpr auto kEnumNameTable = EngineEnumNameTable(E{});
} // namespace detail

template <NamedEnum E> constexpr std::span<const std::string_view> EnumNames() {
    return detail::kEnumNameTable<E>.names;
}

template <NamedEnum E> constexpr std::span<const E> EnumValues() {
    return detail::kEnumNameTable<E>.values;
}

// The enumerator's name; empty for a value without a name or an enum without declared names.
template <class E> constexpr std::string_view EnumName(E value) {
    static_assert(std::is_enum_v<E>, "EnumName takes an enumeration");
    if constexpr (NamedEnum<E>) {
        const auto& table = detail::kEnumNameTable<E>;
        for (std::size_t i = 0; i < table.values.size(); ++i) {
            if (table.values[i] == value) {
                return table.names[i];
            }
        }
    }
    return {};
}

template <NamedEnum E> constexpr std::optional<E> EnumFromName(std::string_view name) {
    const auto& table = detail::kEnumNameTable<E>;
    for (std::size_t i = 0; i < table.names.size(); ++i) {
        if (table.names[i] == name) {
            return table.values[i];
        }
    }
    return std::nullopt;
}

// ASCII case folding only: enumerator names are identifiers.
template <NamedEnum E> constexpr std::optional<E> EnumFromNameIgnoreCase(std::string_view name) {
    const auto& table = detail::kEnumNameTable<E>;
    for (std::size_t i = 0; i < table.names.size(); ++i) {
        if (detail::EqualsIgnoreCase(table.names[i], name)) {
            return table.values[i];
        }
    }
    return std::nullopt;
}

} // namespace engine

// `using enum` lets the bare enumerator names form both the value list and, stringised, the names.
// The trailing static_assert makes the macro take a semicolon like a declaration.
#define ENGINE_ENUM_NAMES(EnumType, ...)                                                           \
    constexpr auto EngineEnumNameTable(EnumType) {                                                 \
        using enum EnumType;                                                                       \
        return ::engine::detail::MakeEnumNameTable(std::array{__VA_ARGS__}, #__VA_ARGS__);         \
    }                                                                                              \
    static_assert(true)
