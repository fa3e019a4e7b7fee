/*
 * Gives each Object an id when it is constructed and retires that id when it is destroyed. The
 * slot's generation rises both times, so ids already handed out stop matching.
 */
#include "engine/core/Object.h"

namespace engine {

std::vector<ObjectTable::Entry> ObjectTable::entries_(1);
std::vector<std::uint32_t> ObjectTable::free_;

ObjectId ObjectTable::Register(Object* object) {
    std::uint32_t slot;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(entries_.size());
        entries_.push_back(Entry{});
    }
    Entry& e = entries_[slot];
    e.object = object;
    // Generation 0 is never live, so a default id (slot 0, generation 0) always resolves to null.
    if (++e.generation == 0)
        e.generation = 1;
    return ObjectId{slot, e.generation};
}

void ObjectTable::Unregister(ObjectId id) {
    if (id.slot == 0 || id.slot >= entries_.size())
        return;
    Entry& e = entries_[id.slot];
    // A second Unregister with the same id stops here, so a slot cannot enter free_ twice.
    if (e.generation != id.generation)
        return;
    e.object = nullptr;
    // A slot's first object has generation 1, freeing it makes 2, the next object gets 3.
    if (++e.generation == 0)
        e.generation = 1;
    free_.push_back(id.slot);
}

Object::Object() : id_(ObjectTable::Register(this)) {}

Object::Object(const Object& other) : name_(other.name_), id_(ObjectTable::Register(this)) {}

Object::~Object() {
    ObjectTable::Unregister(id_);
}

} // namespace engine
