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
#include <string>
#include <type_traits>

#include "engine/core/Object.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/TypeRegistration.h"
#include "engine/data/FieldBound.h"
#include "engine/data/JsonValue.h"

namespace engine::detail {

template <class C, class V> class MemberField : public FieldInfo {
public:
    MemberField(std::string name, V C::*member) : FieldInfo(std::move(name)), member_(member) {}
    void Read(void* object, const nlohmann::json& value, LoadContext& ctx) const override {
        // The codec is chosen by the member's type and writes straight into the member, so a
        // reference queued while reading keeps a valid address.
        ReadValue(value, FieldSelf<C>(object)->*member_, ctx);
    }
    void Copy(void* dst, const void* src) const override {
        // References are copied as they stand and still point at the source's targets until Remap
        // runs on the copy.
        FieldSelf<C>(dst)->*member_ = FieldSelf<C>(src)->*member_;
    }
    void Remap(void* object, const RefRemapper& remapper) const override {
        RemapValue(FieldSelf<C>(object)->*member_, remapper);
    }

protected:
    V C::*member_;
};

// A field whose value read from data is checked against a declared bound.
template <class C, class V, class Bound> class BoundedMemberField final : public MemberField<C, V> {
public:
    BoundedMemberField(std::string name, V C::*member, Bound bound)
        : MemberField<C, V>(std::move(name), member), bound_(bound) {}
    void Read(void* object, const nlohmann::json& value, LoadContext& ctx) const override {
        MemberField<C, V>::Read(object, value, ctx);
        CheckBoundValue(FieldSelf<C>(object)->*this->member_, bound_, ctx);
    }

private:
    Bound bound_;
};

} // namespace engine::detail
