#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/ObjectMacros.h"

namespace Vexa {

// A stand-alone timed marker component: it removes itself `timeSpan` seconds of physics steps
// after it went live, telling OnDetached first. Kinds derive from it; whoever attaches one
// calls OnAttached.
class BuffBase : public engine::Behaviour {
    ENGINE_OBJECT(BuffBase)
public:
    // Seconds.
    float timeSpan = 1;

    virtual void OnAttached();
    virtual void OnDetached();
    virtual void CopyProperties(BuffBase& toAnother) const;

protected:
    void FixedUpdate() override;
};

} // namespace Vexa
