#pragma once

#include <cstdint>

#include "engine/core/GameObject.h"

namespace engine {

// Remembers an object's component list version and parent at the moment something was looked
// up on it, so an owner that caches what it found (a pooled copy, switched on again and again)
// knows by two compares whether the lookup must be made again.
class ComponentsStamp {
public:
    // True when `object`'s components or parent changed since the last Take (or none was taken).
    bool Stale(const GameObject& object) const {
        return !taken_ || version_ != object.componentsVersion() || parent_ != object.parent();
    }
    void Take(const GameObject& object) {
        taken_ = true;
        version_ = object.componentsVersion();
        parent_ = object.parent();
    }

private:
    bool taken_ = false;
    std::uint32_t version_ = 0;
    const GameObject* parent_ = nullptr;
};

} // namespace engine
