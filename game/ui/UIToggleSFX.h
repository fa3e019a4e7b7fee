#pragma once

#include "game/ui/UIToggle.h"

namespace Vexa {

// The sound-effects switch: the game manager's SFXEnabled, stored in the settings file.
class UIToggleSFX : public UIToggle {
    ENGINE_OBJECT(UIToggleSFX)
public:
    bool IsOn() const override;

protected:
    void Set(bool on) override;
};

} // namespace Vexa
