#pragma once

namespace Vexa {

// Objects that want to know whether something still refers to them (paths that others are
// pinned to): referrers touch them, and the object reads when it was last touched.
class IReferencedAware {
public:
    virtual ~IReferencedAware() = default;
    virtual void Touch() = 0;
    // Fixed-step time of the last Touch.
    virtual float LastTouchTime() const = 0;
};

} // namespace Vexa
