#pragma once

// The registration half of reflection: the type record, its builder and ENGINE_REFLECT. The
// core floor's own types register with it directly; everything above includes
// engine/data/Reflect.h, which adds the fields read from JSON (the core floor sits below the
// JSON codecs, so its types are registered here without fields). Include in source files only.

#include <concepts>
#include <memory>
#include <string>
#include <type_traits>

#include "engine/core/Object.h"
#include "engine/core/TypeInfo.h"

namespace engine {

class Component;
class DataAsset;

namespace detail {

// The record a type-erased field or check works on: objects are passed as Object*, plain records
// as themselves.
template <class C> C* FieldSelf(void* object) {
    if constexpr (std::derived_from<C, Object>)
        return static_cast<C*>(static_cast<Object*>(object));
    else
        return static_cast<C*>(object);
}

template <class C> const C* FieldSelf(const void* object) {
    return FieldSelf<C>(const_cast<void*>(object));
}

// Defined with the JSON codecs in engine/data/Reflect.h: a field can only be added where those
// are visible.
template <class C, class V> class MemberField;
template <class C, class V, class Bound> class BoundedMemberField;

struct AutoRegister {
    explicit AutoRegister(const TypeInfo& (*get)()) {
        TypeRegistry::Add(const_cast<TypeInfo*>(&get()));
    }
};

} // namespace detail

template <class T> class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& type) : type_(type) {}
    template <class V> TypeBuilder& Field(std::string name, V T::*member) {
        type_.fields.push_back(
            std::make_unique<detail::MemberField<T, V>>(std::move(name), member));
        return *this;
    }
    // A field whose value read from data must lie within `bound` (engine/data/FieldBound.h).
    template <class V, class Bound>
    TypeBuilder& Field(std::string name, V T::*member, Bound bound) {
        type_.fields.push_back(std::make_unique<detail::BoundedMemberField<T, V, Bound>>(
            std::move(name), member, bound));
        return *this;
    }
    // `(object.*check)(ctx)` after the fields were read from data (see TypeInfo::afterRead).
    TypeBuilder& AfterRead(void (T::*check)(LoadContext&)) {
        type_.afterRead = [check](void* object, LoadContext& ctx) {
            (detail::FieldSelf<T>(object)->*check)(ctx);
        };
        return *this;
    }
    TypeBuilder& ExecutionOrder(int order) {
        type_.executionOrder = order;
        return *this;
    }

private:
    TypeInfo& type_;
};

namespace detail {

template <class T, class Base> TypeInfo& MakeObjectType(const char* name) {
    static TypeInfo type;
    type.name = name;
    if constexpr (!std::is_same_v<Base, void>) {
        static_assert(std::is_base_of_v<Base, T>, "a registered base must be a base class");
        type.Derive(&Base::StaticType());
        type.executionOrder = type.base->executionOrder;
    } else {
        type.Derive(nullptr);
    }
    if constexpr (std::derived_from<T, Component>)
        type.kind = TypeKind::Component;
    else if constexpr (std::derived_from<T, DataAsset>)
        type.kind = TypeKind::Asset;
    else
        type.kind = TypeKind::Record;
    if constexpr (std::derived_from<T, Object> && !std::is_abstract_v<T> &&
                  std::is_default_constructible_v<T>)
        type.create = []() -> std::unique_ptr<Object> { return std::make_unique<T>(); };
    if constexpr (requires { T::template EngineHookMask<T>(); })
        type.hooks = T::template EngineHookMask<T>();
    TypeBuilder<T> builder(type);
    T::Reflect(builder);
    return type;
}

} // namespace detail
} // namespace engine

#define ENGINE_DETAIL_CONCAT2(a, b) a##b
#define ENGINE_DETAIL_CONCAT(a, b) ENGINE_DETAIL_CONCAT2(a, b)

#define ENGINE_REFLECT(T, Base, builder)                                                           \
    const ::engine::TypeInfo& T::StaticType() {                                                    \
        static const ::engine::TypeInfo& type = ::engine::detail::MakeObjectType<T, Base>(#T);     \
        return type;                                                                               \
    }                                                                                              \
    static const ::engine::detail::AutoRegister ENGINE_DETAIL_CONCAT(engineRegister_,              \
                                                                     __LINE__){&T::StaticType};    \
    void T::Reflect([[maybe_unused]] ::engine::TypeBuilder<T>& builder)

#define ENGINE_REFLECT_RECORD(T, builder) ENGINE_REFLECT(T, void, builder)
