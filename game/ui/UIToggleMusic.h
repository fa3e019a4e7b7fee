#pragma once

#include "game/ui/UIToggle.h"

namespace Vexa {

// The music switch: the game manager's MusicEnabled, stored in the settings file.
class UIToggleMusic : public UIToggle {
    ENGINE_OBJECT(UIToggleMusic)
public:
    bool IsOn() const override;

protected:
    void Set(bool on) override;
};

} // namespace Vexa
