#pragma once

#include <cstdint>

#include "engine/data/TypeInfo.h"

namespace engine {
template <class T>
class TypeBuilder;
class Behaviour;

namespace detail {
// `&Self::Update` names Behaviour's own member unless some class on the way overrides it.
constexpr bool OverridesHook(void (Behaviour::*)()) { return false; }
template <class C>
constexpr bool OverridesHook(void (C::*)()) {
    return true;
}
} // namespace detail
} // namespace engine

// Declares the reflection members of a component or data asset; put it first in the class body.
// Leaves the access at private, the default of a class.
#define ENGINE_OBJECT(T)                                                                           \
public:                                                                                            \
    static const ::engine::TypeInfo& StaticType();                                                 \
    const ::engine::TypeInfo& type() const override { return StaticType(); }                       \
    static void Reflect(::engine::TypeBuilder<T>& builder);                                        \
    template <class Self>                                                                          \
    static constexpr std::uint32_t EngineHookMask() {                                              \
        std::uint32_t mask = 0;                                                                    \
        if constexpr (requires { &Self::FixedUpdate; })                                            \
            if (::engine::detail::OverridesHook(&Self::FixedUpdate))                               \
                mask |= ::engine::kHookFixedUpdate;                                                \
        if constexpr (requires { &Self::Update; })                                                 \
            if (::engine::detail::OverridesHook(&Self::Update)) mask |= ::engine::kHookUpdate;     \
        if constexpr (requires { &Self::LateUpdate; })                                             \
            if (::engine::detail::OverridesHook(&Self::LateUpdate))                                \
                mask |= ::engine::kHookLateUpdate;                                                 \
        return mask;                                                                               \
    }                                                                                              \
                                                                                                   \
private:

// Declares the reflection members of a plain record.
#define ENGINE_RECORD(T)                                                                           \
public:                                                                                            \
    static const ::engine::TypeInfo& StaticType();                                                 \
    static void Reflect(::engine::TypeBuilder<T>& builder);                                        \
                                                                                                   \
private:
