#pragma once

#include <concepts>
#include <cstddef>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/DataError.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"

namespace engine {

class Component;
class DataStore;
class GameObject;
class Transform;

// A Ref<T> being read, with the type erased so references can be resolved after the file's
// object tree exists. `ref` must keep its address until then: codecs read values in place.
struct RefSlot {
    void* ref = nullptr;
    // Stores `target` (null clears the ref); false, storing nothing, when it is not a T.
    bool (*assign)(void* ref, Object* target) = nullptr;
    // T's registered name, for messages; empty for unregistered bases and interfaces.
    std::string_view typeName;
    // A reference to an object without "component" means its Transform when T is Transform.
    bool wantsTransform = false;
};

template <class T> RefSlot MakeRefSlot(Ref<T>& ref) {
    RefSlot slot;
    slot.ref = &ref;
    slot.assign = [](void* where, Object* target) {
        T* typed = target ? dynamic_cast<T*>(target) : nullptr;
        if (target && !typed)
            return false;
        *static_cast<Ref<T>*>(where) = typed;
        return true;
    };
    if constexpr (requires {
                      { T::StaticType() } -> std::same_as<const TypeInfo&>;
                  })
        slot.typeName = T::StaticType().name;
    slot.wantsTransform = std::is_same_v<T, Transform>;
    return slot;
}

// One token of a JSON pointer (RFC 6901): "~" and "/" inside it are written "~0" and "~1".
std::string EscapePointerToken(std::string_view token);

// The state of reading one data file: its path relative to the data root, where in the
// document the reader is (as an RFC 6901 pointer, "/components/1/speed"), the object whose
// components are being read, and the references read by path, which wait for the whole tree.
class LoadContext {
public:
    LoadContext(DataStore& store, std::string file);
    LoadContext(const LoadContext&) = delete;
    LoadContext& operator=(const LoadContext&) = delete;

    DataStore& store() const { return store_; }
    const std::string& file() const { return file_; }
    // "" at the top of the document.
    std::string pointer() const;

    // Keeps one step of the pointer while it lives: `auto at = ctx.Push("components");`.
    class [[nodiscard]] PathScope {
    public:
        PathScope(const PathScope&) = delete;
        PathScope& operator=(const PathScope&) = delete;
        ~PathScope() { ctx_->path_.pop_back(); }

    private:
        friend class LoadContext;
        explicit PathScope(LoadContext& ctx) : ctx_(&ctx) {}
        LoadContext* ctx_;
    };
    PathScope Push(std::string_view key);
    PathScope Push(std::size_t index);

    // Throws DataError("<file>: <pointer>: <message>") for the current place in the document.
    [[noreturn]] void Fail(std::string_view message) const;
    [[noreturn]] void FailAt(std::string_view pointer, std::string_view message) const;

    // Relative "ref" paths start at this object; null while reading a data asset.
    GameObject* holder() const { return holder_; }
    void SetHolder(GameObject* holder) { holder_ = holder; }

    // A registered component type by name; fails for unknown names and non-component types.
    const TypeInfo& ComponentType(std::string_view name) const;
    // The first component of `object` that is a `type`; null when there is none.
    static Component* ComponentOf(const GameObject& object, const TypeInfo& type);

    // Reads null, {"ref": path}, {"template": path} or {"asset": path} (the first two with an
    // optional "component") into `slot`.
    void ReadRef(const nlohmann::json& value, const RefSlot& slot);

    // Resolves the references read by path once every object of the file exists; `roots` are
    // the file's root objects, which "/Root/Child" paths start from. Then runs the checks
    // registered with AfterResolve, in order.
    void ResolvePathRefs(std::span<GameObject* const> roots);
    // A check that needs the file's references (what a field points at): it runs once they are
    // resolved, given the pointer of the place it was registered at, and reports through FailAt.
    // References to templates still being built are null then.
    using ResolvedCheck = std::function<void(const LoadContext& ctx, std::string_view pointer)>;
    void AfterResolve(ResolvedCheck check);

    // What a reference to `object` yields: the named component on it, else its Transform when
    // the slot wants one, else the object itself. Stored into the slot, checking its type;
    // `described` names the target in messages ("'Body/Gun'", "template 'enemies/drone'").
    void AssignTarget(const RefSlot& slot, GameObject& object, std::string_view component,
                      std::string_view pointer, std::string_view described) const;
    void Assign(const RefSlot& slot, Object* target, std::string_view pointer,
                std::string_view described) const;

private:
    friend class DataStore;

    struct PathRef {
        std::string pointer;
        GameObject* holder;
        std::string path;
        std::string component;
        RefSlot slot;
    };

    DataStore& store_;
    std::string file_;
    // Set for template files: references that must wait mark the template as not yet copyable.
    std::string templatePath_;
    std::vector<std::string> path_; // escaped pointer tokens
    GameObject* holder_ = nullptr;
    std::vector<PathRef> pathRefs_;
    std::vector<std::pair<std::string, ResolvedCheck>> resolvedChecks_;
};

} // namespace engine
