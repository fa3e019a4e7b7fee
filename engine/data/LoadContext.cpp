/*
 * Tracks the reader's place in a JSON document, throws errors that carry that place, and reads
 * object references in two phases. ReadRef clears null references and hands asset and template
 * ones to the store at once, but queues "ref" paths, since the objects they name may not exist
 * yet. ResolvePathRefs, called when the tree is built, works through that queue and then runs the
 * checks left by AfterResolve. Queued entries hold raw pointers to the holder and the field, so
 * both must stay at their addresses until then.
 */
#include "engine/data/LoadContext.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/DataStore.h"
#include "engine/data/JsonValue.h"

namespace engine {

std::string EscapePointerToken(std::string_view token) {
    std::string out;
    out.reserve(token.size());
    // One pass over the input keeps the "~" of an added escape from being escaped again: "a/b~c"
    // becomes "a~1b~0c".
    for (char c : token) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

namespace {

// Keys and names quoted from a file may hold control characters; written as escapes they keep
// the message on one line.
void AppendVisible(std::string& out, std::string_view text) {
    constexpr char kHex[] = "0123456789abcdef";
    for (const char c : text) {
        // The unsigned value keeps bytes from 0x80 up out of the control range, so UTF-8 text
        // passes through unchanged, and keeps the kHex indexes within 0 to 15.
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7f) {
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else {
            // Two hex digits, high half first: byte 0x1b is written as \x1b.
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 0xf];
        }
    }
}

// Returns null when nothing matches, leaving the error to the caller, which knows the pointer to
// report.
GameObject* FindByPath(GameObject& holder, std::string_view path,
                       std::span<GameObject* const> roots) {
    if (!path.starts_with('/')) {
        Transform* found = holder.transform().Find(path);
        return found ? &found->gameObject() : nullptr;
    }
    path.remove_prefix(1);
    // "/Body/Gun" gives rootName "Body" and rest "Gun"; "/Body" has no second slash, so the whole
    // remainder is the root name and rest is empty.
    const auto slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    const std::string_view rest =
        slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    for (GameObject* root : roots)
        if (root->name() == rootName) {
            // The first root with a matching name decides: if the rest isn't found under it, later
            // roots of the same name are not tried.
            Transform* found = root->transform().Find(rest);
            return found ? &found->gameObject() : nullptr;
        }
    return nullptr;
}

} // namespace

LoadContext::LoadContext(DataStore& store, std::string file)
    : store_(store), file_(std::move(file)) {}

std::string LoadContext::pointer() const {
    std::string out;
    for (const std::string& token : path_) {
        out += '/';
        out += token;
    }
    return out;
}

LoadContext::PathScope LoadContext::Push(std::string_view key) {
    path_.push_back(EscapePointerToken(key));
    // PathScope can't be copied, so it is built directly in the caller's variable; its destructor
    // pops the token pushed above. Scopes must therefore end in reverse order of their creation.
    return PathScope(*this);
}

LoadContext::PathScope LoadContext::Push(std::size_t index) {
    path_.push_back(std::to_string(index));
    return PathScope(*this);
}

void LoadContext::Fail(std::string_view message) const {
    FailAt(pointer(), message);
}

// Takes the pointer as an argument so that errors found after reading can name the place saved
// earlier, when path_ no longer describes it.
void LoadContext::FailAt(std::string_view pointer, std::string_view message) const {
    std::string text = file_;
    text += ": ";
    if (!pointer.empty()) {
        AppendVisible(text, pointer);
        text += ": ";
    }
    AppendVisible(text, message);
    throw DataError(text);
}

const TypeInfo& LoadContext::ComponentType(std::string_view name) const {
    const TypeInfo* type = TypeRegistry::Find(name);
    if (!type)
        Fail("unknown component type '" + std::string(name) + "'");
    if (type->kind != TypeKind::Component)
        Fail("'" + std::string(name) + "' is not a component type");
    return *type;
}

// IsA also accepts components of a derived type, so the order of components decides which one is
// returned.
Component* LoadContext::ComponentOf(const GameObject& object, const TypeInfo& type) {
    for (const auto& c : object.components())
        if (c->type().IsA(type))
            return c.get();
    return nullptr;
}

void LoadContext::ReadRef(const nlohmann::json& value, const RefSlot& slot) {
    if (value.is_null()) {
        slot.assign(slot.ref, nullptr);
        return;
    }
    if (!value.is_object())
        FailType(value, "a reference ({\"ref\"}, {\"template\"}, {\"asset\"}) or null", *this);
    RejectUnknownKeys(value, {"ref", "template", "asset", "component"}, *this);
    // Stays null until one of the three kinds is seen; a second one is an error, so {"ref": ...,
    // "asset": ...} fails instead of one silently winning.
    const char* kind = nullptr;
    for (const char* k : {"ref", "template", "asset"}) {
        if (!value.contains(k))
            continue;
        if (kind)
            Fail("a reference names one of \"ref\", \"template\" or \"asset\", not several");
        kind = k;
    }
    if (!kind)
        Fail("a reference needs \"ref\", \"template\" or \"asset\"");
    const std::string_view which = kind;

    std::string target;
    ReadMember(value, which, target, *this);
    if (target.empty()) {
        // The scope lives until Fail has built its message, so the error points at the member
        // itself, such as "/target/ref".
        auto at = Push(which);
        Fail("empty path");
    }
    std::string component;
    if (ReadMember(value, "component", component, *this)) {
        auto at = Push("component");
        if (which == "asset")
            Fail("an asset reference takes no \"component\"");
        // Called for its check alone: a misspelt component name fails here, at its own place in
        // the document, rather than when the path is resolved.
        ComponentType(component);
    }

    if (which == "asset") {
        store_.ReadAssetRef(target, slot, *this);
    } else if (which == "template") {
        store_.ReadTemplateRef(target, component, slot, *this);
    } else {
        if (!holder_)
            Fail("a \"ref\" path needs an object to start from; data assets can refer to "
                 "templates and assets only");
        // The pointer is saved as text because path_ will have moved on by the time the path is
        // resolved. The current holder is saved too, as SetHolder may change it for later objects.
        pathRefs_.push_back({pointer(), holder_, std::move(target), std::move(component), slot});
    }
}

void LoadContext::ResolvePathRefs(std::span<GameObject* const> roots) {
    for (const PathRef& r : pathRefs_) {
        GameObject* object = FindByPath(*r.holder, r.path, roots);
        if (!object)
            FailAt(r.pointer, "no object at '" + r.path + "'");
        AssignTarget(r.slot, *object, r.component, r.pointer, "'" + r.path + "'");
    }
    // Cleared so that a later call doesn't assign these references again.
    pathRefs_.clear();
    // A check may not register another; the list is taken first all the same.
    const auto checks = std::move(resolvedChecks_);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly.
    resolvedChecks_.clear();
    // Runs after the loop over pathRefs_ has finished, so a check can look at a path reference
    // read after the check was registered.
    for (const auto& [pointer, check] : checks)
        check(*this, pointer);
}

void LoadContext::AfterResolve(ResolvedCheck check) {
    resolvedChecks_.emplace_back(pointer(), std::move(check));
}

void LoadContext::AssignTarget(const RefSlot& slot, GameObject& object, std::string_view component,
                               std::string_view pointer, std::string_view described) const {
    // The cast gives both branches a common pointer type. A named component replaces this default
    // below.
    Object* target = slot.wantsTransform ? static_cast<Object*>(&object.transform()) : &object;
    if (!component.empty()) {
        const TypeInfo* type = TypeRegistry::Find(component);
        // An unregistered type name and a component the object lacks both end as null and share
        // one message.
        target = type ? ComponentOf(object, *type) : nullptr;
        if (!target)
            FailAt(pointer, std::string(described) + " has no " + std::string(component));
    }
    Assign(slot, target, pointer, described);
}

void LoadContext::Assign(const RefSlot& slot, Object* target, std::string_view pointer,
                         std::string_view described) const {
    // The slot itself tests the type and stores nothing on a mismatch. Null is accepted by slots
    // from MakeRefSlot, so target is not null where the message reads its type.
    if (slot.assign(slot.ref, target))
        return;
    std::string message = std::string(described) + " is a " + target->type().name;
    message += slot.typeName.empty() ? std::string(", not of the field's type")
                                     : ", not a " + std::string(slot.typeName);
    // An object given where a component was wanted is the case that naming a component can solve,
    // hence the hint.
    if (dynamic_cast<GameObject*>(target))
        message += " (name one with \"component\")";
    FailAt(pointer, message);
}

} // namespace engine
