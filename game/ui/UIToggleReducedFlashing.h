#pragma once

#include "game/ui/UIToggle.h"

namespace Vexa {

// The reduced-flashing switch: no full-screen flashes, gentler blinks and shakes, stored in the
// settings file.
class UIToggleReducedFlashing : public UIToggle {
    ENGINE_OBJECT(UIToggleReducedFlashing)
public:
    bool IsOn() const override;

protected:
    void Set(bool on) override;
};

} // namespace Vexa
