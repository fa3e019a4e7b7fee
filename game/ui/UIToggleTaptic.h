#pragma once

#include "game/ui/UIToggle.h"

namespace Vexa {

// The haptics switch: the platform's haptics on switch, stored in the settings file through
// the game manager. Turning it on gives a tap to feel.
class UIToggleTaptic : public UIToggle {
    ENGINE_OBJECT(UIToggleTaptic)
public:
    bool IsOn() const override;

protected:
    void Set(bool on) override;
};

} // namespace Vexa
