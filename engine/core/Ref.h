#pragma once

#include <concepts>
#include <cstddef>

#include "engine/core/Object.h"

namespace engine {

// Weak handle to an object (slot + generation). Reads as null once the target is destroyed.
// Game code keeps these, never raw pointers, across frames.
template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : id_(target ? static_cast<const Object*>(target)->instanceId() : ObjectId{}) {}
    template <class U>
    requires std::derived_from<U, T> Ref(const Ref<U>& other) : Ref(other.get()) {}

    T* get() const { return static_cast<T*>(ObjectTable::Resolve(id_)); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    ObjectId id() const { return id_; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    ObjectId id_;
};

} // namespace engine
