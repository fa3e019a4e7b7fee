#pragma once

#include <cstdint>
#include <type_traits>

#include "engine/core/TypeInfo.h"

namespace engine {
template <class T> class TypeBuilder;
class Component;
class Behaviour;
class Collider2D;

// Activation hooks a component type overrides, beside the per-phase bits: the world calls
// OnEnable and OnDisable only on types that have them.
inline constexpr std::uint32_t kHookOnEnable = 1u << 8;
inline constexpr std::uint32_t kHookOnDisable = 1u << 9;
// Physics delivers trigger stays (one per overlapping pair and step) only to types that have it.
inline constexpr std::uint32_t kHookTriggerStay = 1u << 10;

namespace detail {
// `&Self::Update` names Behaviour's own member (`&Self::OnEnable` Component's) unless some class
// on the way overrides it.
constexpr bool OverridesHook(void (Behaviour::*)()) {
    return false;
}
constexpr bool OverridesHook(void (Component::*)()) {
    return false;
}
template <class C> constexpr bool OverridesHook(void (C::*)()) {
    return true;
}
constexpr bool OverridesHook(void (Behaviour::*)(Collider2D&)) {
    return false;
}
template <class C> constexpr bool OverridesHook(void (C::*)(Collider2D&)) {
    return true;
}
} // namespace detail
} // namespace engine

// Declares the reflection members of a component or data asset; put it first in the class body.
// Leaves the access at private, the default of a class.
#define ENGINE_OBJECT(T)                                                                           \
public:                                                                                            \
    /* The class that declared the reflection members nearest to here. */                          \
    using EngineReflected = T;                                                                     \
    static const ::engine::TypeInfo& StaticType();                                                 \
    const ::engine::TypeInfo& type() const override {                                              \
        return StaticType();                                                                       \
    }                                                                                              \
    static void Reflect(::engine::TypeBuilder<T>& builder);                                        \
    template <class Self> static constexpr std::uint32_t EngineHookMask() {                        \
        std::uint32_t mask = 0;                                                                    \
        if constexpr (requires { &Self::FixedUpdate; })                                            \
            if (::engine::detail::OverridesHook(&Self::FixedUpdate))                               \
                mask |= ::engine::kHookFixedUpdate;                                                \
        if constexpr (requires { &Self::Update; })                                                 \
            if (::engine::detail::OverridesHook(&Self::Update))                                    \
                mask |= ::engine::kHookUpdate;                                                     \
        if constexpr (requires { &Self::LateUpdate; })                                             \
            if (::engine::detail::OverridesHook(&Self::LateUpdate))                                \
                mask |= ::engine::kHookLateUpdate;                                                 \
        /* Out of reach only where a class on the way made its override private: call it. */       \
        if constexpr (requires { &Self::OnEnable; }) {                                             \
            if (::engine::detail::OverridesHook(&Self::OnEnable))                                  \
                mask |= ::engine::kHookOnEnable;                                                   \
        } else {                                                                                   \
            mask |= ::engine::kHookOnEnable;                                                       \
        }                                                                                          \
        if constexpr (requires { &Self::OnDisable; }) {                                            \
            if (::engine::detail::OverridesHook(&Self::OnDisable))                                 \
                mask |= ::engine::kHookOnDisable;                                                  \
        } else {                                                                                   \
            mask |= ::engine::kHookOnDisable;                                                      \
        }                                                                                          \
        if constexpr (requires { &Self::OnTriggerStay2D; }) {                                      \
            if (::engine::detail::OverridesHook(&Self::OnTriggerStay2D))                           \
                mask |= ::engine::kHookTriggerStay;                                                \
        } else if constexpr (std::is_base_of_v<::engine::Behaviour, Self>) {                       \
            mask |= ::engine::kHookTriggerStay;                                                    \
        }                                                                                          \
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
