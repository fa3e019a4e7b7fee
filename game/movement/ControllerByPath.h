#pragma once

#include "game/combat/ControllerBase.h"
#include "game/level/IActionListener.h"

namespace Vexa {

// The controller of a fighter that flies a path by itself (the demo fighter of a test drive):
// no finger moves or charges it; it fires while the last firing event of its path lasts.
class ControllerByPath final : public ControllerBase, public IActionListener {
    ENGINE_OBJECT(ControllerByPath)
public:
    // A firing event (or one derived from it) starts its duration anew; others are ignored.
    void OnEventTriggered(engine::Component* cmp) override;

    // The weapons should fire.
    bool Firing() const { return firing_; }
    float fireTimeRemain() const { return fireTimeRemain_; }

private:
    void FixedUpdate() override;

    float fireTimeRemain_ = 0;
    bool firing_ = false;
};

} // namespace Vexa
