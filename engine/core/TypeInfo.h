#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Object;
class LoadContext;

// Maps the objects of a copied hierarchy to their copies; anything outside the copy maps to itself.
class RefRemapper {
public:
    virtual Object* Map(Object* original) const = 0;

protected:
    ~RefRemapper() = default;
};

// One serialised field of a reflected type. `object` is the Object subobject (as void*) for
// components and data assets, and the record itself for plain records, so a base type's fields
// work through the same pointer as the derived type's.
class FieldInfo {
public:
    explicit FieldInfo(std::string name) : name_(std::move(name)) {}
    virtual ~FieldInfo() = default;
    const std::string& name() const { return name_; }
    virtual void Read(void* object, const nlohmann::json& value, LoadContext& ctx) const = 0;
    virtual void Copy(void* dst, const void* src) const = 0;
    virtual void Remap(void* object, const RefRemapper& remapper) const = 0;

private:
    std::string name_;
};

enum class TypeKind { Component, Asset, Record };

// Hooks a behaviour type overrides; only those get a place in the per-phase dispatch lists.
enum HookBits : std::uint32_t {
    kHookFixedUpdate = 1u << 0,
    kHookUpdate = 1u << 1,
    kHookLateUpdate = 1u << 2,
};

// Runtime description of a component, data asset or plain record type.
class TypeInfo {
public:
    std::string name;
    TypeKind kind = TypeKind::Record;
    const TypeInfo* base = nullptr;
    // Lower runs first within a phase; equal values run in creation order.
    int executionOrder = 0;
    std::uint32_t hooks = 0;
    // Components and assets: a default-constructed instance.
    std::unique_ptr<Object> (*create)() = nullptr;
    std::vector<std::unique_ptr<FieldInfo>> fields;
    // Runs after each reading of fields from data (the first one and every override), base
    // types first, with the context at the object's place: for checks that span several fields
    // and for state derived from them. Same `object` as FieldInfo::Read.
    std::function<void(void* object, LoadContext& ctx)> afterRead;

    // The type and its bases by depth, root first: ancestors[d] is the base `d` levels below the
    // root (this type at `depth`), for the first kAncestorLevels levels. Filled by Derive.
    static constexpr std::size_t kAncestorLevels = 12;
    std::array<const TypeInfo*, kAncestorLevels> ancestors{};
    std::size_t depth = 0;

    // Makes this type derive from `baseType` (null: a root type).
    void Derive(const TypeInfo* baseType) {
        base = baseType;
        depth = base ? base->depth + 1 : 0;
        ancestors = base ? base->ancestors : decltype(ancestors){};
        if (depth < kAncestorLevels)
            ancestors[depth] = this;
    }
    // Inline and one compare for the usual depths: GetComponent<T> asks it of every component
    // it passes, on hot paths (a pooled copy's OnEnable hooks).
    bool IsA(const TypeInfo& other) const {
        if (other.depth < kAncestorLevels && ancestors[0])
            return other.depth <= depth && ancestors[other.depth] == &other;
        for (const TypeInfo* t = this; t; t = t->base)
            if (t == &other)
                return true;
        return false;
    }
    // Own fields first, then the base chain; exact name match.
    const FieldInfo* FindField(std::string_view fieldName) const;
    // Fields in declaration order, base types first.
    std::vector<const FieldInfo*> AllFields() const;
    void CopyFields(void* dst, const void* src) const;
    void RemapRefs(void* object, const RefRemapper& remapper) const;
    // Calls the afterRead of this type and of its bases, base types first.
    void AfterRead(void* object, LoadContext& ctx) const;
};

// All registered types by name. Types register from static initialisers in their source files.
class TypeRegistry {
public:
    static void Add(TypeInfo* type);
    static const TypeInfo* Find(std::string_view name);
    static std::vector<const TypeInfo*> All();
};

} // namespace engine
