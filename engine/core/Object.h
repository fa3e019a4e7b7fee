#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class TypeInfo;

// Identity of a live object: a slot in the object table plus the generation that owns it.
// A slot is reused after its object is freed, with a new generation, so stale ids resolve to null.
struct ObjectId {
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;
    friend bool operator==(ObjectId, ObjectId) = default;
};

class Object;

// Process-wide table from ids to objects; resolving an id is one indexed load and a compare.
class ObjectTable {
public:
    static ObjectId Register(Object* object);
    static void Unregister(ObjectId id);
    static Object* Resolve(ObjectId id) {
        const Entry& e = entries_[id.slot];
        return e.generation == id.generation ? e.object : nullptr;
    }
    static std::size_t LiveCount() { return entries_.size() - 1 - free_.size(); }

private:
    struct Entry {
        Object* object = nullptr;
        std::uint32_t generation = 0;
    };
    // Slot 0 is the null slot. No object may be created during static initialisation.
    static std::vector<Entry> entries_;
    static std::vector<std::uint32_t> free_;
};

// Base of everything the world owns and handles can point at: game objects, components, data
// assets.
class Object {
public:
    Object();
    Object(const Object& other);
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    ObjectId instanceId() const { return id_; }
    virtual const TypeInfo& type() const = 0;

private:
    std::string name_;
    ObjectId id_;
};

} // namespace engine
