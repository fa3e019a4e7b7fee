#pragma once

namespace Vexa {

// Components of a pooled object that reset their own state when the copy changes hands. Only the
// components of the pooled object itself are called, in component order, never its children's.
class IPoolAware {
public:
    virtual ~IPoolAware() = default;

    // After the copy is inactive and back in its pool's queue.
    virtual void OnPooled() = 0;
    // After the copy is active and placed (for a deferred take: after the caller's set-up).
    virtual void OnUnpooled() = 0;
};

} // namespace Vexa
