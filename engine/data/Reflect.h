#pragma once

// Registration of reflected types. Include in source files only.
//
//   // Mover.h
//   class Mover : public engine::Behaviour {
//       ENGINE_OBJECT(Mover)
//   public:
//       float speed = 1;
//       void Update() override;
//   };
//   // Mover.cpp
//   ENGINE_REFLECT(Mover, engine::Behaviour, r) { r.Field("speed", &Mover::speed); }
//
// A field may declare the values it admits (engine/data/FieldBound.h):
// r.Field("period", &Mover::period, engine::Above(0)).
//
// A type may check what spans several fields, or derive state from them, once they are read:
// r.AfterRead(&Path::Rebuild), with `void Rebuild(engine::LoadContext& ctx)` (ctx.Fail reports).
//
// Plain records use ENGINE_RECORD(T) in the class and ENGINE_REFLECT_RECORD(T, r) in the source.

#include <concepts>
#include <memory>
#include <type_traits>

#include "engine/core/Object.h"
#include "engine/data/FieldBound.h"
#include "engine/data/JsonValue.h"
#include "engine/data/TypeInfo.h"

namespace engine {

class Component;
class DataAsset;

namespace detail {

template <class C>
C* FieldSelf(void* object) {
    if constexpr (std::derived_from<C, Object>)
        return static_cast<C*>(static_cast<Object*>(object));
    else
        return static_cast<C*>(object);
}

template <class C>
const C* FieldSelf(const void* object) {
    return FieldSelf<C>(const_cast<void*>(object));
}

template <class C, class V> class MemberField : public FieldInfo {
public:
    MemberField(std::string name, V C::*member) : FieldInfo(std::move(name)), member_(member) {}
    void Read(void* object, const nlohmann::json& value, LoadContext& ctx) const override {
        ReadValue(value, FieldSelf<C>(object)->*member_, ctx);
    }
    void Copy(void* dst, const void* src) const override {
        FieldSelf<C>(dst)->*member_ = FieldSelf<C>(src)->*member_;
    }
    void Remap(void* object, const RefRemapper& remapper) const override {
        RemapValue(FieldSelf<C>(object)->*member_, remapper);
    }

protected:
    V C::*member_;
};

// A field whose value read from data is checked against a declared bound.
template <class C, class V> class BoundedMemberField final : public MemberField<C, V> {
public:
    BoundedMemberField(std::string name, V C::*member, FieldBound bound)
        : MemberField<C, V>(std::move(name), member), bound_(bound) {}
    void Read(void* object, const nlohmann::json& value, LoadContext& ctx) const override {
        MemberField<C, V>::Read(object, value, ctx);
        CheckBoundValue(FieldSelf<C>(object)->*this->member_, bound_, ctx);
    }

private:
    FieldBound bound_;
};

struct AutoRegister {
    explicit AutoRegister(const TypeInfo& (*get)()) { TypeRegistry::Add(const_cast<TypeInfo*>(&get())); }
};

} // namespace detail

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& type) : type_(type) {}
    template <class V>
    TypeBuilder& Field(std::string name, V T::*member) {
        type_.fields.push_back(std::make_unique<detail::MemberField<T, V>>(std::move(name), member));
        return *this;
    }
    template <class V> TypeBuilder& Field(std::string name, V T::*member, FieldBound bound) {
        type_.fields.push_back(
            std::make_unique<detail::BoundedMemberField<T, V>>(std::move(name), member, bound));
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

template <class T, class Base>
TypeInfo& MakeObjectType(const char* name) {
    static TypeInfo type;
    type.name = name;
    if constexpr (!std::is_same_v<Base, void>) {
        static_assert(std::is_base_of_v<Base, T>, "a registered base must be a base class");
        type.base = &Base::StaticType();
        type.executionOrder = type.base->executionOrder;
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
    static const ::engine::detail::AutoRegister ENGINE_DETAIL_CONCAT(engineRegister_, __LINE__){  \
        &T::StaticType};                                                                           \
    void T::Reflect([[maybe_unused]] ::engine::TypeBuilder<T>& builder)

#define ENGINE_REFLECT_RECORD(T, builder) ENGINE_REFLECT(T, void, builder)
