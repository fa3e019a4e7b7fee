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
// Plain records use ENGINE_RECORD(T) in the class and ENGINE_REFLECT_RECORD(T, r) in the source.

#include <concepts>
#include <string>
#include <type_traits>

#include "engine/core/Object.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/TypeRegistration.h"
#include "engine/data/JsonValue.h"

namespace engine::detail {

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

template <class C, class V>
class MemberField final : public FieldInfo {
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

private:
    V C::*member_;
};

} // namespace engine::detail
