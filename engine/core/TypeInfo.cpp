/*
 * Walks a type's base chain to find, copy, remap and finish reflected fields, and keeps the table
 * of types by name. Lookup starts at the type itself, while the other walks recurse into the base
 * first, so base fields are handled before derived ones.
 */
#include "engine/core/TypeInfo.h"

#include <map>

namespace engine {

const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (const auto& f : t->fields)
            if (f->name() == fieldName)
                return f.get();
    return nullptr;
}

std::vector<const FieldInfo*> TypeInfo::AllFields() const {
    std::vector<const FieldInfo*> out;
    if (base)
        out = base->AllFields();
    for (const auto& f : fields)
        out.push_back(f.get());
    return out;
}

void TypeInfo::CopyFields(void* dst, const void* src) const {
    if (base)
        base->CopyFields(dst, src);
    for (const auto& f : fields)
        f->Copy(dst, src);
}

void TypeInfo::RemapRefs(void* object, const RefRemapper& remapper) const {
    if (base)
        base->RemapRefs(object, remapper);
    for (const auto& f : fields)
        f->Remap(object, remapper);
}

void TypeInfo::AfterRead(void* object, LoadContext& ctx) const {
    if (base)
        base->AfterRead(object, ctx);
    if (afterRead)
        afterRead(object, ctx);
}

namespace {
std::map<std::string, TypeInfo*, std::less<>>& Types() {
    // Built on first call, so static initialisers in other source files can register types
    // whatever order they run in.
    static std::map<std::string, TypeInfo*, std::less<>> types;
    return types;
}
} // namespace

void TypeRegistry::Add(TypeInfo* type) {
    // A later type with the same name replaces the earlier one; only the pointer is stored.
    Types()[type->name] = type;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
    auto& types = Types();
    auto it = types.find(name);
    return it == types.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::All() {
    std::vector<const TypeInfo*> out;
    for (auto& [name, type] : Types())
        out.push_back(type);
    return out;
}

} // namespace engine
